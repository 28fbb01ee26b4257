// The values that tagged values take when no rule of their type fits: one for each type.
#include "foundation/time_record.h"
#include "hostdata/value/agg_rules.h"
#include "tezra/host/objects.h"

namespace agg {

using enum CAgg::CAggType;

namespace {

struct Default {
  CAgg::CAggType type;
  void (*make)(CAgg& value);
};

// Fits the types that become can make without arguments. The others spell out their value in a
// lambda without captures, which turns into the plain function pointer of the row.
template <CAgg::CAggType type>
void Empty(CAgg& value) {
  value.become<type>();
}

// The order counts: a mask that accepts several types takes the first row among them, so kQSInt32
// and kDouble together give the integer 0, as kQSInt32 stands earlier.
constexpr Default kDefaults[] = {
    {kCosObj, [](CAgg& value) { value.become<kCosObj>(HostObjects_NewNull()); }},
    {kCCosObjShadow, Empty<kCCosObjShadow>},
    {kCosDoc, [](CAgg& value) { value.become<kCosDoc>(nullptr); }},
    {kPDAnnot, [](CAgg& value) { value.become<kPDAnnot>(CAgg::Annot{HostObjects_NewNull()}); }},
    {kPDPage, Empty<kPDPage>},
    {kPDDoc, [](CAgg& value) { value.become<kPDDoc>(nullptr); }},
    {kQSStm,
     [](CAgg& value) { value.become<kQSStm>(std::make_shared<CAgg::CStmHolder>(nullptr, false)); }},
    {kCQSText, Empty<kCQSText>},
    {kTZStr, [](CAgg& value) { value.become<kTZStr>("", TZEncoding::kPdfDoc); }},
    {kQSInt32, [](CAgg& value) { value.become<kQSInt32>(0); }},
    {kQSAtom, [](CAgg& value) { value.become<kQSAtom>(kNullAtom); }},
    {kQSBool, [](CAgg& value) { value.become<kQSBool>(QSBool{0}); }},
    {kDouble, [](CAgg& value) { value.become<kDouble>(0.0); }},
    {kPDColorValueRec,
     [](CAgg& value) {
       value.become<kPDColorValueRec>(PDColorValueRec{PDColorSpace::kGray, {}});
     }},
    {kQSTimeRec,
     [](CAgg& value) {
       QSTimeRec now{};
       // ToTime makes the same call for a count of 0, so this default and the integer 0 turned
       // into a time are made alike.
       miTimeGetTime(&now, 0);
       value.become<kQSTimeRec>(now);
     }},
    {kFixedPoint, Empty<kFixedPoint>},
    {kFixedRect, Empty<kFixedRect>},
    {kCFPRect, Empty<kCFPRect>},
    {kFixedQuad, Empty<kFixedQuad>},
    {kFixedMatrix,
     [](CAgg& value) {
       // The identity, which leaves points where they are; six zeros would map them to the origin.
       value.become<kFixedMatrix>(QSFixedMatrix{kFixedOne, 0, 0, kFixedOne, 0, 0});
     }},
    {kQSAtomMap, Empty<kQSAtomMap>},
    {kMap, Empty<kMap>},
    {kVector, Empty<kVector>},
    {kPDActionClipboardData, Empty<kPDActionClipboardData>},
    {kQVIcon, [](CAgg& value) { value.become<kQVIcon>(nullptr); }},
    {kPDTextSelectRangeRec, Empty<kPDTextSelectRangeRec>},
};

}  // namespace

void ToDefault(CAgg& value, const Mask& mask) {
  for (const Default& row : kDefaults) {
    if (mask[row.type]) return row.make(value);
  }
  // Reached when the mask accepts no type of the table, as with void alone.
  value.become<kVoid>();
}

}  // namespace agg
