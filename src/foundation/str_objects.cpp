// Moves string records to and from PDF objects.
#include "foundation/host_error.h"
#include "foundation/object_bytes.h"
#include "foundation/str_class.h"
#include "foundation/str_storage.h"
#include "tezra/host/utility.h"

using namespace str_storage;
using enum TZEncoding;

namespace {

constexpr int32_t kRealPlaces = 4;

std::string RealText(CosObj real) {
  char text[34];
  // Prints at most the given number of decimal places into the local buffer, whose size goes along
  // as the limit.
  HostUtility_FixedToCString(HostObjects_GetFixedValue(real), text, sizeof text, kRealPlaces);
  return text;
}

}  // namespace

TZStr TZStrNewFromCosObjImpl(CosObj object) {
  // The owner keeps the record while it is being filled, and release hands it to the caller.
  CTZStr str(nullptr, kPdfDoc);
  TZStrSetBytesFromCosObj(str.get(), object);
  return str.release();
}

void TZStrSetBytesFromCosObj(TZStr str, CosObj object) {
  switch (HostObjects_GetType(object)) {
    case CosType::kNull:
    case CosType::kName:
      // Names are taken as kPdfDoc outright, whereas strings and streams go through kDetect and
      // may become kUnicode.
      return SetText(str, TextBytesOf(object), kPdfDoc);
    case CosType::kString:
    case CosType::kStream:
      return SetText(str, TextBytesOf(object), kDetect);
    case CosType::kInteger:
      // TZStrPrintf keeps the record's encoding, while the other cases choose one.
      return TZStrPrintf(str, "%d", HostObjects_GetIntegerValue(object));
    case CosType::kReal:
      return SetText(str, RealText(object), kPdfDoc);
    case CosType::kBoolean:
      return SetText(str, HostObjects_GetBooleanValue(object) ? "true" : "false", kPdfDoc);
    case CosType::kDict:
      return SetText(str, "<<dict>>", kPdfDoc);
    case CosType::kArray:
      return SetText(str, "[array]", kPdfDoc);
  }
}

void TZStrCosDictPut(CosObj dictionary, QSAtom key, TZConstStr str) {
  if (!str || key == kNullAtom) return;
  const CosDoc document = HostObjects_GetDocument(dictionary);
  if (!document || HostObjects_GetType(dictionary) != CosType::kDict) {
    RaiseHostError(kErrorOutOfMemory);
  }
  // A PDF text string is either PDFDocEncoding or marked big-endian units, and kDetect gives one
  // of these. Working on a copy spares the caller's record.
  const CTZStr copy(TZStrCopySetEncodingImpl(str, kDetect));
  const std::string_view bytes = TZStrView(copy.get());
  // The size is passed along because units contain zeros: "A" is stored as FE FF 00 41.
  HostObjects_DictPut(dictionary, key,
                      HostObjects_NewString(document, kDirect, bytes.data(), bytes.size()));
}

TZStr TZStrCosDictGet(CosObj dictionary, QSAtom key) {
  // The guard covers both the lookup and the making of the record, so a host error in either gives
  // null.
  return OrOnHostError<TZStr>(nullptr, [&] {
    const CosObj entry = HostObjects_DictGet(dictionary, key);
    return HostObjects_GetType(entry) == CosType::kString ? TZStrNewFromCosObjImpl(entry) : nullptr;
  });
}
