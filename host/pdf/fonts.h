// The fonts that the host writes text in, and their metrics.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// A font of the system, as a PDF document names it and lays text out in it, in WinAnsiEncoding.
struct FontMetrics {
  std::string baseFont;  // As a PDF name, without the slash.
  double ascent = 0;     // Thousandths of the size, upward from the baseline.
  double descent = 0;    // The same, negative.
  // By character code; 0 for a character that the font lacks.
  std::array<double, 256> widths{};
};

// Found through fontconfig, as for "Helvetica" or "Times-Bold"; raises when none is.
const FontMetrics& MetricsOf(std::string_view name);

// The code of a character in WinAnsiEncoding.
std::optional<uint8_t> WinAnsiCode(char32_t character);

}  // namespace host
