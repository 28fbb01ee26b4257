// How tagged values convert when their content is text, a number, a time, a stream or a handle.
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

namespace {

// The value keeps the ownership; the pointer must not be used after the next become.
TZStr Str(CAgg& value) { return value.payload<kTZStr>().get(); }
// The value's own record, in another encoding; the record goes with the rule anyway.
const char* BytesIn(CAgg& value, TZEncoding encoding) {
  // The bytes belong to the value's record, so they must be read before become replaces it. A rule
  // that reads them within the argument of become does so, as the argument is evaluated first.
  return TZStrGetBytes(TZStrSetEncoding(Str(value), encoding));
}

template <class Number>
void ToNumberText(CAgg& value, const char* format, Number number) {
  // The longest %f of a finite double has 309 digits, a point, 6 decimals and a sign, 317
  // characters, so it fits. The format has to suit Number: %d for int32_t, %f for double.
  char buffer[1024];
  miSnprintf(buffer, sizeof buffer, format, number);
  value.become<kTZStr>(buffer, TZEncoding::kLanguage);
}

void ToTime(CAgg& value, std::time_t seconds) {
  QSTimeRec record{};
  miTimeGetTime(&record, seconds);
  value.become<kQSTimeRec>(record);
}

// The order is the preference when a mask accepts several types: with kQSInt32 and kDouble a text
// becomes an integer and its fraction is lost. A caller who needs the fraction must ask for
// kDouble without kQSInt32.
const Rule kTextArray[] = {
    {kCQSText,
     [](CAgg& value, const Mask&) {
       value.become<kCQSText>(CQSText::Adopt(QSTextFromTZStr(Str(value))));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       ToNewObject(value, mask, [&](CosDoc target) {
         TZStr str = TZStrSetEncoding(Str(value), TZEncoding::kDetect);
         // The length goes along because 16-bit text holds zero bytes, such as 00 41 for A, at
         // which a C string would end.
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
       // Just "1" and "true", in upper or lower case, count as true. The text "2" gives false,
       // although the integer 2 gives true.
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

// Rows after the first merely say that kTZStr leads to the target. The text is then converted with
// the whole mask, so the order of kTextArray makes the choice.
const Rule kHostTextArray[] = {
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

// Without a row for kDouble, an atom spelled "2.5" takes the default 0.0 when asked for a double
// alone.
const Rule kAtomArray[] = {
    Via(kCQSText, kTZStr),
    {kTZStr,
     [](CAgg& value, const Mask&) {
       value.become<kTZStr>(
           CTZStr::FromBytes(HostKernel_AtomToString(value.payload<kQSAtom>()), TZEncoding::kPdfDoc)
               .release());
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
       // The spelling plays no part: the atom of "false" gives true, while the text "false" gives
       // false. The null atom alone gives false.
       value.become<kQSBool>(QSBool{value.payload<kQSAtom>() != kNullAtom});
     }},
};

const Rule kIntegerArray[] = {
    {kDouble,
     [](CAgg& value, const Mask&) {
       // A double holds an int32_t exactly, so preferring it over text and objects loses nothing.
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

const Rule kBooleanArray[] = {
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

// As text, %f keeps six decimals, so 2.5 becomes "2.500000" and 0.0000001 becomes "0.000000".
const Rule kDoubleArray[] = {
    Via(kCQSText, kTZStr),
    {kTZStr, [](CAgg& value, const Mask&) { ToNumberText(value, "%f", value.payload<kDouble>()); }},
    {kQSInt32,
     [](CAgg& value, const Mask&) { value.become<kQSInt32>(Saturate(value.payload<kDouble>())); }},
    {kQSBool, [](CAgg& value,
                 const Mask&) { value.become<kQSBool>(QSBool{value.payload<kDouble>() != 0.0}); }},
    {kQSTimeRec,
     [](CAgg& value, const Mask&) {
       // A plain cast of a double beyond the range of time_t would be undefined, so Saturate makes
       // the conversion.
       ToTime(value, Saturate<std::time_t>(value.payload<kDouble>()));
     }},
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       // The object gets a 16.16 number, so fractions come in steps of 1/65536.
       const QSFixed number = DoubleToFixed(value.payload<kDouble>());
       ToNewObject(value, mask,
                   [&](CosDoc target) { return HostObjects_NewFixed(target, kDirect, number); });
     }},
};

// An object made from a time is a string: the value first becomes text in the form of kPdf, and
// the text rules make the object from that.
const Rule kTimeArray[] = {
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
  // A read may give fewer bytes than asked for; a count of 0 ends the loop. The count is passed to
  // append, as the bytes may include zeros.
  while (const size_t count = HostUtility_ReadStream(buffer, 1, sizeof buffer, stream)) {
    bytes.append(buffer, count);
  }
  // FE FF is the byte order mark of big-endian UTF-16. It is looked for once the chunks are
  // joined, as later chunks carry no mark and could begin in the middle of a character.
  const bool marked = bytes.starts_with("\xFE\xFF");
  return CTZStr::FromBytes(bytes, marked ? TZEncoding::kUnicode : TZEncoding::kPdfDoc);
}

const Rule kStreamArray[] = {
    {kAnyTarget,
     [](CAgg& value, const Mask& mask) {
       const QSStm stream = value.payload<kQSStm>() ? value.payload<kQSStm>()->stream : nullptr;
       // A live stream stays if the mask accepts it. A null one asked for as kQSStm becomes empty
       // text, finds no text rule that fits, and ends as the default holder without a stream.
       if (mask[kQSStm] && stream) return;
       // convert adds kVoid to the mask it runs, so void alone means that nothing else is wanted,
       // and the stream is left unread.
       if (mask == MaskOf({kVoid})) return value.become<kVoid>();
       // The holder goes after the read, closing the stream if it was the last to hold it.
       value.become<kTZStr>(ReadAll(stream));
       // A stream holding "42" that is asked for kQSInt32 goes through text to the integer 42.
       if (!mask[kTZStr]) value.convert(mask);
     }},
};

const Rule kObjectsDocArray[] = {
    {kPDDoc,
     [](CAgg& value, const Mask&) {
       value.become<kPDDoc>(HostDocument_DocFromCosDocument(value.payload<kCosDoc>()));
     }},
    {kQSBool,
     [](CAgg& value, const Mask&) {
       value.become<kQSBool>(QSBool{value.payload<kCosDoc>() != nullptr});
     }},
};

const Rule kDocArray[] = {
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
  // Page numbers start at 0, so a negative one means that there is no page.
  if (!doc || number < 0) return CAgg::PageRef();
  return CAgg::PageRef::Adopt(HostDocument_AcquirePage(doc, number));
}

const Rule kAnnotArray[] = {
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) { ToExistingObject(value, mask, AnnotObject(value)); }},
    {kPDPage,
     [](CAgg& value, const Mask&) {
       // The annotation's page is named by "Page".
       const CosObj object = AnnotObject(value);
       const CosDoc objects = HostObjects_GetDocument(object);
       // Without a document or a "Page" entry the annotation gives an empty page, and the entry is
       // not looked up.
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

const Rule kPageArray[] = {
    {kObjectOrShadow,
     [](CAgg& value, const Mask& mask) {
       // No page means no object to copy, so the default object or shadow takes its place.
       if (!Page(value)) return ToDefault(value, MaskOf({kCosObj, kCCosObjShadow}) & mask);
       ToExistingObject(value, mask, HostDocument_PageGetObject(Page(value)));
     }},
    {kQSInt32,
     [](CAgg& value, const Mask&) {
       // -1 tells a missing page from the first page, whose number is 0.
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

const Rule kIconArray[] = {
    {kQSBool,
     [](CAgg& value, const Mask&) {
       value.become<kQSBool>(QSBool{value.payload<kQVIcon>() != nullptr});
     }},
};

}  // namespace

// A const at namespace scope is private to its file unless declared extern, as the header does;
// RulesOf in agg_conversions.cpp reads these spans that way. The spans take their length from the
// arrays, so a new row needs no count.
const std::span<const Rule> kTextRules = kTextArray, kHostTextRules = kHostTextArray,
                            kAtomRules = kAtomArray, kIntegerRules = kIntegerArray,
                            kBooleanRules = kBooleanArray, kDoubleRules = kDoubleArray,
                            kTimeRules = kTimeArray, kStreamRules = kStreamArray,
                            kObjectsDocRules = kObjectsDocArray, kDocRules = kDocArray,
                            kAnnotRules = kAnnotArray, kPageRules = kPageArray,
                            kIconRules = kIconArray;

}  // namespace agg
