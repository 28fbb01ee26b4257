// Conversions between native units and the byte encodings that the host knows.
#pragma once

#include <string>
#include <string_view>

#include "tezra/host/encodings.h"

namespace host {

template <class String>
struct Converted {
  String text;
  bool lossy = false;
};

// What cannot be decoded becomes U+FFFD.
Converted<std::u16string> Decode(std::string_view bytes, HostEncoding encoding);
Converted<std::u16string> Decode(std::string_view bytes, HostScript script);

// What the encoding lacks becomes "?"; in UTF-8, a lone surrogate becomes U+FFFD.
Converted<std::string> Encode(std::u16string_view units, HostEncoding encoding);
Converted<std::string> Encode(std::u16string_view units, HostScript script);

// The preferred encoding if it holds the units without loss, else the narrowest one that does.
HostEncoding BestEncoding(std::u16string_view units, HostEncoding preferred);

// The codes of a PDF language escape: two letters each, the first in the high byte, or 0.
struct LanguageTag {
  uint16_t language = 0;
  uint16_t country = 0;
};

// The units of a PDF text string, without its leading language escape, which goes to `tag`.
std::u16string DecodePdfText(std::string_view bytes, LanguageTag* tag = nullptr);

// PDFDocEncoding when that loses nothing and there is no language to state, else marked UTF-16.
std::string EncodePdfText(std::u16string_view units, LanguageTag tag = {});

}  // namespace host
