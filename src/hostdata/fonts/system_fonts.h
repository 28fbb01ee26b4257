// What the font builder asks of the host's system fonts before it makes anything from one: finding
// one by name, the right to embed it, whether it is symbolic, its names, and whether text can be
// written in a named font.
#pragma once

#include <cstdint>

#include "foundation/path_name.h"
#include "foundation/text.h"
#include "tezra/host/typefaces.h"

// The usage that the builder asks embedding rights for.
inline constexpr int32_t kUsageEditing = 1;

// How FindSysFont compares names.
enum class FontMatch : uint16_t { kName = 0, kPostScriptName = 1 };

bool TypefacesUsable();

// The first system font whose name (or PostScript name) is `name`, and of that type unless the
// type is kNullAtom; null when there is none.
SysFont FindSysFont(QSAtom name, FontMatch match, QSAtom type = kNullAtom);
SysFontAttrRec AttributesOf(SysFont font);

// A font of that name, one that may be embedded for the usage if there is one.
SysFont HostTypefacesByNameForUsage(QSAtom name, int32_t usage);
bool LegalToEmbedThisSysFont(SysFont font, int32_t usage);
// Whether the system font behind a font dictionary may be embedded for every use.
bool IsLegallyEmbeddedForEdit(CosObj font);
bool SysFontIsSymbolic(SysFont font);
// False for the store's fonts, and for names that no system font has.
bool FontIsSymbolic(QSAtom name);

void GetSysFontDisplayName(SysFont font, CQSText& text);
FontStyleClass GetSysFontStyleClass(SysFont font);
// The display name in the pattern of the style class, such as "DejaVu Sans Bold". Unchanged when
// either is empty.
void GetSysFontStyledName(SysFont font, CQSText& out);
void UINameCQSTextFromHostTypefaces(SysFont font, CQSText& text, bool plain);

// The argument itself when no system font has it.
QSAtom EnsurePSNameForFont(QSAtom name);
QSAtom EnsureHostTypefacesNameForFont(QSAtom psName);

// Calls the procedure with the name and styled name of each system font that has one, until it
// answers false. Answers its last answer, or true.
using FontEnumProc = bool (*)(QSAtom name, QSConstText styledName, void* clientData);
bool FontEnumSysFonts(FontEnumProc visit, void* clientData);
bool CanAuthorWithFont(QSAtom name);

// The language of a host script, such as "ja", or kNullAtom.
QSAtom LanguageAtomFromScript(int32_t script);

// The folder "Resource" beside the application's root; empty when there is no root.
CQSPathName GetResourceFolderPath();
// The lists end with an empty string. Each name must be in one of the folders; B may be empty.
bool AllFontFilesPresent(const CQSPathName& folderA, const CQSPathName& folderB,
                         const char* const* names);
bool AnyFontFilePresent(const CQSPathName& folder, const char* const* names);
// The family of the font, as the platform reports it.
std::string GetPlatformFamilyName(SysFont font);
