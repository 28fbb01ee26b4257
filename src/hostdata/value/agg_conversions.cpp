// How tagged values convert: the framework, the defaults and the rules of the scalar sources.
#include <algorithm>
#include <cstdio>

#include "foundation/c_strings.h"
#include "foundation/time_format.h"
#include "foundation/time_record.h"
#include "foundation/unix/locale.h"
#include "hostdata/value/agg_rules.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/utility.h"
#include "tezra/numbers.h"

namespace agg {

using enum CAgg::CAggType;

bool Accepts(const Mask& mask, uint32_t target) {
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
  if (type <= CosType::kName && !HostObjects_IsIndirect(object)) return true;
  return HostObjects_GetDocument(object) != target;
}

void ToExistingObject(CAgg& value, const Mask& mask, CosObj object) {
  if (const CosDoc target = value.targetDoc()) object = HostObjects_CopyObject(object, target);
  value.become<kCosObj>(object);
  if (!mask[kCosObj]) value.convert(kCCosObjShadow);
}

QSFixed FixedOf(CAgg& element) { return DoubleToFixed(element.todouble()); }

CAgg DoubleOf(QSFixed value) { return CAgg(static_cast<double>(FixedToCoordinate(value))); }

namespace {

struct Default {
  CAgg::CAggType type;
  void (*make)(CAgg& value);
};

template <CAgg::CAggType type>
void Empty(CAgg& value) {
  value.become<type>();
}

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
       miTimeGetTime(&now, 0);
       value.become<kQSTimeRec>(now);
     }},
    {kFixedPoint, Empty<kFixedPoint>},
    {kFixedRect, Empty<kFixedRect>},
    {kCFPRect, Empty<kCFPRect>},
    {kFixedQuad, Empty<kFixedQuad>},
    {kFixedMatrix,
     [](CAgg& value) {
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
  value.become<kVoid>();
}

namespace {

// Rules of the sources whose content is text, a number, a time, a stream or a handle.

TZStr Str(CAgg& value) { return value.payload<kTZStr>().get(); }
// The value's own record, in another encoding; the record goes with the rule anyway.
const char* BytesIn(CAgg& value, TZEncoding encoding) {
  return TZStrGetBytes(TZStrSetEncoding(Str(value), encoding));
}

template <class Number>
void ToNumberText(CAgg& value, const char* format, Number number) {
  char buffer[1024];
  miSnprintf(buffer, sizeof buffer, format, number);
  value.become<kTZStr>(buffer, TZEncoding::kLanguage);
}

void ToTime(CAgg& value, std::time_t seconds) {
  QSTimeRec record{};
  miTimeGetTime(&record, seconds);
  value.become<kQSTimeRec>(record);
}

const Rule kTextRules[] = {
    {kCQSText,
     [](CAgg& value, const Mask&) {
       value.become<kCQSText>(CQSText::Adopt(QSTextFromTZStr(Str(value))));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       ToNewObject(value, mask, [&](CosDoc target) {
         TZStr str = TZStrSetEncoding(Str(value), TZEncoding::kDetect);
         return HostObjects_NewString(target, kDirect, TZStrGetBytes(str),
                                      static_cast<size_t>(TZStrGetLen(str)));
       });
     }},
    {kQSInt32,
     [](CAgg& value, const Mask&) {
       value.become<kQSInt32>(miAtoi(BytesIn(value, TZEncoding::kLanguage)));
     }},
    {kQSBool,
     [](CAgg& value, const Mask&) {
       const char* bytes = BytesIn(value, TZEncoding::kLanguage);
       value.become<kQSBool>(QSBool{miStrEq(bytes, "1") || miStricmp(bytes, "true") == 0});
     }},
    {kQSAtom,
     [](CAgg& value, const Mask&) {
       value.become<kQSAtom>(HostKernel_AtomFromString(BytesIn(value, TZEncoding::kPdfDoc)));
     }},
    {kDouble,
     [](CAgg& value, const Mask&) {
       value.become<kDouble>(mdAtof(BytesIn(value, TZEncoding::kLanguage)));
     }},
    {kQSTimeRec,
     [](CAgg& value, const Mask&) {
       // What is parsed before the first unreadable part is kept.
       QSTimeRec record{.year = 0, .month = 1, .date = 1};
       miTimeStringToTimeRec(BytesIn(value, TZEncoding::kPdfDoc), &record);
       value.become<kQSTimeRec>(record);
     }},
};

const Rule kHostTextRules[] = {
    {kTZStr,
     [](CAgg& value, const Mask&) {
       value.become<kTZStr>(TZStrNewFromQSText(value.payload<kCQSText>().get()));
     }},
    {kCosObj, nullptr, kTZStr, true},
    {kCCosObjShadow, nullptr, kTZStr, true},
    {kQSInt32, nullptr, kTZStr, true},
    {kQSBool, nullptr, kTZStr, true},
    {kQSAtom, nullptr, kTZStr, true},
    {kDouble, nullptr, kTZStr, true},
    {kQSTimeRec, nullptr, kTZStr, true},
};

const Rule kAtomRules[] = {
    Via(kCQSText, kTZStr),
    {kTZStr,
     [](CAgg& value, const Mask&) {
       value.become<kTZStr>(HostKernel_AtomToString(value.payload<kQSAtom>()), TZEncoding::kPdfDoc);
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       const QSAtom atom = value.payload<kQSAtom>();
       ToNewObject(value, mask,
                   [&](CosDoc target) { return HostObjects_NewName(target, kDirect, atom); });
     }},
    {kQSInt32,
     [](CAgg& value, const Mask&) {
       value.become<kQSInt32>(miAtoi(HostKernel_AtomToString(value.payload<kQSAtom>())));
     }},
    {kQSBool,
     [](CAgg& value, const Mask&) {
       value.become<kQSBool>(QSBool{value.payload<kQSAtom>() != kNullAtom});
     }},
};

const Rule kIntegerRules[] = {
    {kDouble,
     [](CAgg& value, const Mask&) {
       value.become<kDouble>(static_cast<double>(value.payload<kQSInt32>()));
     }},
    Via(kCQSText, kTZStr),
    {kTZStr,
     [](CAgg& value, const Mask&) { ToNumberText(value, "%d", value.payload<kQSInt32>()); }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       const int32_t number = value.payload<kQSInt32>();
       ToNewObject(value, mask,
                   [&](CosDoc target) { return HostObjects_NewInteger(target, kDirect, number); });
     }},
    {kQSBool, [](CAgg& value,
                 const Mask&) { value.become<kQSBool>(QSBool{value.payload<kQSInt32>() != 0}); }},
    {kQSTimeRec, [](CAgg& value, const Mask&) { ToTime(value, value.payload<kQSInt32>()); }},
};

const Rule kBooleanRules[] = {
    Via(kCQSText, kTZStr),
    {kTZStr,
     [](CAgg& value, const Mask&) {
       value.become<kTZStr>(value.payload<kQSBool>() ? "true" : "false", TZEncoding::kLanguage);
     }},
    {kQSInt32,
     [](CAgg& value, const Mask&) { value.become<kQSInt32>(value.payload<kQSBool>() ? 1 : 0); }},
    {kDouble,
     [](CAgg& value, const Mask&) { value.become<kDouble>(value.payload<kQSBool>() ? 1.0 : 0.0); }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       const bool truth = value.payload<kQSBool>() != 0;
       ToNewObject(value, mask,
                   [&](CosDoc target) { return HostObjects_NewBoolean(target, kDirect, truth); });
     }},
};

const Rule kDoubleRules[] = {
    Via(kCQSText, kTZStr),
    {kTZStr, [](CAgg& value, const Mask&) { ToNumberText(value, "%f", value.payload<kDouble>()); }},
    {kQSInt32,
     [](CAgg& value, const Mask&) { value.become<kQSInt32>(Saturate(value.payload<kDouble>())); }},
    {kQSBool, [](CAgg& value,
                 const Mask&) { value.become<kQSBool>(QSBool{value.payload<kDouble>() != 0.0}); }},
    {kQSTimeRec,
     [](CAgg& value, const Mask&) {
       ToTime(value, Saturate<std::time_t>(value.payload<kDouble>()));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       const QSFixed number = DoubleToFixed(value.payload<kDouble>());
       ToNewObject(value, mask,
                   [&](CosDoc target) { return HostObjects_NewFixed(target, kDirect, number); });
     }},
};

const Rule kTimeRules[] = {
    Via(kCQSText, kTZStr),
    {kTZStr,
     [](CAgg& value, const Mask&) {
       value.become<kTZStr>(TZStrNewFromTimeRec(&value.payload<kQSTimeRec>(), TimeForm::kPdf));
     }},
    Via(kObjectOrShadow, kTZStr),
};

// Reads what is left of the stream into one string. A marked text stays one marked text, however
// many chunks it takes.
CTZStr ReadAll(QSStm stream) {
  CTZStr str("", TZEncoding::kPdfDoc);
  if (!stream) return str;
  std::string bytes;
  char buffer[4096];
  while (const size_t count = HostUtility_ReadStream(buffer, 1, sizeof buffer, stream)) {
    bytes.append(buffer, count);
  }
  const bool marked = bytes.starts_with("\xFE\xFF");
  return CTZStr::FromBytes(bytes, marked ? TZEncoding::kUnicode : TZEncoding::kPdfDoc);
}

const Rule kStreamRules[] = {
    {kAnyTarget,
     [](CAgg& value, const Mask& mask) {
       const QSStm stream = value.payload<kQSStm>() ? value.payload<kQSStm>()->stream : nullptr;
       if (mask[kQSStm] && stream) return;
       if (mask == MaskOf({kVoid})) return value.become<kVoid>();
       // The holder goes after the read, closing the stream if it was the last to hold it.
       value.become<kTZStr>(ReadAll(stream));
       if (!mask[kTZStr]) value.convert(mask);
     }},
};

const Rule kObjectsDocRules[] = {
    {kPDDoc,
     [](CAgg& value, const Mask&) {
       value.become<kPDDoc>(HostDocument_DocFromCosDocument(value.payload<kCosDoc>()));
     }},
    {kQSBool,
     [](CAgg& value, const Mask&) {
       value.become<kQSBool>(QSBool{value.payload<kCosDoc>() != nullptr});
     }},
};

const Rule kDocRules[] = {
    {kCosDoc,
     [](CAgg& value, const Mask&) {
       value.become<kCosDoc>(HostDocument_GetCosDocument(value.payload<kPDDoc>()));
     }},
    {kQSBool,
     [](CAgg& value, const Mask&) {
       value.become<kQSBool>(QSBool{value.payload<kPDDoc>() != nullptr});
     }},
};

const CLazyAtom Page_K("Page");

CosObj AnnotObject(CAgg& value) {
  return HostDocument_AnnotGetObject(value.payload<kPDAnnot>().annot);
}

// The page of an object's document with that number, or none.
CAgg::PageRef PageOf(CosDoc objects, int32_t number) {
  const PDDoc doc = objects ? HostDocument_DocFromCosDocument(objects) : nullptr;
  if (!doc || number < 0) return CAgg::PageRef();
  return CAgg::PageRef::Adopt(HostDocument_AcquirePage(doc, number));
}

const Rule kAnnotRules[] = {
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) { ToExistingObject(value, mask, AnnotObject(value)); }},
    {kPDPage,
     [](CAgg& value, const Mask&) {
       // The annotation's page is named by "Page".
       const CosObj object = AnnotObject(value);
       const CosDoc objects = HostObjects_GetDocument(object);
       if (!objects || !HostObjects_DictKnown(object, Page_K)) return value.become<kPDPage>();
       const int32_t number =
           HostDocument_PageNumberFromObject(HostObjects_DictGet(object, Page_K));
       value.set(CAgg::Payload(std::in_place_index<kPDPage>, PageOf(objects, number)));
     }},
    {kCosDoc,
     [](CAgg& value, const Mask&) {
       value.become<kCosDoc>(HostObjects_GetDocument(AnnotObject(value)));
     }},
    {kPDDoc,
     [](CAgg& value, const Mask&) {
       value.become<kPDDoc>(
           HostDocument_DocFromCosDocument(HostObjects_GetDocument(AnnotObject(value))));
     }},
    {kQSBool,
     [](CAgg& value, const Mask&) {
       value.become<kQSBool>(QSBool{HostDocument_AnnotIsValid(value.payload<kPDAnnot>().annot)});
     }},
};

PDPage Page(CAgg& value) { return value.payload<kPDPage>().page; }

const Rule kPageRules[] = {
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       if (!Page(value)) return ToDefault(value, MaskOf({kCosObj, kCCosObjShadow}) & mask);
       ToExistingObject(value, mask, HostDocument_PageGetObject(Page(value)));
     }},
    {kQSInt32,
     [](CAgg& value, const Mask&) {
       value.become<kQSInt32>(Page(value) ? HostDocument_GetPageNumber(Page(value)) : -1);
     }},
    {kPDDoc,
     [](CAgg& value, const Mask&) {
       value.become<kPDDoc>(Page(value) ? HostDocument_PageGetDocument(Page(value)) : nullptr);
     }},
    {kCosDoc,
     [](CAgg& value, const Mask&) {
       value.become<kCosDoc>(Page(value)
                                 ? HostObjects_GetDocument(HostDocument_PageGetObject(Page(value)))
                                 : nullptr);
     }},
    {kQSBool,
     [](CAgg& value, const Mask&) { value.become<kQSBool>(QSBool{Page(value) != nullptr}); }},
};

const Rule kIconRules[] = {
    {kQSBool,
     [](CAgg& value, const Mask&) {
       value.become<kQSBool>(QSBool{value.payload<kQVIcon>() != nullptr});
     }},
};

std::span<const Rule> RulesOf(CAgg::CAggType type) {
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
  mask[kVoid] = true;
  agg::Run(*this, mask);
}

void CAgg::convertAway(std::initializer_list<CAggType> types) {
  convertAway(std::vector<CAggType>(types));
}

void CAgg::convertAway(const std::vector<CAggType>& types) {
  Mask mask;
  mask.fill(true);
  for (CAggType type : types) mask[type] = false;
  mask[kVoid] = true;
  if (!mask[getType()]) convert(mask);
}

void CAgg::makeIndependent() {
  switch (getType()) {
    case kMap:
      for (auto& [key, entry] : *payload<kMap>().p) entry.makeIndependent();
      break;
    case kQSAtomMap:
      for (auto& [key, entry] : *payload<kQSAtomMap>().p) entry.makeIndependent();
      break;
    case kVector:
      for (CAgg& element : *payload<kVector>().p) element.makeIndependent();
      break;
    default:
      convertAway({kCosObj, kQSStm});
  }
}
