// The font store.
#include "hostdata/fonts/font_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "foundation/local_strings.h"
#include "foundation/path_name.h"
#include "foundation/string_ids.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/utility.h"

namespace {

// Keeps the list of fonts that go by a short resource name, such as "Helv", with their type,
// display name and language. Store builds the list on first use: the fourteen base fonts, then the
// CJK rows whose fallback files lie in the CIDFont folder. It lasts until FontTerm, and the next
// lookup after that builds it afresh. isBase14, isBaseCID, FontGetAbbrevNameEx and
// GetDescendantFontName read the fixed tables instead, so their answers do not depend on the
// installed files.
struct FontStoreEntry {
  CLazyAtom fullName;
  CLazyAtom abbreviation;
  FontType type;
  StrIDS uiName;
  const char* language;
};

using enum FontType;

// The first fourteen are always present, in this order.
FontStoreEntry s_baseFonts[] = {
    {CLazyAtom("Courier"), CLazyAtom("Cour"), kLatin, IDS_FONT_COURIER, "ENU"},
    {CLazyAtom("Courier-Oblique"), CLazyAtom("CoOb"), kLatin, IDS_FONT_COURIER_OBLIQUE, "ENU"},
    {CLazyAtom("Courier-Bold"), CLazyAtom("CoBo"), kLatin, IDS_FONT_COURIER_BOLD, "ENU"},
    {CLazyAtom("Courier-BoldOblique"), CLazyAtom("CoBO"), kLatin, IDS_FONT_COURIER_BOLD_OBLIQUE,
     "ENU"},
    {CLazyAtom("Helvetica"), CLazyAtom("Helv"), kLatin, IDS_FONT_HELV, "ENU"},
    {CLazyAtom("Helvetica-Oblique"), CLazyAtom("HeOb"), kLatin, IDS_FONT_HELV_OBLIQUE, "ENU"},
    {CLazyAtom("Helvetica-Bold"), CLazyAtom("HeBo"), kLatin, IDS_FONT_HELV_BOLD, "ENU"},
    {CLazyAtom("Helvetica-BoldOblique"), CLazyAtom("HeBO"), kLatin, IDS_FONT_HELV_BOLD_OBLIQUE,
     "ENU"},
    {CLazyAtom("Times-Roman"), CLazyAtom("TiRo"), kLatin, IDS_FONT_TIMES_ROMAN, "ENU"},
    {CLazyAtom("Times-Italic"), CLazyAtom("TiIt"), kLatin, IDS_FONT_TIMES_ITALIC, "ENU"},
    {CLazyAtom("Times-Bold"), CLazyAtom("TiBo"), kLatin, IDS_FONT_TIMES_BOLD, "ENU"},
    {CLazyAtom("Times-BoldItalic"), CLazyAtom("TiBI"), kLatin, IDS_FONT_TIMES_BOLD_ITALIC, "ENU"},
    {CLazyAtom("Symbol"), CLazyAtom("Symb"), kSymbol, IDS_FONT_SYMBOL, "ENU"},
    {CLazyAtom("ZapfDingbats"), CLazyAtom("ZaDb"), kSymbol, IDS_FONT_ZAPF_DINGBATS, "ENU"},
};

struct CjkRow {
  FontStoreEntry font;
  // The face name alone, such as "MHei-Medium"; the row's fullName adds the CMap's name,
  // "-UniCNS-UCS2-H".
  CLazyAtom descendant;
};

// kFallbackFiles refers to these rows by position, so adding or moving a row means changing the
// numbers there too.
CjkRow s_cjkFonts[] = {
    {{CLazyAtom("HeiseiKakuGo-W5-UniJIS-UCS2-H"), CLazyAtom("KaGo"), kJapanese,
      IDS_FONT_KANJI_GOTHIC, "JPN"},
     CLazyAtom("HeiseiKakuGo-W5")},
    {{CLazyAtom("HeiseiMin-W3-UniJIS-UCS2-H"), CLazyAtom("KaMi"), kJapanese, IDS_FONT_KANJI_MINCHO,
      "JPN"},
     CLazyAtom("HeiseiMin-W3")},
    {{CLazyAtom("MHei-Medium-UniCNS-UCS2-H"), CLazyAtom("MHei"), kTraditionalChinese, IDS_FONT_MHEI,
      "CHT"},
     CLazyAtom("MHei-Medium")},
    {{CLazyAtom("MSung-Light-UniCNS-UCS2-H"), CLazyAtom("MSun"), kTraditionalChinese,
      IDS_FONT_MSUNG, "CHT"},
     CLazyAtom("MSung-Light")},
    {{CLazyAtom("STSong-Light-UniGB-UCS2-H"), CLazyAtom("STSo"), kSimplifiedChinese,
      IDS_FONT_STSONG, "CHS"},
     CLazyAtom("STSong-Light")},
    {{CLazyAtom("HYSMyeongJo-Medium-UniKS-UCS2-H"), CLazyAtom("HySm"), kKorean,
      IDS_FONT_HYSMYEONGJO, "KOR"},
     CLazyAtom("HYSMyeongJo-Medium")},
    {{CLazyAtom("HYGoThic-Medium-UniKS-UCS2-H"), CLazyAtom("HyGo"), kKorean, IDS_FONT_HYGOTHIC,
      "KOR"},
     CLazyAtom("HYGoThic-Medium")},
};

// Which CJK rows each fallback file adds.
struct FallbackFile {
  const char* name;
  // Indexes into s_cjkFonts. Either Japanese file adds both Japanese rows, so one index can turn
  // up twice.
  std::vector<size_t> rows;
};

const FallbackFile kFallbackFiles[] = {
    {kJapaneseGothicFile, {0, 1}}, {kJapaneseMinchoFile, {0, 1}}, {kTraditionalChineseFile, {2, 3}},
    {kSimplifiedChineseFile, {4}}, {kKoreanFile, {5, 6}},
};

bool gFontStoreInited = false;
// Points into the static tables and owns nothing, so clearing it leaves the rows intact.
std::vector<const FontStoreEntry*> gFontStore;

std::vector<const FontStoreEntry*> CjkRowsInstalled() {
  std::vector<const FontStoreEntry*> rows;
  const auto add = [&rows](size_t index) {
    const FontStoreEntry* row = &s_cjkFonts[index].font;
    // With both Japanese files present their rows would come twice; only the first is kept. Rows
    // follow the order of the folder listing, so positions after the base fonts are not fixed.
    if (std::ranges::find(rows, row) == rows.end()) rows.push_back(row);
  };
  // `rows` lives outside the lambda, so an early return leaves the rows found so far, and without
  // the folder the store has just its base fonts.
  IgnoreErrors([&] {
    CQSPathName folder;
    if (folder.initSpecialFolder(QVSpecialCategory::kApplication, QVSpecialFolder::kRoot, false) !=
        kNoError) {
      return;
    }
    // The folder is looked for beside the application's root folder, not inside it: up one level,
    // then Resource, then CIDFont.
    folder = folder.getParent();
    folder.appendFolder("Resource");
    folder.appendFolder("CIDFont");
    if (!folder) return;
    QSPathName item = nullptr;
    QSFolderIterator iterator = HostUtility_FirstFolderItem(folder.fileSys(), folder.get(), &item);
    if (!iterator) return;
    // The first item already came with the iterator, so it is handled before asking for the next.
    do {
      const CQSPathName path = CQSPathName::Adopt(item, folder.fileSys());
      const std::string name = path.getFilename();
      for (const FallbackFile& file : kFallbackFiles) {
        if (name == file.name) std::ranges::for_each(file.rows, add);
      }
    } while (HostUtility_NextFolderItem(folder.fileSys(), iterator, &item));
    HostUtility_EndFolderItems(folder.fileSys(), iterator);
  });
  return rows;
}

void FontStoreInit() {
  // Cleared first because Store sets its flag only after this returns; a run that broke off could
  // have left rows behind.
  gFontStore.clear();
  for (const FontStoreEntry& row : s_baseFonts) gFontStore.push_back(&row);
  for (const FontStoreEntry* row : CjkRowsInstalled()) gFontStore.push_back(row);
}

// The lookups reach the list through here, so none of them needs an explicit start-up call.
const std::vector<const FontStoreEntry*>& Store() {
  if (!gFontStoreInited) {
    FontStoreInit();
    gFontStoreInited = true;
  }
  return gFontStore;
}

template <class Test>
const FontStoreEntry* Find(Test&& test) {
  const auto& store = Store();
  const auto found =
      std::ranges::find_if(store, [&](const FontStoreEntry* row) { return test(*row); });
  return found == store.end() ? nullptr : *found;
}

// Case matters: "HeBo" is Helvetica-Bold and "HeBO" is Helvetica-BoldOblique.
const FontStoreEntry* ByAbbreviation(QSAtom abbreviation) {
  return Find([=](const FontStoreEntry& row) { return row.abbreviation == abbreviation; });
}

HostScript ScriptOfLanguage(std::string_view language) {
  if (language == "JPN") return HostScript::kJapanese;
  if (language == "CHT") return HostScript::kTraditionalChinese;
  if (language == "CHS") return HostScript::kSimplifiedChinese;
  if (language == "KOR") return HostScript::kKorean;
  // Covers "ENU" and any code not listed above.
  return HostScript::kRoman;
}

}  // namespace

uint16_t FontStoreGetNumFonts() { return static_cast<uint16_t>(Store().size()); }

QSAtom FontStoreGetNthFontName(uint16_t index) {
  // Index 0 gives "Cour" and 13 gives "ZaDb"; an index past the end gives kNullAtom.
  return index < Store().size() ? QSAtom(Store()[index]->abbreviation) : kNullAtom;
}

QSAtom FontGetBaseName(QSAtom abbreviation) {
  const FontStoreEntry* row = ByAbbreviation(abbreviation);
  // Returning the argument for an unknown name is part of the contract: FontNew compares the two
  // to tell store fonts from system fonts.
  return row ? QSAtom(row->fullName) : abbreviation;
}

// A CJK font whose file is not installed is not in the store, so its full name comes back
// unchanged.
QSAtom FontGetAbbrevName(QSAtom fullName) {
  const FontStoreEntry* row =
      Find([=](const FontStoreEntry& row) { return row.fullName == fullName; });
  return row ? QSAtom(row->abbreviation) : fullName;
}

// Looks through both whole tables, so "MHei-Medium-UniCNS-UCS2-H" gives "MHei" whether or not its
// file is installed.
QSAtom FontGetAbbrevNameEx(QSAtom fullName) {
  for (const FontStoreEntry& row : s_baseFonts) {
    if (row.fullName == fullName) return row.abbreviation;
  }
  for (const CjkRow& row : s_cjkFonts) {
    if (row.font.fullName == fullName) return row.font.abbreviation;
  }
  return fullName;
}

// For an unknown abbreviation the answer is null and the buffer is not written.
char* FontGetUIName(QSAtom abbreviation, char* buffer, uint16_t size) {
  const FontStoreEntry* row = ByAbbreviation(abbreviation);
  return row ? mdGetString(row->uiName, buffer, size) : nullptr;
}

bool FontGetUINameQSText(QSAtom abbreviation, QSText text) {
  const FontStoreEntry* row = ByAbbreviation(abbreviation);
  if (!row) return false;
  char buffer[1026];
  mdGetString(row->uiName, buffer, sizeof buffer);
  // The bytes are read in the script of the font's own language, so a "JPN" row is taken as
  // Japanese text.
  HostData_SetFromScriptBytes(text, buffer, ScriptOfLanguage(row->language));
  return true;
}

FontType FontGetType(QSAtom abbreviation) {
  const FontStoreEntry* row = ByAbbreviation(abbreviation);
  return row ? row->type : FontType::kNone;
}

// Takes the abbreviation or the full name. The answer is a string literal and stays valid after
// FontTerm.
const char* FontGetLanguage(QSAtom name) {
  const FontStoreEntry* row = Find(
      [=](const FontStoreEntry& row) { return row.abbreviation == name || row.fullName == name; });
  return row ? row->language : nullptr;
}

bool isBase14(QSAtom abbreviation) {
  return std::ranges::any_of(
      s_baseFonts, [=](const FontStoreEntry& row) { return row.abbreviation == abbreviation; });
}

bool isBaseCID(QSAtom abbreviation) {
  return std::ranges::any_of(
      s_cjkFonts, [=](const CjkRow& row) { return row.font.abbreviation == abbreviation; });
}

// Expects the full name with its CMap suffix; an abbreviation such as "KaGo" finds nothing and
// gives kNullAtom.
QSAtom GetDescendantFontName(QSAtom fullName) {
  for (const CjkRow& row : s_cjkFonts) {
    if (row.font.fullName == fullName) return row.descendant;
  }
  return kNullAtom;
}

void FontTerm() {
  // Without a built list there is nothing to drop, so a second call does no harm.
  if (!gFontStoreInited) return;
  gFontStore.clear();
  gFontStoreInited = false;
}
