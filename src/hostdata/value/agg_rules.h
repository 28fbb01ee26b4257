// The conversion rules of tagged values, shared by the files that define them.
//
// Each source type has a table of rules in its order of preference. A conversion takes the first
// rule whose target the mask accepts; a rule either converts the value itself, or goes through an
// intermediate type. When no rule fits, the value takes a default.
#pragma once

#include <span>

#include "hostdata/value/agg.h"

namespace agg {

using Mask = CAgg::Mask;
using Apply = void (*)(CAgg& value, const Mask& mask);

// Stands, as a target, for a PDF object or a shadow, whichever the mask accepts.
inline constexpr uint32_t kObjectOrShadow = 100;
// As a target: always taken, for a source that decides for itself.
inline constexpr uint32_t kAnyTarget = 101;

struct Rule {
  uint32_t target;
  Apply apply = nullptr;
  // Without `apply`: converts to this type first, then on to the target, or with `wholeMask` on to
  // whatever the mask accepts.
  CAgg::CAggType via = CAgg::kVoid;
  bool wholeMask = false;
};

constexpr Rule Via(uint32_t target, CAgg::CAggType via) { return {target, nullptr, via}; }

bool Accepts(const Mask& mask, uint32_t target);
Mask MaskOf(std::initializer_list<CAgg::CAggType> types);
Mask operator&(const Mask& a, const Mask& b);

// Runs the rules of the value's type.
void Run(CAgg& value, const Mask& mask);

// The default of the first type that the mask accepts.
void ToDefault(CAgg& value, const Mask& mask);

// Makes the object in the target document, or when there is none takes the default; then turns it
// into a shadow when the mask does not accept the object itself.
template <class Make>
void ToNewObject(CAgg& value, const Mask& mask, Make&& make) {
  const CosDoc target = value.targetDoc();
  if (!target) return ToDefault(value, MaskOf({CAgg::kCosObj, CAgg::kCCosObjShadow}) & mask);
  const CosObj object = make(target);
  value.become<CAgg::kCosObj>(object);
  if (!mask[CAgg::kCosObj]) value.convert(CAgg::kCCosObjShadow);
}

// The same for an object that exists, which is copied into the target document when there is one.
void ToExistingObject(CAgg& value, const Mask& mask, CosObj object);

// Whether the object must be copied to belong to the document.
bool NeedsCopy(CosObj object, CosDoc target);

// 16.16 numbers from and to elements of containers.
QSFixed FixedOf(CAgg& element);
CAgg DoubleOf(QSFixed value);

// The rules of the sources whose content is text, a number, a time, a stream or a handle.
extern const std::span<const Rule> kTextRules, kHostTextRules, kAtomRules, kIntegerRules,
    kBooleanRules, kDoubleRules, kTimeRules, kStreamRules, kObjectsDocRules, kDocRules, kAnnotRules,
    kPageRules, kIconRules;

// The rules of the structured sources.
extern const std::span<const Rule> kCosObjRules, kShadowRules, kMapRules, kAtomMapRules,
    kVectorRules, kColorRules, kRangeRules, kFixedPointRules, kFixedRectRules, kFixedQuadRules,
    kFixedMatrixRules, kCFPRectRules;

}  // namespace agg
