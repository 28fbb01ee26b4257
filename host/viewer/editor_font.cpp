// The script editor's font: a family that has characters of one width, and a size in points.
#include "viewer/editor_font.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <set>

#include "core/error.h"
#include "core/preferences.h"
#include "core/text.h"
#include "tezra/host/data.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// Keeps the font as two preferences, a string and a number, and falls back to a default for either
// one that cannot be read. HostShell_SetEditorFont checks both values before it stores them.
// Family and Size look the preferences up at each call, so a change shows the next time the font
// is asked for. The installed families are listed only when the caller passes a procedure to visit
// them.
constexpr char kSection[] = "Editor";
constexpr char kNameKey[] = "FontName";
constexpr char kSizeKey[] = "FontSize";
// Fontconfig's name for whichever family of one width the system prefers.
constexpr char kDefaultFamily[] = "Monospace";
constexpr double kDefaultSize = 10;
constexpr double kSmallestSize = 4;
constexpr double kLargestSize = 144;

std::string Family() {
  // get_if gives null for a null pointer and for a value of another type, so both lead to the
  // default, as an empty name does.
  const auto* name = std::get_if<std::string>(FindPreference(kSection, kNameKey));
  return name && !name->empty() ? *name : kDefaultFamily;
}

double Size() {
  const auto* size = std::get_if<double>(FindPreference(kSection, kSizeKey));
  return size ? *size : kDefaultSize;
}

// The default first, then the installed families of one width, in order of their names.
std::set<std::string> Families() {
  std::set<std::string> families;
  FcPattern* pattern = FcPatternBuild(nullptr, FC_SPACING, FcTypeInteger, FC_MONO, nullptr);
  FcObjectSet* keys = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, keys);
  for (int index = 0; set && index < set->nfont; ++index) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[index], FC_FAMILY, 0, &family) == FcResultMatch) {
      // The string belongs to the font set, so it is copied before the set is destroyed. Styles of
      // one family that are listed apart fall together in the std::set.
      families.insert(reinterpret_cast<const char*>(family));
    }
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(keys);
  FcPatternDestroy(pattern);
  return families;
}

}  // namespace

std::string EditorFontDescription() {
  char size[G_ASCII_DTOSTR_BUF_SIZE];
  // The g_ascii form writes a decimal point whatever the locale is, and %g drops trailing zeros:
  // 10 gives "Monospace 10" and 10.5 gives "Monospace 10.5".
  return Family() + ' ' + g_ascii_formatd(size, sizeof size, "%g", Size());
}

void HostShell_GetEditorFont(QSText name, double* size, QVFontNameProc visit, void* clientData) {
  if (name) SetUnits(name, FromUtf8(Family()));
  if (size) *size = Size();
  if (!visit) return;
  std::set<std::string> families = Families();
  // The default is visited by itself before the others, so it is taken out here lest it be visited
  // twice.
  families.erase(kDefaultFamily);
  const auto give = [&](const std::string& family) {
    const Owned<QSText, HostData_DestroyText> text(NewText(FromUtf8(family)));
    visit(text.get(), clientData);
  };
  give(kDefaultFamily);
  for (const std::string& family : families) give(family);
}

void HostShell_SetEditorFont(QSConstText name, double size) {
  const std::string family = Utf8Of(name);
  Require(!family.empty(), "A font needs a family.");
  Require(size >= kSmallestSize && size <= kLargestSize, "The font size is out of range.");
  SetPreference(kSection, kNameKey, family);
  SetPreference(kSection, kSizeKey, size);
}

}  // namespace host
