// The installed fonts as the host describes them to the font builder.
#include <gtest/gtest.h>

#include <string>

#include "fonts/system_fonts.h"
#include "tezra/host/kernel.h"

namespace {

SysFont FontInFile(const std::string& file) {
  std::pair<const std::string*, SysFont> search{&file, nullptr};
  HostTypefaces_EnumFonts(
      [](SysFont font, void* data) {
        auto& [wanted, found] = *static_cast<std::pair<const std::string*, SysFont>*>(data);
        if (font->file != *wanted) return true;
        found = font;
        return false;
      },
      &search);
  return search.second;
}

SysFontAttrRec AttributesOf(const std::string& file) {
  SysFontAttrRec attributes;
  const SysFont font = FontInFile(file);
  if (font) HostTypefaces_GetAttributes(font, &attributes);
  EXPECT_NE(font, nullptr) << file;
  return attributes;
}

// Of PostScript outlines or TrueType ones, in a file of their own or of OpenType.
TEST(SystemFonts, SymbolFontsAreToldApartFromTextFonts) {
  const std::pair<const char*, uint32_t> kCases[] = {
      {"/usr/share/fonts/opentype/urw-base35/D050000L.otf", kFontFlagSymbolic},
      {"/usr/share/fonts/type1/urw-base35/D050000L.t1", kFontFlagSymbolic},
      {"/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1", kFontFlagSymbolic},
      {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", kFontFlagNonsymbolic},
      {"/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", kFontFlagNonsymbolic},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", kFontFlagNonsymbolic},
  };
  for (const auto& [file, flags] : kCases) EXPECT_EQ(AttributesOf(file).flags, flags) << file;
}

// A font for Chinese, Japanese or Korean text says so, so that it becomes a composite font.
TEST(SystemFonts, CjkFontsNameTheirCharacterCollection) {
  const std::pair<const char*, const char*> kCases[] = {
      {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "Japan1"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ""},
      {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", ""},
  };
  for (const auto& [file, collection] : kCases) {
    const QSAtom atom = AttributesOf(file).collection;
    EXPECT_EQ(atom == kNullAtom ? "" : HostKernel_AtomToString(atom), std::string(collection))
        << file;
  }
}

}  // namespace
