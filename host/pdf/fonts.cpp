// Finds the installed fonts that names stand for: a name is a font's full name, its PostScript
// name or its family's, as the list of system fonts gives them, compared exactly.
#include "pdf/fonts.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "core/error.h"
#include "fonts/system_fonts.h"
#include "tezra/owned.h"

namespace host {
namespace {

// The characters of codes 0x80 to 0x9F; 0 where the encoding has none.
constexpr char16_t kWinAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The fourteen standard fonts of PDF and the installed faces of the same metrics that draw them,
// whose programs can be embedded.
constexpr std::pair<std::string_view, std::string_view> kStandardFaces[] = {
    {"Courier", "NimbusMonoPS-Regular"},    {"Courier-Oblique", "NimbusMonoPS-Italic"},
    {"Courier-Bold", "NimbusMonoPS-Bold"},  {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
    {"Helvetica", "NimbusSans-Regular"},    {"Helvetica-Oblique", "NimbusSans-Italic"},
    {"Helvetica-Bold", "NimbusSans-Bold"},  {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    {"Times-Roman", "NimbusRoman-Regular"}, {"Times-Italic", "NimbusRoman-Italic"},
    {"Times-Bold", "NimbusRoman-Bold"},     {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
    {"Symbol", "Standard Symbols PS"},      {"ZapfDingbats", "D050000L"},
};

bool Has(const std::vector<std::string>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

// How far a face is from its family's regular face; none where it is bold, slanted or narrowed.
std::optional<uint32_t> DistanceFromRegular(SysFont font) {
  if (font->styleClass != FontStyleClass::kRegular || font->stretch != "Normal") return {};
  constexpr uint32_t kRegularWeight = 400;
  return font->weight > kRegularWeight ? font->weight - kRegularWeight
                                       : kRegularWeight - font->weight;
}

// The fonts that answer to the name, in the first way that any does: by a full name, by the
// PostScript name, or by the family's name for the faces of the family nearest its regular face.
std::vector<SysFont> FontsNamed(std::string_view name) {
  std::vector<SysFont> fonts;
  HostTypefaces_EnumFonts(
      [](SysFont font, void* data) {
        static_cast<std::vector<SysFont>*>(data)->push_back(font);
        return true;
      },
      &fonts);
  // A font's first full name is the one it is listed by; the others may name another file's face.
  using Answers = bool (*)(SysFont, std::string_view);
  static constexpr Answers kWays[] = {
      [](SysFont font, std::string_view name) { return font->name == name; },
      [](SysFont font, std::string_view name) { return Has(font->fullNames, name); },
      [](SysFont font, std::string_view name) { return font->postScriptName == name; },
  };
  std::vector<SysFont> named;
  for (const Answers answers : kWays) {
    std::ranges::copy_if(fonts, std::back_inserter(named),
                         [&](SysFont font) { return answers(font, name); });
    if (!named.empty()) return named;
  }
  std::optional<uint32_t> nearest;
  for (SysFont font : fonts) {
    const std::optional<uint32_t> distance = DistanceFromRegular(font);
    if (!distance || !Has(font->families, name) || (nearest && *distance > *nearest)) continue;
    if (nearest && *distance < *nearest) named.clear();
    nearest = distance;
    named.push_back(font);
  }
  return named;
}

// The first font of the name; a font that may not be embedded gives way to a twin that may.
SysFont FontNamed(std::string_view name) {
  const std::vector<SysFont> named = FontsNamed(name);
  for (SysFont font : named) {
    SysFontAttrRec attributes;
    HostTypefaces_GetAttributes(font, &attributes);
    if (!(attributes.embeddingRights & kMayNotEmbed)) return font;
  }
  return named.empty() ? nullptr : named.front();
}

MatchedFont Match(std::string_view name) {
  std::string_view wanted = name;
  for (const auto& [standard, face] : kStandardFaces) {
    if (standard == name) wanted = face;
  }
  MatchedFont matched{.font = FontNamed(wanted)};
  if (!matched.font) Raise(kErrorBadParameter, "There is no font " + std::string(name) + ".");
  const Owned<FT_Face, FT_Done_Face> owned(OpenFace(matched.font));
  const double units = owned->units_per_EM ? owned->units_per_EM : 1000;
  matched.ascent = owned->ascender * 1000 / units;
  matched.descent = owned->descender * 1000 / units;
  return matched;
}

}  // namespace

const MatchedFont& MatchFont(std::string_view name) {
  // It becomes a PDF name, which holds no more.
  constexpr size_t kLongestName = 127;
  if (name.size() > kLongestName) Raise(kErrorBadParameter, "The font name is too long.");
  static auto& known = *new std::map<std::string, MatchedFont, std::less<>>;
  if (const auto found = known.find(name); found != known.end()) return found->second;
  return known.emplace(std::string(name), Match(name)).first->second;
}

std::optional<uint8_t> WinAnsiCode(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return character;
  if (character >= 0xA0 && character <= 0xFF) return character;
  for (int i = 0; i < 32; ++i) {
    if (kWinAnsiHigh[i] && kWinAnsiHigh[i] == character) return 0x80 + i;
  }
  return std::nullopt;
}

}  // namespace host
