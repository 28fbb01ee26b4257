// Spells a document's identifier.
#include "hostdata/pdf/document_id.h"

#include <span>

#include "tezra/host/document.h"

// Writes two digits for each byte, high half first, so 0x3F becomes "3F"; only the bytes that the
// host reports are read.
std::string GetEncodedID(PDDoc doc, PDDocIdElement element) {
  constexpr size_t kLongestId = 128;
  constexpr char kDigits[] = "0123456789ABCDEF";

  uint8_t bytes[kLongestId];
  std::string text;
  for (const uint8_t byte : std::span(bytes, HostDocument_GetID(doc, element, bytes, kLongestId))) {
    text += {kDigits[byte >> 4], kDigits[byte & 0xF]};
  }
  return text;
}
