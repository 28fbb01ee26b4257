// System fonts for the font builder.
#include "hostdata/fonts/system_fonts.h"

#include <array>
#include <string>

#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "foundation/string_ids.h"
#include "hostdata/fonts/font_store.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/kernel.h"
#include "tezra/host/utility.h"

namespace {

// System fonts are found by walking the host's enumeration with a callback and a record that
// carries the question in and the answer out; a callback answers true to go on and false to stop.
// What is found is then read through AttributesOf, whose rights, flags and names decide embedding,
// symbolic status and spelling. The checks that call TypefacesUsable first have a fixed answer for
// a host without the table. FontIsSymbolic and CanAuthorWithFont ask the font store before the
// system fonts. The rest maps host scripts to languages and looks for font files in folders.
const CLazyAtom kType1("Type1");
const CLazyAtom kTrueType("TrueType");

struct FindRecord {
  QSAtom wanted;
  FontMatch match;
  QSAtom type;
  SysFont found = nullptr;
};

bool FindSysFontProc(SysFont font, void* data) {
  auto& record = *static_cast<FindRecord*>(data);
  const SysFontAttrRec attributes = AttributesOf(font);
  const QSAtom name = record.match == FontMatch::kName ? attributes.name : attributes.psName;
  if (name != record.wanted) return true;
  // A null type accepts any type; otherwise a font with the right name but another type is passed
  // over, so the search can still reach its twin.
  if (record.type != kNullAtom && attributes.type != record.type) return true;
  record.found = font;
  return false;
}

// A font whose file cannot be read is passed over.
bool TolerantFindProc(SysFont font, void* data) {
  bool goOn = true;
  // An error leaves goOn true, so one bad font does not end the search for the ones after it.
  IgnoreErrors([&] { goOn = FindSysFontProc(font, data); });
  return goOn;
}

struct EnumRecord {
  FontEnumProc visit;
  void* clientData;
  // Starts true so that an enumeration that visits nothing counts as one that was not stopped.
  bool last = true;
};

bool EnumSysFontsProc(SysFont font, void* data) {
  auto& record = *static_cast<EnumRecord*>(data);
  CQSText styled;
  GetSysFontStyledName(font, styled);
  // The visitor is not called for a font without a styled name, and its last answer stays as it
  // was.
  if (styled.isEmpty()) return true;
  record.last = record.visit(HostTypefaces_GetName(font), styled.get(), record.clientData);
  return record.last;
}

// Answers false at the wanted name, which stops the enumeration; a false result therefore means
// that the name was found.
bool MatchFontNameProc(QSAtom name, QSConstText, void* wanted) {
  return name != *static_cast<QSAtom*>(wanted);
}

bool Exists(const CQSPathName& folder, const char* name) {
  if (!folder) return false;
  // Works on a copy because appending the file name changes the path, and the caller goes on to
  // use the folder for other names.
  CQSPathName path = folder;
  path.appendFile(name);
  QSFileSysItemProps properties;
  return path && path.getProps(&properties) && properties.exists;
}

// The index is the host's script number, so the order and the gaps must stay: 1 gives "ja" and 21
// gives "th". A null entry is a script without a language here.
constexpr std::array<const char*, 31> kScriptLanguages = {
    "en", "ja", "zh", "ko",    "ar",    "iw", "el",    "ru", "uz",    nullptr, nullptr,
    "gu", "or", "bn", "ta",    "te",    "kn", "ml",    "si", nullptr, nullptr, "th",
    "lo", "ka", "hy", nullptr, nullptr, "mn", nullptr, "cs", "vi"};

}  // namespace

bool TypefacesUsable() { return gHostTypefacesHFT && HostUtility_IsTableValid(gHostTypefacesHFT); }

SysFont FindSysFont(QSAtom name, FontMatch match, QSAtom type) {
  FindRecord record{name, match, type};
  HostTypefaces_EnumFonts(TolerantFindProc, &record);
  return record.found;
}

SysFontAttrRec AttributesOf(SysFont font) {
  SysFontAttrRec attributes;
  HostTypefaces_GetAttributes(font, &attributes);
  return attributes;
}

SysFont HostTypefacesByNameForUsage(QSAtom name, int32_t usage) {
  const SysFont found = FindSysFont(name, FontMatch::kName);
  if (!found || LegalToEmbedThisSysFont(found, usage)) return found;
  const QSAtom type = AttributesOf(found).type;
  // Only these two types are looked up as a pair; a restricted font of another type is returned as
  // it is.
  if (type != kType1 && type != kTrueType) return found;
  const SysFont twin = FindSysFont(name, FontMatch::kName, type == kType1 ? kTrueType : kType1);
  // The first font comes back even when neither may be embedded, so a result is no proof of the
  // right to embed it.
  return twin && LegalToEmbedThisSysFont(twin, usage) ? twin : found;
}

bool LegalToEmbedThisSysFont(SysFont font, int32_t usage) {
  if (!TypefacesUsable()) return true;
  const uint32_t rights = AttributesOf(font).embeddingRights;
  // This bit refuses every usage, while the preview bit below refuses only editing.
  if (rights & kMayNotEmbed) return false;
  return !((rights & kEmbedForPreviewOnly) && usage == kUsageEditing);
}

bool IsLegallyEmbeddedForEdit(CosObj font) {
  const ContentFont content = HostContentBuilder_FontFromObject(font);
  if (!content) return false;
  const SysFont system = HostTypefaces_FindForContentFont(content, 7);
  // Stricter than LegalToEmbedThisSysFont: a single rights bit of any kind makes the answer false.
  // The attributes are read before the content font is released.
  const bool legal = system && AttributesOf(system).embeddingRights == 0;
  HostContentInspector_Release(content);
  return legal;
}

bool SysFontIsSymbolic(SysFont font) { return (AttributesOf(font).flags & kFontFlagSymbolic) != 0; }

bool FontIsSymbolic(QSAtom name) {
  if (!TypefacesUsable()) return false;
  const QSAtom abbreviation = FontGetAbbrevName(name);
  // Store names are settled here, before the host is asked to match a system font to them.
  if (isBase14(abbreviation) || isBaseCID(abbreviation)) return false;
  SysFontAttrRec wanted;
  wanted.name = name;
  const SysFont font = HostTypefaces_FindByAttributes(&wanted, 1);
  return font && SysFontIsSymbolic(font);
}

void GetSysFontDisplayName(SysFont font, CQSText& text) {
  // Emptied first, so a font without platform data leaves an empty text and not the caller's old
  // one.
  text.makeEmpty();
  if (const SysFontPlatformData data = HostTypefaces_AcquirePlatformData(font)) {
    HostAuxiliary_GetSysFontDisplayName(data, text.ensure());
    HostTypefaces_ReleasePlatformData(data);
  }
}

FontStyleClass GetSysFontStyleClass(SysFont font) {
  const auto style = static_cast<int8_t>(HostAuxiliary_GetSysFontStyleClass(font));
  // Only 1 to 3 are taken over; anything else, such as 0 or 7, becomes kRegular, because the
  // result is used as an index into the name patterns.
  return style >= 1 && style <= 3 ? FontStyleClass(style) : FontStyleClass::kRegular;
}

void GetSysFontStyledName(SysFont font, CQSText& out) {
  // Indexed by the numeric value of FontStyleClass, so the order must follow that type.
  static constexpr StrIDS kPatterns[] = {IDS_FONTNAME_NORMAL, IDS_FONTNAME_BOLD,
                                         IDS_FONTNAME_ITALIC, IDS_FONTNAME_BOLDITALIC};
  CQSText name;
  GetSysFontDisplayName(font, name);
  CQSText pattern;
  pattern.set(kPatterns[static_cast<int>(GetSysFontStyleClass(font))]);
  if (pattern.isEmpty() || name.isEmpty()) return;
  pattern.replace("%s", name);
  out = pattern;
}

void UINameCQSTextFromHostTypefaces(SysFont font, CQSText& text, bool plain) {
  // The data is acquired only to learn whether there is any. Without it the text stays unchanged,
  // whereas GetSysFontDisplayName would empty it.
  const SysFontPlatformData data = HostTypefaces_AcquirePlatformData(font);
  if (!data) return;
  HostTypefaces_ReleasePlatformData(data);
  plain ? GetSysFontDisplayName(font, text) : GetSysFontStyledName(font, text);
}

QSAtom EnsurePSNameForFont(QSAtom name) {
  const SysFont font = FindSysFont(name, FontMatch::kName);
  return font ? AttributesOf(font).psName : name;
}

QSAtom EnsureHostTypefacesNameForFont(QSAtom psName) {
  const SysFont font = FindSysFont(psName, FontMatch::kPostScriptName);
  return font ? AttributesOf(font).name : psName;
}

bool FontEnumSysFonts(FontEnumProc visit, void* clientData) {
  // The same answer as an enumeration that ran to its end, so CanAuthorWithFont takes it as "not
  // found".
  if (!TypefacesUsable()) return true;
  EnumRecord record{visit, clientData};
  HostTypefaces_EnumFonts(EnumSysFontsProc, &record);
  return record.last;
}

bool CanAuthorWithFont(QSAtom name) {
  const QSAtom abbreviation = FontGetAbbrevName(name);
  if (isBase14(abbreviation) || isBaseCID(abbreviation)) return true;
  // For a name outside the store the abbreviation is the name itself, so this compares the system
  // fonts with what the caller passed.
  QSAtom wanted = abbreviation;
  return !FontEnumSysFonts(MatchFontNameProc, &wanted);
}

QSAtom LanguageAtomFromScript(int32_t script) {
  if (script < 0 || script >= static_cast<int32_t>(kScriptLanguages.size())) return kNullAtom;
  const char* language = kScriptLanguages[static_cast<size_t>(script)];
  return language ? HostKernel_AtomFromString(language) : kNullAtom;
}

CQSPathName GetResourceFolderPath() {
  CQSPathName root;
  if (root.initSpecialFolder(QVSpecialCategory::kApplication, QVSpecialFolder::kRoot, false) !=
      kNoError) {
    return {};
  }
  // The parent is taken first because Resource lies beside the root folder, not inside it.
  CQSPathName resource = root.getParent();
  resource.appendFolder("Resource");
  return resource;
}

bool AllFontFilesPresent(const CQSPathName& folderA, const CQSPathName& folderB,
                         const char* const* names) {
  for (; **names; ++names) {
    // The names may be split between the folders, one found in A and the next in B. An empty list
    // counts as present here, but as absent in AnyFontFilePresent.
    if (!Exists(folderA, *names) && !Exists(folderB, *names)) return false;
  }
  return true;
}

bool AnyFontFilePresent(const CQSPathName& folder, const char* const* names) {
  for (; **names; ++names) {
    if (Exists(folder, *names)) return true;
  }
  return false;
}

std::string GetPlatformFamilyName(SysFont font) {
  CQSText family;
  // The display name serves as the family name; it is empty when the font has no platform data.
  GetSysFontDisplayName(font, family);
  return family.Utf8();
}
