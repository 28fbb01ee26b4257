// How tagged values convert when their content has structure: PDF objects, shadows, containers,
// colours, text ranges and geometry.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "foundation/c_strings.h"
#include "foundation/host_error.h"
#include "hostdata/cos/colors.h"
#include "hostdata/value/agg_rules.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/numbers.h"

namespace agg {

using enum CAgg::CAggType;

namespace {

CosObj Object(CAgg& value) { return value.payload<kCosObj>(); }

CAgg::PageRef PageOfObject(CosObj object) {
  const CosDoc objects = HostObjects_GetDocument(object);
  const PDDoc doc = objects ? HostDocument_DocFromCosDocument(objects) : nullptr;
  if (!doc) return CAgg::PageRef();
  const int32_t number = HostDocument_PageNumberFromObject(object);
  if (number < 0) return CAgg::PageRef();
  return CAgg::PageRef::Adopt(HostDocument_AcquirePage(doc, number));
}

bool Visit(CosObj keyOrElement, CosObj value, void* data) {
  (*static_cast<std::function<void(CosObj, CosObj)>*>(data))(keyOrElement, value);
  return true;
}

void EnumElements(CosObj container, std::function<void(CosObj, CosObj)> visit) {
  HostObjects_EnumElements(container, Visit, &visit);
}

const Rule kCosObjArray[] = {
    {kCosObj,
     [](CAgg& value, const Mask&) {
       if (NeedsCopy(Object(value), value.targetDoc())) {
         value.payload<kCosObj>() = HostObjects_CopyObject(Object(value), value.targetDoc());
       }
     }},
    {kCCosObjShadow,
     [](CAgg& value, const Mask&) { value.become<kCCosObjShadow>(CCosObjShadow(Object(value))); }},
    {kPDAnnot,
     [](CAgg& value, const Mask&) {
       value.become<kPDAnnot>(CAgg::Annot{HostDocument_AnnotFromObject(Object(value))});
     }},
    {kPDPage,
     [](CAgg& value, const Mask&) {
       value.set(CAgg::Payload(std::in_place_index<kPDPage>, PageOfObject(Object(value))));
     }},
    Via(kCQSText, kTZStr),
    {kTZStr,
     [](CAgg& value, const Mask&) { value.become<kTZStr>(TZStrNewFromCosObjImpl(Object(value))); }},
    {kQSInt32,
     [](CAgg& value, const Mask& mask) {
       switch (HostObjects_GetType(Object(value))) {
         case CosType::kInteger:
           return value.become<kQSInt32>(HostObjects_GetIntegerValue(Object(value)));
         case CosType::kReal:
           // A half goes up.
           return value.become<kQSInt32>(static_cast<int32_t>(
               (int64_t{HostObjects_GetFixedValue(Object(value))} + 0x8000) >> 16));
         default:
           return ToDefault(value, mask);
       }
     }},
    {kQSBool,
     [](CAgg& value, const Mask& mask) {
       if (HostObjects_GetType(Object(value)) != CosType::kBoolean) return ToDefault(value, mask);
       value.become<kQSBool>(QSBool{HostObjects_GetBooleanValue(Object(value))});
     }},
    {kDouble,
     [](CAgg& value, const Mask& mask) {
       switch (HostObjects_GetType(Object(value))) {
         case CosType::kInteger:
           return value.become<kDouble>(double(HostObjects_GetIntegerValue(Object(value))));
         case CosType::kReal:
           return value.become<kDouble>(
               double(FixedToCoordinate(HostObjects_GetFixedValue(Object(value)))));
         default:
           return ToDefault(value, mask);
       }
     }},
    {kPDColorValueRec,
     [](CAgg& value, const Mask&) {
       // An array's length names the space; anything else is gray 0.
       PDColorValueRec color{PDColorSpace::kGray, {}};
       QFPDColorValueFromCosObj(Object(value), color);
       value.become<kPDColorValueRec>(color);
     }},
    Via(kQSTimeRec, kTZStr),
    Via(kFixedPoint, kVector),
    Via(kFixedRect, kVector),
    Via(kCFPRect, kVector),
    Via(kFixedMatrix, kVector),
    {kQSAtomMap,
     [](CAgg& value, const Mask&) {
       CAgg::AtomMap map;
       if (HostObjects_GetType(Object(value)) == CosType::kDict) {
         EnumElements(Object(value), [&](CosObj key, CosObj entry) {
           map.insert_or_assign(HostObjects_GetNameValue(key), CAgg(entry));
         });
       }
       value.become<kQSAtomMap>(std::move(map));
     }},
    {kMap,
     [](CAgg& value, const Mask&) {
       CAgg::Map map;
       if (HostObjects_GetType(Object(value)) == CosType::kDict) {
         EnumElements(Object(value), [&](CosObj key, CosObj entry) {
           map.insert_or_assign(CTZStr(TZStrNewFromCosObjImpl(key)), CAgg(entry));
         });
       }
       value.become<kMap>(std::move(map));
     }},
    {kVector,
     [](CAgg& value, const Mask&) {
       CAgg::Vector elements;
       if (HostObjects_GetType(Object(value)) == CosType::kArray) {
         elements.reserve(static_cast<size_t>(std::max(0, HostObjects_ArrayLength(Object(value)))));
         EnumElements(Object(value),
                      [&](CosObj element, CosObj) { elements.emplace_back(element); });
       }
       value.become<kVector>(std::move(elements));
     }},
    {kPDDoc,
     [](CAgg& value, const Mask&) {
       value.become<kPDDoc>(
           HostDocument_DocFromCosDocument(HostObjects_GetDocument(Object(value))));
     }},
    {kCosDoc, [](CAgg& value,
                 const Mask&) { value.become<kCosDoc>(HostObjects_GetDocument(Object(value))); }},
    {kPDTextSelectRangeRec,
     [](CAgg& value, const Mask& mask) {
       const CosObj array = Object(value);
       if (HostObjects_GetType(array) != CosType::kArray || HostObjects_ArrayLength(array) < 4) {
         return ToDefault(value, mask);
       }
       const auto at = [&](int32_t i) {
         return HostObjects_GetIntegerValue(HostObjects_ArrayGet(array, i));
       };
       value.become<kPDTextSelectRangeRec>(PDTextSelectRangeRec{at(0), at(2), at(1), at(3)});
     }},
    {kQSAtom,
     [](CAgg& value, const Mask& mask) {
       if (HostObjects_GetType(Object(value)) != CosType::kName) return ToDefault(value, mask);
       value.become<kQSAtom>(HostObjects_GetNameValue(Object(value)));
     }},
};

const Rule kShadowArray[] = {
    {kAnyTarget,
     [](CAgg& value, const Mask& mask) {
       const CosObj object = value.payload<kCCosObjShadow>().getCosObj();
       const bool copy = NeedsCopy(object, value.targetDoc());
       if (mask[kCCosObjShadow] && !copy) return;
       value.become<kCosObj>(copy ? HostObjects_CopyObject(object, value.targetDoc()) : object);
       if (!mask[kCosObj]) value.convert(mask);
     }},
};

// Containers.

CTZStr IndexKey(size_t index) {
  char digits[kItoaBufferSize];
  miSnprintf(digits, sizeof digits, "%d", static_cast<int32_t>(index));
  return CTZStr(digits, TZEncoding::kPdfDoc);
}

// A key of a 16-bit text is made an atom of its PDFDocEncoding form.
QSAtom AtomOfKey(const CTZStr& key) {
  if (TZStrGetEncoding(key.get()) != TZEncoding::kUnicode) {
    return HostKernel_AtomFromString(TZStrGetBytes(key.get()));
  }
  const CTZStr narrow(TZStrCopySetEncodingImpl(key.get(), TZEncoding::kPdfDoc));
  return HostKernel_AtomFromString(TZStrGetBytes(narrow.get()));
}

// The element of an index; keys below 0, or beyond what a vector can hold, name none.
constexpr int32_t kMaxIndex = 1 << 24;

void PutAt(CAgg::Vector& elements, int32_t index, const CAgg& entry) {
  if (index < 0 || index >= kMaxIndex) return;
  if (elements.size() <= size_t(index)) elements.resize(size_t(index) + 1);
  elements[size_t(index)] = entry;
}

// Fills a new PDF container entry by entry. A host error ends the walk quietly and leaves what was
// stored so far.
template <class Entries, class Store>
void FillQuietly(Entries& entries, Store store) {
  CatchHostError([&] {
    for (auto& entry : entries) store(entry);
  });
}

template <class Entries, class KeyOf>
void ToDictionary(CAgg& value, const Mask& mask, Entries& entries, KeyOf keyOf) {
  ToNewObject(value, mask, [&](CosDoc target) {
    const CosObj dictionary = HostObjects_NewDict(target, kIndirect);
    FillQuietly(entries, [&](auto& entry) {
      HostObjects_DictPut(dictionary, keyOf(entry.first), entry.second.toCosObj(target));
    });
    return dictionary;
  });
}

const Rule kMapArray[] = {
    {kQSAtomMap,
     [](CAgg& value, const Mask&) {
       CAgg::AtomMap atoms;
       for (const auto& [key, entry] : *value.payload<kMap>().p)
         atoms.insert_or_assign(AtomOfKey(key), entry);
       value.become<kQSAtomMap>(std::move(atoms));
     }},
    {kVector,
     [](CAgg& value, const Mask&) {
       CAgg::Vector elements;
       for (const auto& [key, entry] : *value.payload<kMap>().p) {
         const CTZStr host(TZStrCopySetEncodingImpl(key.get(), TZEncoding::kLanguage));
         PutAt(elements, miAtoi(TZStrGetBytes(host.get())), entry);
       }
       value.become<kVector>(std::move(elements));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       // The value's own map goes with the rule, so it is moved out first.
       CAgg::Boxed<CAgg::Map> map = std::move(value.payload<kMap>());
       ToDictionary(value, mask, *map.p, [](const CTZStr& key) {
         const CTZStr text(TZStrCopySetEncodingImpl(key.get(), TZEncoding::kDetect));
         return HostKernel_AtomFromString(TZStrGetBytes(text.get()));
       });
     }},
};

const Rule kAtomMapArray[] = {
    {kMap,
     [](CAgg& value, const Mask&) {
       CAgg::Map map;
       for (const auto& [atom, entry] : *value.payload<kQSAtomMap>().p) {
         map.insert_or_assign(CTZStr::FromBytes(HostKernel_AtomToString(atom), TZEncoding::kPdfDoc),
                              entry);
       }
       value.become<kMap>(std::move(map));
     }},
    {kVector,
     [](CAgg& value, const Mask&) {
       CAgg::Vector elements;
       for (const auto& [atom, entry] : *value.payload<kQSAtomMap>().p) {
         PutAt(elements, miAtoi(HostKernel_AtomToString(atom)), entry);
       }
       value.become<kVector>(std::move(elements));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       CAgg::Boxed<CAgg::AtomMap> map = std::move(value.payload<kQSAtomMap>());
       ToDictionary(value, mask, *map.p, [](QSAtom atom) { return atom; });
     }},
};

CAgg::Vector& Elements(CAgg& value) { return *value.payload<kVector>().p; }

// Element i as a 16.16 number, or 0 when the vector has none.
QSFixed FixedAt(CAgg::Vector& elements, size_t i) {
  return i < elements.size() ? FixedOf(elements[i]) : 0;
}

template <size_t count>
std::array<QSFixed, count> FixedsOf(CAgg& value) {
  std::array<QSFixed, count> numbers{};
  for (size_t i = 0; i < count; ++i) numbers[i] = FixedAt(Elements(value), i);
  return numbers;
}

PDColorSpace SpaceOf(CAgg first) {
  first.convert({kQSInt32, kTZStr});
  if (first.getType() == kQSInt32) {
    const uint8_t code = static_cast<uint8_t>(first.payload<kQSInt32>());
    return code <= 2 ? PDColorSpace(code) : PDColorSpace::kNone;
  }
  const char* name = TZStrGetBytes(TZStrSetEncoding(first.toTZStr(), TZEncoding::kLanguage));
  if (miStricmp(name, "RGB") == 0) return PDColorSpace::kRGB;
  if (miStricmp(name, "CMYK") == 0) return PDColorSpace::kCMYK;
  if (miStricmp(name, "T") == 0) return PDColorSpace::kNone;
  return PDColorSpace::kGray;
}

const Rule kVectorArray[] = {
    {kMap,
     [](CAgg& value, const Mask&) {
       CAgg::Map map;
       for (size_t i = 0; i < Elements(value).size(); ++i)
         map.emplace(IndexKey(i), Elements(value)[i]);
       value.become<kMap>(std::move(map));
     }},
    {kQSAtomMap,
     [](CAgg& value, const Mask&) {
       CAgg::AtomMap atoms;
       for (size_t i = 0; i < Elements(value).size(); ++i) {
         atoms.emplace(HostKernel_AtomFromString(TZStrGetBytes(IndexKey(i).get())),
                       Elements(value)[i]);
       }
       value.become<kQSAtomMap>(std::move(atoms));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       CAgg::Boxed<CAgg::Vector> elements = std::move(value.payload<kVector>());
       ToNewObject(value, mask, [&](CosDoc target) {
         const CosObj array = HostObjects_NewArray(target, kDirect);
         int32_t index = 0;
         FillQuietly(*elements.p, [&](CAgg& element) {
           HostObjects_ArrayPut(array, index, element.toCosObj(target));
           ++index;
         });
         return array;
       });
     }},
    {kPDColorValueRec,
     [](CAgg& value, const Mask&) {
       PDColorValueRec color{PDColorSpace::kGray, {}};
       if (!Elements(value).empty()) {
         color.space = SpaceOf(Elements(value)[0]);
         for (size_t k = 1; k < std::min<size_t>(Elements(value).size(), 5); ++k) {
           color.value[k - 1] = FixedOf(Elements(value)[k]);
         }
       }
       value.become<kPDColorValueRec>(color);
     }},
    {kPDTextSelectRangeRec,
     [](CAgg& value, const Mask&) {
       PDTextSelectRangeRec range{};
       if (Elements(value).size() >= 4) {
         const auto at = [&](size_t i) { return Elements(value)[i].toQSInt32(); };
         range = {at(0), at(2), at(1), at(3)};
       }
       value.become<kPDTextSelectRangeRec>(range);
     }},
    {kFixedPoint,
     [](CAgg& value, const Mask&) {
       const auto [h, v] = FixedsOf<2>(value);
       value.become<kFixedPoint>(QSFixedPoint{h, v});
     }},
    {kFixedQuad,
     [](CAgg& value, const Mask&) {
       const auto n = FixedsOf<8>(value);
       value.become<kFixedQuad>(
           QSFixedQuad{{n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}, {n[6], n[7]}});
     }},
    {kFixedRect,
     [](CAgg& value, const Mask&) {
       const auto [left, bottom, right, top] = FixedsOf<4>(value);
       value.become<kFixedRect>(QSFixedRect{left, top, right, bottom});
     }},
    {kCFPRect,
     [](CAgg& value, const Mask&) {
       CFPRect rect;
       if (Elements(value).size() == 4) {
         rect.left = Elements(value)[0].todouble();
         rect.bottom = Elements(value)[1].todouble();
         rect.right = Elements(value)[2].todouble();
         rect.top = Elements(value)[3].todouble();
       }
       value.become<kCFPRect>(rect);
     }},
    {kFixedMatrix,
     [](CAgg& value, const Mask&) {
       QSFixedMatrix matrix{kFixedOne, 0, 0, kFixedOne, 0, 0};
       QSFixed* fields[] = {&matrix.a, &matrix.b, &matrix.c, &matrix.d, &matrix.h, &matrix.v};
       for (size_t i = 0; i < std::min<size_t>(Elements(value).size(), 6); ++i) {
         *fields[i] = FixedOf(Elements(value)[i]);
       }
       value.become<kFixedMatrix>(matrix);
     }},
};

// Records of numbers.

template <class Numbers>
CAgg::Vector DoublesOf(const Numbers& numbers) {
  CAgg::Vector elements;
  for (QSFixed number : numbers) elements.push_back(DoubleOf(number));
  return elements;
}

// A direct array of 16.16 numbers in the target document.
template <class Numbers>
void ToFixedArray(CAgg& value, const Mask& mask, const Numbers& numbers) {
  ToNewObject(value, mask, [&](CosDoc target) {
    const CosObj array = HostObjects_NewArray(target, kDirect);
    int32_t index = 0;
    for (QSFixed number : numbers)
      HostObjects_ArrayPut(array, index++, HostObjects_NewFixed(target, kDirect, number));
    return array;
  });
}

const PDColorValueRec& Color(CAgg& value) { return value.payload<kPDColorValueRec>(); }

const Rule kColorArray[] = {
    {kVector,
     [](CAgg& value, const Mask&) {
       const PDColorValueRec color = Color(value);
       const auto named = [&](const char* name, int count) {
         CAgg::Vector elements{CAgg(CTZStr(name, TZEncoding::kDetect).get())};
         for (int k = 0; k < count; ++k) elements.push_back(DoubleOf(color.value[k]));
         return elements;
       };
       switch (color.space) {
         case PDColorSpace::kGray:
           return value.become<kVector>(named("G", 1));
         case PDColorSpace::kRGB:
           return value.become<kVector>(named("RGB", 3));
         case PDColorSpace::kCMYK:
           return value.become<kVector>(named("CMYK", 4));
         case PDColorSpace::kNone:
           return value.become<kVector>(named("T", 0));
       }
       value.become<kVector>(named("", 0));
     }},
};

const Rule kRangeArray[] = {
    {kVector,
     [](CAgg& value, const Mask&) {
       const PDTextSelectRangeRec range = value.payload<kPDTextSelectRangeRec>();
       value.become<kVector>(
           CAgg::Vector{CAgg(range.f1), CAgg(range.f3), CAgg(range.f2), CAgg(range.f4)});
     }},
    Via(kObjectOrShadow, kVector),
};

const QSFixedPoint& Point(CAgg& value) { return value.payload<kFixedPoint>(); }

const Rule kFixedPointArray[] = {
    {kVector,
     [](CAgg& value, const Mask&) {
       value.become<kVector>(DoublesOf(std::array{Point(value).h, Point(value).v}));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       ToFixedArray(value, mask, std::array{Point(value).h, Point(value).v});
     }},
    {kFixedRect,
     [](CAgg& value, const Mask&) {
       const QSFixedPoint point = Point(value);
       value.become<kFixedRect>(QSFixedRect{point.h, point.v, point.h, point.v});
     }},
    Via(kFixedQuad, kFixedRect),
};

const QSFixedRect& Rect(CAgg& value) { return value.payload<kFixedRect>(); }

// The sum of two 16.16 numbers, halved toward zero, without overflow.
QSFixed Middle(QSFixed a, QSFixed b) { return static_cast<QSFixed>((int64_t{a} + b) / 2); }

const Rule kFixedRectArray[] = {
    {kVector,
     [](CAgg& value, const Mask&) {
       const QSFixedRect r = Rect(value);
       value.become<kVector>(DoublesOf(std::array{r.left, r.bottom, r.right, r.top}));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       const QSFixedRect r = Rect(value);
       ToFixedArray(value, mask, std::array{r.left, r.bottom, r.right, r.top});
     }},
    {kFixedQuad,
     [](CAgg& value, const Mask&) {
       const QSFixedRect r = Rect(value);
       value.become<kFixedQuad>(
           QSFixedQuad{{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}});
     }},
    {kFixedPoint,
     [](CAgg& value, const Mask&) {
       const QSFixedRect r = Rect(value);
       value.become<kFixedPoint>(QSFixedPoint{Middle(r.left, r.right), Middle(r.top, r.bottom)});
     }},
    {kCFPRect, [](CAgg& value, const Mask&) { value.become<kCFPRect>(CFPRect(Rect(value))); }},
};

const QSFixedQuad& Quad(CAgg& value) { return value.payload<kFixedQuad>(); }

std::array<QSFixed, 8> NumbersOf(const QSFixedQuad& q) {
  return {q.tl.h, q.tl.v, q.tr.h, q.tr.v, q.bl.h, q.bl.v, q.br.h, q.br.v};
}

const Rule kFixedQuadArray[] = {
    {kVector,
     [](CAgg& value, const Mask&) { value.become<kVector>(DoublesOf(NumbersOf(Quad(value)))); }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) { ToFixedArray(value, mask, NumbersOf(Quad(value))); }},
    {kFixedRect,
     [](CAgg& value, const Mask&) {
       const QSFixedQuad q = Quad(value);
       const auto [left, right] = std::minmax({q.tl.h, q.tr.h, q.bl.h, q.br.h});
       const auto [bottom, top] = std::minmax({q.tl.v, q.tr.v, q.bl.v, q.br.v});
       value.become<kFixedRect>(QSFixedRect{left, top, right, bottom});
     }},
    Via(kFixedPoint, kFixedRect),
};

std::array<QSFixed, 6> NumbersOf(const QSFixedMatrix& m) { return {m.a, m.b, m.c, m.d, m.h, m.v}; }

const Rule kFixedMatrixArray[] = {
    {kVector,
     [](CAgg& value, const Mask&) {
       value.become<kVector>(DoublesOf(NumbersOf(value.payload<kFixedMatrix>())));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       ToFixedArray(value, mask, NumbersOf(value.payload<kFixedMatrix>()));
     }},
};

const CFPRect& FloatRect(CAgg& value) { return value.payload<kCFPRect>(); }

const Rule kCFPRectArray[] = {
    {kCFPRect, [](CAgg&, const Mask&) {}},
    {kVector,
     [](CAgg& value, const Mask&) {
       const CFPRect r = FloatRect(value);
       value.become<kVector>(
           CAgg::Vector{CAgg(r.left), CAgg(r.bottom), CAgg(r.right), CAgg(r.top)});
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       const CFPRect r = FloatRect(value);
       ToNewObject(value, mask, [&](CosDoc target) {
         const CosObj array = HostObjects_NewArray(target, kDirect);
         const float sides[] = {r.leftAsFloat(), r.bottomAsFloat(), r.rightAsFloat(),
                                r.topAsFloat()};
         for (int32_t i = 0; i < 4; ++i)
           HostObjects_ArrayPut(array, i, HostObjects_NewFloat(target, kDirect, sides[i]));
         return array;
       });
     }},
    {kFixedRect,
     [](CAgg& value, const Mask&) { value.become<kFixedRect>(FloatRect(value).toFixedRect()); }},
};

}  // namespace

const std::span<const Rule> kCosObjRules = kCosObjArray, kShadowRules = kShadowArray,
                            kMapRules = kMapArray, kAtomMapRules = kAtomMapArray,
                            kVectorRules = kVectorArray, kColorRules = kColorArray,
                            kRangeRules = kRangeArray, kFixedPointRules = kFixedPointArray,
                            kFixedRectRules = kFixedRectArray, kFixedQuadRules = kFixedQuadArray,
                            kFixedMatrixRules = kFixedMatrixArray, kCFPRectRules = kCFPRectArray;

}  // namespace agg
