// Finds the installed fonts that names stand for, with fontconfig.
#include "pdf/fonts.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>

#include "core/error.h"
#include "fonts/system_fonts.h"

namespace host {
namespace {

// The characters of codes 0x80 to 0x9F; 0 where the encoding has none.
constexpr char16_t kWinAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// "Times-Bold" is the family Times in the style Bold.
std::string PatternOf(std::string_view name) {
  const size_t hyphen = name.find('-');
  if (hyphen == name.npos) return std::string(name);
  return std::string(name.substr(0, hyphen)) + ":style=" + std::string(name.substr(hyphen + 1));
}

// The file and face that fontconfig matches the name with.
std::pair<std::string, int> FaceOf(std::string_view name) {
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
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  return {reinterpret_cast<const char*>(file), index};
}

MatchedFont Match(std::string_view name) {
  MatchedFont matched{.font = nullptr};
  const std::pair<std::string, int> face = FaceOf(name);
  using Search = std::pair<const std::pair<std::string, int>*, MatchedFont*>;
  Search search(&face, &matched);
  HostTypefaces_EnumFonts(
      [](SysFont font, void* data) {
        auto& [wanted, found] = *static_cast<Search*>(data);
        if (font->file != wanted->first || font->index != wanted->second) return true;
        found->font = font;
        return false;
      },
      &search);
  if (!matched.font) {
    Raise(kErrorBadParameter,
          "The font " + face.first + " of " + std::string(name) + " cannot be used.");
  }
  const std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> owned(OpenFace(matched.font),
                                                                    FT_Done_Face);
  const double units = owned->units_per_EM ? owned->units_per_EM : 1000;
  matched.ascent = owned->ascender * 1000 / units;
  matched.descent = owned->descender * 1000 / units;
  return matched;
}

}  // namespace

const MatchedFont& MatchFont(std::string_view name) {
  // It becomes a PDF name, which holds no more; fontconfig would take minutes over a long one.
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
