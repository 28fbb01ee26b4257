// The fonts that the host writes text in.
#pragma once

#include <optional>
#include <string_view>

#include "tezra/host/typefaces.h"

namespace host {

// A font of the system and the measures that text is laid out by.
struct MatchedFont {
  SysFont font;
  double ascent = 0;   // Thousandths of the size, upward from the baseline.
  double descent = 0;  // The same, negative.
};

// The installed font of exactly that name, such as "DejaVu Sans Bold"; one of the standard names
// of PDF, such as "Helvetica" or "Symbol", stands for the installed face that is drawn for it.
// Raises, naming the font, when no font has the name.
const MatchedFont& MatchFont(std::string_view name);

// The code of a character in WinAnsiEncoding.
std::optional<uint8_t> WinAnsiCode(char32_t character);

}  // namespace host
