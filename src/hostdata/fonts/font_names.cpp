// Resource names from platform font names.
#include "hostdata/fonts/font_names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "hostdata/fonts/system_fonts.h"
#include "tezra/host/kernel.h"
#include "tezra/host/typefaces.h"

namespace {

// Turns a platform font name and a style into a resource name. FontNameFromSysFontName asks the
// cache, then the standard names if wanted, then walks the system fonts for the same family and
// style. Only names that were found are stored, so a failed search is run again on the next call.
// FontNameFromSysFontNameSure retries with the regular style and then settles for Helvetica, so it
// has an answer for every input. The cache is shared by all calls and kept without a lock.
struct CodePage {
  uint32_t codePage, charset;
};

// No code page and no charset appears twice, so the table can be read both ways: 1250 gives 238
// and 238 gives 1250.
constexpr CodePage kCodePages[] = {{1252, 0},   {1250, 238}, {1251, 204}, {1253, 161}, {1254, 162},
                                   {1255, 177}, {1256, 178}, {1257, 186}, {1258, 163}, {932, 128},
                                   {936, 134},  {949, 129},  {950, 136}};

// The code pages whose fonts get the prefix, since the builder has their encodings.
constexpr uint32_t kPrefixedCodePages[] = {1250, 1251, 1253, 1254};

struct StandardName {
  std::string_view names[4];
  // Rows with a single abbreviation leave the other styles null, and StandardFontName then uses
  // the first.
  const char* styles[4];  // Regular, bold, italic, bold italic; null for none.
};

constexpr StandardName kStandardNames[] = {
    {{"Helvetica", "Arial"}, {"Helv", "HeBo", "HeOb", "HeBO"}},
    {{"Courier", "Courier New"}, {"Cour", "CoBo", "CoOb", "CoBO"}},
    {{"Times", "Times Roman", "Times-Roman", "Times New Roman"}, {"TiRo", "TiBo", "TiIt", "TiBI"}},
    {{"Symbol"}, {"Symb"}},
    {{"ZapfDingbats", "Zapf Dingbats"}, {"ZaDb"}},
};

struct CacheEntry {
  QSAtom name = kNullAtom;
  uint32_t style = 0;
  QSAtom result = kNullAtom;
};

std::array<CacheEntry, 16> gFontNameCache;

QSAtom Atom(const char* text) { return HostKernel_AtomFromString(text); }

QSAtom StandardFontName(std::string_view name, uint32_t style) {
  for (const StandardName& row : kStandardNames) {
    if (std::ranges::find(row.names, name) == std::end(row.names)) continue;
    // "Arial" with style 1 gives "HeBo". Symbol in bold has no abbreviation and gives "Symb", and
    // a style above 3 counts as regular.
    const char* styled = style <= 3 ? row.styles[style] : nullptr;
    return Atom(styled ? styled : row.styles[0]);
  }
  return kNullAtom;
}

// One face per code page is matched by name and any other name gets the second face; 936 has a
// single face for all names.
QSAtom CjkFontName(std::string_view name, uint32_t codePage) {
  switch (codePage) {
    case 932:
      return Atom(name == "Mincho" ? "KaMi" : "KaGo");
    case 936:
      return Atom("STSo");
    case 949:
      return Atom(name == "HY SMyeong Jo" ? "HySm" : "HyGo");
    case 950:
      return Atom(name == "MSung" ? "MSun" : "MHei");
    default:
      return kNullAtom;
  }
}

struct FamilySearch {
  QSAtom result = kNullAtom;
  std::string family;
  uint32_t style;
};

// An enumeration callback: true goes on to the next font, false stops, so the first match wins.
bool FindSysFontByFamilyProc(SysFont font, void* data) {
  auto& search = *static_cast<FamilySearch*>(data);
  // Acquired only to learn whether the font has platform data, and so released at once.
  const SysFontPlatformData platform = HostTypefaces_AcquirePlatformData(font);
  if (!platform) return true;
  HostTypefaces_ReleasePlatformData(platform);
  if (static_cast<uint32_t>(GetSysFontStyleClass(font)) != search.style) return true;
  if (GetPlatformFamilyName(font) != search.family) return true;
  search.result = HostTypefaces_GetName(font);
  return false;
}

}  // namespace

// An unknown code page gives 0, which is also the charset of 1252, so the two cannot be told
// apart.
uint32_t ConvertCharsetFromCodePage(uint32_t codePage) {
  for (const CodePage& row : kCodePages) {
    if (row.codePage == codePage) return row.charset;
  }
  return 0;
}

uint32_t ConvertCodePageFromCharset(uint32_t charset) {
  for (const CodePage& row : kCodePages) {
    // Only the low byte counts: 0x1EE is read as 238 and gives 1250.
    if (row.charset == (charset & 0xFF)) return row.codePage;
  }
  return 0;
}

const char* DemungeFontNameAndCharset(const char* name, uint32_t* charset) {
  if (charset) *charset = 1;
  return name;
}

QSAtom CharsetFontNameAtom(const char* name, uint32_t charset) {
  char buffer[100];
  // Charset 238 and "Arial" make "(CS238) Arial". Text beyond 99 characters is cut off, so long
  // names that differ only at the end share one atom.
  std::snprintf(buffer, sizeof buffer, "(CS%u) %s", charset & 0xFF,
                DemungeFontNameAndCharset(name, nullptr));
  return Atom(buffer);
}

bool FontNameCacheLookup(QSAtom name, uint32_t style, bool store, QSAtom* result) {
  static bool s_reset = true;
  if (s_reset) {
    gFontNameCache.fill({});
    s_reset = false;
  }
  if (store) {
    // Moves every entry back by one and drops the oldest, which frees the front slot. No duplicate
    // is looked for, so a caller should store only after a miss.
    std::shift_right(gFontNameCache.begin(), gFontNameCache.end(), 1);
    gFontNameCache[0] = {name, style, *result};
    return true;
  }
  const auto found = std::ranges::find_if(gFontNameCache, [&](const CacheEntry& entry) {
    return entry.name == name && entry.style == style;
  });
  if (found == gFontNameCache.end()) return false;
  // Brings the entry to the front and keeps the order of the rest: with C found, A B C D becomes C
  // A B D.
  std::rotate(gFontNameCache.begin(), found, found + 1);
  *result = gFontNameCache[0].result;
  return true;
}

QSAtom FontNameFromSysFontName(const char* name, void*, uint32_t style, bool standardNames) {
  const QSAtom atom = Atom(name);
  QSAtom result = kNullAtom;
  if (FontNameCacheLookup(atom, style, false, &result)) return result;
  uint32_t charset = 0;
  const std::string plain = DemungeFontNameAndCharset(HostKernel_AtomToString(atom), &charset);
  const uint32_t codePage = ConvertCodePageFromCharset(charset);
  if (standardNames) {
    result = codePage == 1252 ? StandardFontName(plain, style) : CjkFontName(plain, codePage);
  }
  if (result == kNullAtom && TypefacesUsable()) {
    FamilySearch search{kNullAtom, plain, style};
    HostTypefaces_EnumFonts(FindSysFontByFamilyProc, &search);
    result = search.result;
    if (result != kNullAtom &&
        std::ranges::find(kPrefixedCodePages, codePage) != std::end(kPrefixedCodePages)) {
      // The form that ParseName takes apart again when the font dictionary is made, for example
      // "WinCP1250+" and the font's name.
      const std::string prefixed =
          "WinCP" + std::to_string(codePage) + "+" + HostKernel_AtomToString(result);
      result = Atom(prefixed.c_str());
    }
  }
  if (result != kNullAtom) FontNameCacheLookup(atom, style, true, &result);
  return result;
}

QSAtom FontNameFromSysFontNameSure(const char* name, void* unused, uint32_t style,
                                   bool standardNames) {
  QSAtom result = FontNameFromSysFontName(name, unused, style, standardNames);
  if (result == kNullAtom) result = FontNameFromSysFontName(name, unused, 0, standardNames);
  if (result != kNullAtom) return result;
  static constexpr const char* kHelvetica[] = {"Helv", "HeBo", "HeOb", "HeBO"};
  return Atom(style <= 3 ? kHelvetica[style] : "Helv");
}
