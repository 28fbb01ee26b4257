// How tagged values convert: each source type's rules are tried in order, and what none accepts
// takes a default.
#include <algorithm>

#include "hostdata/value/agg_rules.h"
#include "tezra/host/objects.h"
#include "tezra/numbers.h"

namespace agg {

using enum CAgg::CAggType;

bool Accepts(const Mask& mask, uint32_t target) {
  // The two special targets are no types, so they must be answered before the mask is indexed.
  if (target == kObjectOrShadow) return mask[kCosObj] || mask[kCCosObjShadow];
  if (target == kAnyTarget) return true;
  return mask[target];
}

Mask MaskOf(std::initializer_list<CAgg::CAggType> types) {
  Mask mask{};
  for (CAgg::CAggType type : types) mask[type] = true;
  return mask;
}

Mask operator&(const Mask& a, const Mask& b) {
  Mask both{};
  for (size_t i = 0; i < both.size(); ++i) both[i] = a[i] && b[i];
  return both;
}

bool NeedsCopy(CosObj object, CosDoc target) {
  if (!target || object == CosObj{}) return false;
  const CosType type = HostObjects_GetType(object);
  // Direct objects of the types up to kName need a copy even when they already belong to the
  // target; others need one when their document differs.
  if (type <= CosType::kName && !HostObjects_IsIndirect(object)) return true;
  return HostObjects_GetDocument(object) != target;
}

void ToExistingObject(CAgg& value, const Mask& mask, CosObj object) {
  // Without a target document the object is kept where it is.
  if (const CosDoc target = value.targetDoc()) object = HostObjects_CopyObject(object, target);
  value.become<kCosObj>(object);
  if (!mask[kCosObj]) value.convert(kCCosObjShadow);
}

QSFixed FixedOf(CAgg& element) { return DoubleToFixed(element.todouble()); }

CAgg DoubleOf(QSFixed value) { return CAgg(static_cast<double>(FixedToCoordinate(value))); }

namespace {

std::span<const Rule> RulesOf(CAgg::CAggType type) {
  // The rows are found by type number, so they must stand in the order of CAggType.
  static const std::span<const Rule> kRules[CAgg::kTypeCount] = {
      {},  // void: the defaults alone
      kCosObjRules,
      kObjectsDocRules,
      kAnnotRules,
      kPageRules,
      kDocRules,
      kHostTextRules,
      kTextRules,
      kAtomRules,
      kIntegerRules,
      kBooleanRules,
      kDoubleRules,
      kColorRules,
      kTimeRules,
      kFixedRectRules,
      kFixedPointRules,
      kFixedQuadRules,
      kFixedMatrixRules,
      kShadowRules,
      kMapRules,
      kAtomMapRules,
      kVectorRules,
      kStreamRules,
      {},  // copied actions: the defaults alone
      kIconRules,
      kRangeRules,
      kCFPRectRules,
  };
  return kRules[type];
}

}  // namespace

void Run(CAgg& value, const Mask& mask) {
  for (const Rule& rule : RulesOf(value.getType())) {
    if (!Accepts(mask, rule.target)) continue;
    if (rule.apply) return rule.apply(value, mask);
    value.convert(rule.via);
    if (rule.wholeMask) return value.convert(mask);
    // Narrowing the mask makes the conversion end at the rule's target. An integer with a mask of
    // kCQSText and kTZStr first becomes a kTZStr on its way to kCQSText; with the whole mask it
    // would stop there.
    const Mask onward = rule.target == kObjectOrShadow ? MaskOf({kCosObj, kCCosObjShadow}) & mask
                                                       : MaskOf({CAgg::CAggType(rule.target)});
    return value.convert(onward);
  }
  ToDefault(value, mask);
}

}  // namespace agg

void CAgg::convert(CAggType type) {
  if (getType() == type && type != kCosObj && type != kCCosObjShadow) return;
  convert(agg::MaskOf({type}));
}

void CAgg::convert(std::initializer_list<CAggType> types) {
  const CAggType type = getType();
  if (type != kCosObj && type != kCCosObjShadow && std::ranges::find(types, type) != types.end()) {
    return;
  }
  convert(agg::MaskOf(types));
}

void CAgg::convert(const std::vector<CAggType>& types) {
  Mask mask{};
  for (CAggType type : types) mask[type] = true;
  const CAggType type = getType();
  if (type != kCosObj && type != kCCosObjShadow && mask[type]) return;
  convert(mask);
}

void CAgg::convert(Mask mask) {
  const CAggType type = getType();
  // A source keeps a type that the mask accepts, unless it is a PDF object, which may have to move,
  // or a stream, which may be gone.
  if (type != kVoid && type != kCosObj && type != kCCosObjShadow && type != kQSStm && mask[type]) {
    return;
  }
  // The stream rule relies on this: it takes a mask of void alone to mean that no other type is
  // wanted.
  mask[kVoid] = true;
  agg::Run(*this, mask);
}

void CAgg::convertAway(std::initializer_list<CAggType> types) {
  convertAway(std::vector<CAggType>(types));
}

void CAgg::convertAway(const std::vector<CAggType>& types) {
  // The listed types are refused and the rest accepted, so the order of the rules, and after them
  // of the defaults, picks the new type. Unlike convert, this leaves a PDF object untouched when
  // the mask accepts it.
  Mask mask;
  mask.fill(true);
  for (CAggType type : types) mask[type] = false;
  mask[kVoid] = true;
  if (!mask[getType()]) convert(mask);
}

void CAgg::makeIndependent() {
  switch (getType()) {
    case kMap:
      // Maps and vectors are walked down to their innermost elements, since a PDF object or a
      // stream may sit deep inside.
      for (auto& [key, entry] : *payload<kMap>().p) entry.makeIndependent();
      break;
    case kQSAtomMap:
      for (auto& [key, entry] : *payload<kQSAtomMap>().p) entry.makeIndependent();
      break;
    case kVector:
      for (CAgg& element : *payload<kVector>().p) element.makeIndependent();
      break;
    default:
      // A stream is read into text here, as kTZStr stays accepted. Shadows are not refused and
      // stay shadows.
      convertAway({kCosObj, kQSStm});
  }
}
