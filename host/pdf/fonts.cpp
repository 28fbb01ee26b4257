// Finds fonts with fontconfig and measures their characters with FreeType.
#include "pdf/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

#include "core/error.h"

namespace host {
namespace {

// The characters of codes 0x80 to 0x9F; 0 where the encoding has none.
constexpr char16_t kWinAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CharacterOf(int code) {
  if (code >= 0x80 && code < 0xA0) return kWinAnsiHigh[code - 0x80];
  return code >= 0x20 && code != 0x7F ? code : 0;
}

// "Times-Bold" is the family Times in the style Bold.
std::string PatternOf(std::string_view name) {
  const size_t hyphen = name.find('-');
  if (hyphen == name.npos) return std::string(name);
  return std::string(name.substr(0, hyphen)) + ":style=" + std::string(name.substr(hyphen + 1));
}

std::string FileOf(std::string_view name) {
  using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
  const Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(PatternOf(name).c_str())),
                        FcPatternDestroy);
  if (!pattern) Raise(kErrorBadParameter, "There is no font " + std::string(name) + ".");
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  const Pattern match(FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    Raise(kErrorBadParameter, "There is no font " + std::string(name) + ".");
  }
  return reinterpret_cast<const char*>(file);
}

FontMetrics Measure(std::string_view name) {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) Raise(kErrorLibrary, "FreeType cannot start.");
    return made;
  }();
  const std::string file = FileOf(name);
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
    Raise(kErrorLibrary, "The font " + file + " cannot be read.");
  }
  const std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> owned(face, FT_Done_Face);
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  const double units = face->units_per_EM ? face->units_per_EM : 1000;

  FontMetrics metrics;
  metrics.baseFont = name;
  metrics.ascent = face->ascender * 1000 / units;
  metrics.descent = face->descender * 1000 / units;
  for (int code = 0; code < 256; ++code) {
    const char32_t character = CharacterOf(code);
    const FT_UInt glyph = character ? FT_Get_Char_Index(face, character) : 0;
    if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) continue;
    metrics.widths[code] = face->glyph->advance.x * 1000 / units;
  }
  // A blank is a character of every font, even where the font draws none.
  if (metrics.widths[' '] == 0) metrics.widths[' '] = 250;
  return metrics;
}

}  // namespace

const FontMetrics& MetricsOf(std::string_view name) {
  // It becomes a PDF name, which holds no more; fontconfig would take minutes over a long one.
  constexpr size_t kLongestName = 127;
  if (name.size() > kLongestName) Raise(kErrorBadParameter, "The font name is too long.");
  static auto& known = *new std::map<std::string, FontMetrics, std::less<>>;
  if (const auto found = known.find(name); found != known.end()) return found->second;
  return known.emplace(std::string(name), Measure(name)).first->second;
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
