// The installed fonts: found with fontconfig, read with FreeType.
#include "fonts/system_fonts.h"

#include <fontconfig/fontconfig.h>
#include FT_CID_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/data.h"
#include "tezra/host/kernel.h"
#include "tezra/owned.h"

namespace host {
namespace {

constexpr const char* kListedFormats[] = {"TrueType", "CFF", "Type 1"};

std::string StringOf(FcPattern* pattern, const char* key) {
  FcChar8* value = nullptr;
  return FcPatternGetString(pattern, key, 0, &value) == FcResultMatch
             ? reinterpret_cast<const char*>(value)
             : "";
}

std::vector<std::string> StringsOf(FcPattern* pattern, const char* key) {
  std::vector<std::string> values;
  FcChar8* value = nullptr;
  for (int index = 0; FcPatternGetString(pattern, key, index, &value) == FcResultMatch; ++index) {
    values.emplace_back(reinterpret_cast<const char*>(value));
  }
  return values;
}

int IntegerOf(FcPattern* pattern, const char* key, int fallback) {
  int value = fallback;
  FcPatternGetInteger(pattern, key, 0, &value);
  return value;
}

const char* StretchName(int width) {
  if (width <= FC_WIDTH_EXTRACONDENSED) return "ExtraCondensed";
  if (width <= FC_WIDTH_CONDENSED) return "Condensed";
  if (width <= FC_WIDTH_SEMICONDENSED) return "SemiCondensed";
  if (width < FC_WIDTH_SEMIEXPANDED) return "Normal";
  if (width < FC_WIDTH_EXPANDED) return "SemiExpanded";
  if (width < FC_WIDTH_EXTRAEXPANDED) return "Expanded";
  return "ExtraExpanded";
}

// The PostScript name of each face of each file. Asked apart from the rest of the list, whose
// order a further key would change.
std::map<std::pair<std::string, int>, std::string> PostScriptNames() {
  std::map<std::pair<std::string, int>, std::string> names;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* keys = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, keys);
  for (int index = 0; set && index < set->nfont; ++index) {
    FcPattern* found = set->fonts[index];
    names[{StringOf(found, FC_FILE), IntegerOf(found, FC_INDEX, 0)}] =
        StringOf(found, FC_POSTSCRIPT_NAME);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(keys);
  FcPatternDestroy(pattern);
  return names;
}

// Listed once, in fontconfig's order of files and faces.
std::vector<std::unique_ptr<_t_SysFont>> ListFonts() {
  std::vector<std::unique_ptr<_t_SysFont>> fonts;
  std::map<std::pair<std::string, int>, std::string> postScriptNames = PostScriptNames();
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* keys = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, FC_FAMILY, FC_FONTFORMAT,
                                       FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SCALABLE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, keys);
  for (int index = 0; set && index < set->nfont; ++index) {
    FcPattern* found = set->fonts[index];
    FcBool scalable = FcFalse;
    FcPatternGetBool(found, FC_SCALABLE, 0, &scalable);
    const std::string format = StringOf(found, FC_FONTFORMAT);
    if (!scalable || std::ranges::find(kListedFormats, format) == std::end(kListedFormats)) {
      continue;
    }
    auto font = std::make_unique<_t_SysFont>();
    font->file = StringOf(found, FC_FILE);
    font->index = IntegerOf(found, FC_INDEX, 0);
    font->family = StringOf(found, FC_FAMILY);
    font->name = StringOf(found, FC_FULLNAME);
    if (font->name.empty() || font->family.empty()) continue;
    font->fullNames = StringsOf(found, FC_FULLNAME);
    font->families = StringsOf(found, FC_FAMILY);
    font->postScriptName = postScriptNames[{font->file, font->index}];
    const int fcWeight = IntegerOf(found, FC_WEIGHT, FC_WEIGHT_REGULAR);
    const bool bold = fcWeight >= FC_WEIGHT_BOLD;
    const bool italic = IntegerOf(found, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    font->styleClass = static_cast<FontStyleClass>((bold ? 1 : 0) + (italic ? 2 : 0));
    font->weight = static_cast<uint32_t>(FcWeightToOpenType(fcWeight));
    font->stretch = StretchName(IntegerOf(found, FC_WIDTH, FC_WIDTH_NORMAL));
    fonts.push_back(std::move(font));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(keys);
  FcPatternDestroy(pattern);
  return fonts;
}

const std::vector<std::unique_ptr<_t_SysFont>>& Fonts() {
  static const auto fonts = ListFonts();
  return fonts;
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) Raise(kErrorLibrary, "FreeType cannot start.");
    return made;
  }();
  return library;
}

QSAtom Atom(const std::string& text) { return HostKernel_AtomFromString(text.c_str()); }

// The orderings of the CJK character collections, which the code pages of OS/2 tables name too.
constexpr const char* kCollections[] = {"Japan1", "GB1", "CNS1", "Korea1"};
constexpr std::pair<int, const char*> kCollectionCodePages[] = {
    {17, "Japan1"}, {18, "GB1"}, {19, "Korea1"}, {20, "CNS1"}, {21, "Korea1"}};

// A CJK character collection: the one of a CID-keyed program, or else the first that the font's
// code pages name; empty for none.
std::string CollectionOf(FT_Face face) {
  const char* registry = nullptr;
  const char* ordering = nullptr;
  FT_Int supplement = 0;
  if (FT_Get_CID_Registry_Ordering_Supplement(face, &registry, &ordering, &supplement) == 0 &&
      ordering && std::ranges::find_if(kCollections, [&](const char* known) {
                    return std::string_view(ordering) == known;
                  }) != std::end(kCollections)) {
    return ordering;
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (!os2 || os2->version == 0xFFFF || os2->version < 1) return {};
  for (const auto& [bit, collection] : kCollectionCodePages) {
    if (os2->ulCodePageRange1 & (FT_ULong{1} << bit)) return collection;
  }
  return {};
}

}  // namespace

FT_Face OpenFace(SysFont font) {
  Require(font != nullptr);
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), font->file.c_str(), font->index, &face) != 0) {
    Raise(kErrorLibrary, "Cannot read the font " + font->file + ".");
  }
  return face;
}

namespace {

bool HasCharmap(FT_Face face, FT_Encoding encoding) {
  for (int index = 0; index < face->num_charmaps; ++index) {
    if (face->charmaps[index]->encoding == encoding) return true;
  }
  return false;
}

}  // namespace

// A font of PostScript outlines names its glyphs, and FreeType makes a Unicode map up from the
// names, even of a font of dingbats; what tells such a font is its own encoding: a text font's is
// the standard one or Latin 1. Any other font is a text font when it maps Unicode itself.
bool IsSymbolic(FT_Face face) {
  if (HasCharmap(face, FT_ENCODING_ADOBE_STANDARD) || HasCharmap(face, FT_ENCODING_ADOBE_LATIN_1)) {
    return false;
  }
  if (HasCharmap(face, FT_ENCODING_ADOBE_CUSTOM) || HasCharmap(face, FT_ENCODING_ADOBE_EXPERT)) {
    return true;
  }
  return !HasCharmap(face, FT_ENCODING_UNICODE);
}

namespace {

// The CFF program of an OpenType font, read as a face of its own: FreeType then maps Unicode by
// the glyphs' names, where the font's own map may give a symbol font's Latin codes instead. The
// glyphs keep their numbers. Kept for the life of the process, one for each program.
FT_Face BareProgramOf(FT_Face face) {
  struct Program {
    std::string bytes;
    FT_Face face = nullptr;
  };
  static auto& programs = *new std::map<std::pair<std::string, FT_Long>, Program>;
  const char* name = FT_Get_Postscript_Name(face);
  auto [at, made] = programs.try_emplace({name ? name : "", face->num_glyphs});
  Program& program = at->second;
  if (!made) return program.face;
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face, TTAG_CFF, 0, nullptr, &length) != 0 || length == 0) return nullptr;
  program.bytes.resize(length);
  if (FT_Load_Sfnt_Table(face, TTAG_CFF, 0, reinterpret_cast<FT_Byte*>(program.bytes.data()),
                         &length) != 0 ||
      FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(program.bytes.data()),
                         static_cast<FT_Long>(length), 0, &program.face) != 0) {
    program.face = nullptr;
  }
  return program.face;
}

// The glyph whose name stands for the character; FreeType maps Unicode by the names of a program
// of PostScript outlines.
FT_UInt GlyphNamedFor(FT_Face face, char32_t character) {
  FT_Face named = FT_IS_SFNT(face) ? BareProgramOf(face) : face;
  if (!named || FT_Select_Charmap(named, FT_ENCODING_UNICODE) != 0) return 0;
  return FT_Get_Char_Index(named, character);
}

}  // namespace

// A symbol font shows the characters that its glyphs' names give them, such as Greek letters,
// and else its codes stand for themselves, as those of its own encoding.
FT_UInt GlyphOf(FT_Face face, char32_t character) {
  if (!IsSymbolic(face)) {
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return FT_Get_Char_Index(face, character);
  }
  if (const FT_UInt glyph = GlyphNamedFor(face, character)) return glyph;
  if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
    if (const FT_UInt glyph = FT_Get_Char_Index(face, 0xF000 + character)) return glyph;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_ADOBE_CUSTOM) == 0 ||
      FT_Select_Charmap(face, FT_ENCODING_ADOBE_EXPERT) == 0) {
    return FT_Get_Char_Index(face, character);
  }
  if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  return FT_Get_Char_Index(face, character);
}

int32_t AdvanceOf(FT_Face face, FT_UInt glyph) {
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->units_per_EM == 0) return 0;
  return static_cast<int32_t>(face->glyph->metrics.horiAdvance * 1000 / face->units_per_EM);
}

void HostTypefaces_EnumFonts(SysFontEnumProc visit, void* clientData) {
  Require(visit != nullptr);
  for (const auto& font : Fonts()) {
    if (!visit(font.get(), clientData)) return;
  }
}

QSAtom HostTypefaces_GetName(SysFont font) { return Atom(Deref(font).name); }

void HostTypefaces_GetAttributes(SysFont font, SysFontAttrRec* attributes) {
  Require(attributes && attributes->size == sizeof(SysFontAttrRec));
  const Owned<FT_Face, FT_Done_Face> face(OpenFace(font));
  *attributes = SysFontAttrRec();
  attributes->name = Atom(font->name);
  const std::string format = FT_Get_Font_Format(face.get());
  const bool trueType = format == "TrueType";
  attributes->type = Atom(trueType ? "TrueType" : "Type1");
  attributes->flags = IsSymbolic(face.get()) ? kFontFlagSymbolic : kFontFlagNonsymbolic;
  if (const std::string collection = CollectionOf(face.get()); !collection.empty()) {
    attributes->collection = Atom(collection);
  }
  const char* psName = FT_Get_Postscript_Name(face.get());
  attributes->psName = Atom(psName ? psName : font->name);
  const FT_UShort rights = FT_Get_FSType_Flags(face.get());
  if (rights & FT_FSTYPE_RESTRICTED_LICENSE_EMBEDDING) attributes->embeddingRights |= kMayNotEmbed;
  if (rights & FT_FSTYPE_PREVIEW_AND_PRINT_EMBEDDING) {
    attributes->embeddingRights |= kEmbedForPreviewOnly;
  }
  if (!trueType) {
    attributes->format = format == "CFF" ? SysFontFormat::kOpenTypeCff : SysFontFormat::kType1;
  } else {
    attributes->format =
        font->file.ends_with(".otf") ? SysFontFormat::kOpenTypeTrueType : SysFontFormat::kTrueType;
  }
}

SysFont HostTypefaces_FindByAttributes(const SysFontAttrRec* wanted, uint32_t) {
  Require(wanted != nullptr);
  const std::string name = HostKernel_AtomToString(wanted->name);
  for (const auto& font : Fonts()) {
    if (font->name == name) return font.get();
  }
  return nullptr;
}

SysFontPlatformData HostTypefaces_AcquirePlatformData(SysFont font) {
  return new _t_SysFontPlatformData{&Deref(font)};
}

void HostTypefaces_ReleasePlatformData(SysFontPlatformData data) { delete data; }

FontStyleClass HostAuxiliary_GetSysFontStyleClass(SysFont font) { return Deref(font).styleClass; }

void HostAuxiliary_GetSysFontDisplayName(SysFontPlatformData data, QSText text) {
  HostData_SetTextFromUnicode(text, Deref(data).font->family.c_str(), UnicodeFormat::kUtf8);
}

void HostAuxiliary_GetSysFontStyle(SysFont font, FontStyleRec* style) {
  Require(style && style->size == sizeof(FontStyleRec));
  style->weight = Deref(font).weight;
  style->stretch = Atom(font->stretch);
  style->family = Atom(font->family);
}

}  // namespace host
