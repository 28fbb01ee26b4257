// Content fonts: system fonts written out as PDF font dictionaries, simple ones with a one-byte
// encoding and composite ones over Identity-H, with or without their font program.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H
#include FT_GLYPH_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/atomic_file.h"
#include "core/error.h"
#include "fonts/system_fonts.h"
#include "fonts/to_unicode.h"
#include "pdf/content_object.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/host/typefaces.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// A font or an encoding.
struct FontObject final : _t_ContentObject {
  // The encoding's release gives back the reference that NewFont took. The catch keeps an
  // exception from leaving the destructor, which would end the process.
  ~FontObject() override {
    HostContentInspector_Release(encoding);
    try {
      if (scratch) HostObjects_CloseDocument(scratch);
    } catch (...) {  // Nothing is lost with a scratch document.
    }
  }

  // An encoding: a table of Unicode values, or a CMap.
  QSAtom baseEncoding = kNullAtom;
  // Set for an encoding made from a table, and indexed by the one-byte code. SimpleFont writes
  // Encoding and ToUnicode only when it finds one.
  std::optional<std::array<char16_t, 256>> table;
  // Empty except in an encoding made by name, where it can only be Identity-H, since any other
  // name raises.
  std::string cmap;
  // A font.
  SysFont font = nullptr;
  // A counted reference, null for a font that uses its own codes.
  FontObject* encoding = nullptr;
  uint32_t flags = 0;
  // Empty until CompleteFont builds it, or filled from the start by FontFromObject. Once it is
  // set, CompleteFont does nothing more.
  std::optional<CosObj> dictionary;
  // Where a font keeps its dictionary until a document takes a copy; closed with the font.
  CosDoc scratch = nullptr;
};

FontObject* AsFont(ContentObject object) { return &ContentAs<FontObject>(object); }
// Null stands for a font without an encoding and passes through as null.
FontObject* AsEncoding(ContentEncoding encoding) {
  return encoding ? &ContentAs<FontObject>(encoding) : nullptr;
}

constexpr char kIdentityCMap[] = "Identity-H";
// The registry and ordering of a font whose CIDs are its glyphs.
constexpr char kCollectionRegistry[] = "Adobe";
constexpr char kIdentityOrdering[] = "Identity";
// What a CMap that the builder does not have raises.
constexpr QSErrorCode kErrorNoCMapSupport = MakeErrorCode(ErrorSystem::kDocument, 85);
// Codes 32 to 255 give 224 entries. FirstChar, LastChar and the loop that fills Widths must all
// use these two bounds, as a reader finds a width at the code less FirstChar.
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;

using Face = Owned<FT_Face, FT_Done_Face>;

Face OpenOwnedFace(SysFont font) { return Face(OpenFace(font)); }

// The document that the font being written keeps its objects in.
CosDoc s_scratch = nullptr;

// CompleteFont must set the document before any of the builders below runs, as they make their
// containers, strings and streams in it.
CosDoc Scratch() { return s_scratch; }

QSAtom Atom(const char* text) { return HostKernel_AtomFromString(text); }
CosObj Name(const char* text) { return HostObjects_NewName(nullptr, kDirect, Atom(text)); }
CosObj Integer(int32_t value) { return HostObjects_NewInteger(nullptr, kDirect, value); }
void Put(CosObj dictionary, const char* key, CosObj value) {
  HostObjects_DictPut(dictionary, Atom(key), value);
}
// Putting at the index equal to the length adds an element after the last one.
void Append(CosObj array, CosObj value) {
  HostObjects_ArrayPut(array, HostObjects_ArrayLength(array), value);
}
CosObj String(std::string_view bytes) {
  return HostObjects_NewString(Scratch(), kDirect, bytes.data(), bytes.size());
}

// Turns font units into the thousandths of an em that PDF measures in, dropping the fraction: with
// 2048 units to the em, 1434 gives 700 and -492 gives -240. A face that states no em size gives 0
// rather than a division by zero.
int32_t Scaled(FT_Face face, FT_Pos value) {
  return face->units_per_EM ? static_cast<int32_t>(value * 1000 / face->units_per_EM) : 0;
}

// The flag against embedding wins over both flags that ask for it.
bool Embeds(uint32_t flags) {
  return (flags & (kContentFontEmbed | kContentFontEmbedAsCid)) && !(flags & kContentFontNoEmbed);
}

// The source stream is closed on both paths, so an exception from making the object does not leak
// it.
CosObj Stream(std::string_view bytes, CosObj attributes) {
  const QSStm source = HostUtility_OpenMemoryStream(bytes.data(), bytes.size());
  CosObj stream;
  try {
    stream = HostObjects_NewStream(Scratch(), source, CosStreamForm::kDecoded, attributes);
  } catch (...) {
    HostUtility_CloseStream(source);
    throw;
  }
  HostUtility_CloseStream(source);
  return stream;
}

CosObj Compressed() {
  const CosObj attributes = HostObjects_NewDict(Scratch(), kDirect);
  Put(attributes, "Filter", Name("FlateDecode"));
  return attributes;
}

// A TrueType program whole; of an OpenType font with PostScript outlines, its CFF table.
void Embed(CosObj descriptor, FT_Face face, SysFont font, const SysFontAttrRec& attributes) {
  // Every other kind of font has the type Type1 here, so the format is what tells them apart
  // further down.
  if (attributes.type == Atom("TrueType")) {
    const std::string program = ReadWholeFile(font->file);
    if (program.empty()) Raise(kErrorLibrary, "Cannot read the font program.");
    const CosObj attributesOfFile = Compressed();
    // PDF wants the length of the program before compression here.
    Put(attributesOfFile, "Length1", Integer(static_cast<int32_t>(program.size())));
    Put(descriptor, "FontFile2", Stream(program, attributesOfFile));
    return;
  }
  // A CFF whose glyphs are CIDs serves composite fonts only, which are made from TrueType alone.
  FT_Bool cidKeyed = false;
  FT_Get_CID_Is_Internally_CID_Keyed(face, &cidKeyed);
  FT_ULong length = 0;
  // With a null buffer, FreeType loads nothing and only reports the table's length. The tests run
  // in this order, so the table is asked for only in a CFF font that is not CID-keyed.
  if (attributes.format != SysFontFormat::kOpenTypeCff || cidKeyed ||
      FT_Load_Sfnt_Table(face, TTAG_CFF, 0, nullptr, &length) != 0 || length == 0) {
    Raise(kErrorNotImplemented, "Only TrueType and CFF programs can be embedded.");
  }
  std::string program(length, '\0');
  // The second call fills the buffer, which the first call's length has sized.
  if (FT_Load_Sfnt_Table(face, TTAG_CFF, 0, reinterpret_cast<FT_Byte*>(program.data()), &length)) {
    Raise(kErrorLibrary, "Cannot read the font program.");
  }
  const CosObj attributesOfFile = Compressed();
  // FontFile3 holds several kinds of program, and the subtype tells a reader that this one is a
  // bare CFF.
  Put(attributesOfFile, "Subtype", Name("Type1C"));
  Put(descriptor, "FontFile3", Stream(program, attributesOfFile));
}

CosObj Descriptor(FT_Face face, SysFont font, const SysFontAttrRec& attributes, bool embed) {
  const CosObj descriptor = HostObjects_NewDict(Scratch(), kDirect);
  Put(descriptor, "Type", Name("FontDescriptor"));
  Put(descriptor, "FontName", HostObjects_NewName(nullptr, kDirect, attributes.psName));
  Put(descriptor, "Flags", Integer(static_cast<int32_t>(attributes.flags)));
  const CosObj box = HostObjects_NewArray(Scratch(), kDirect);
  // PDF rectangles run left, bottom, right, top.
  for (const FT_Pos side : {face->bbox.xMin, face->bbox.yMin, face->bbox.xMax, face->bbox.yMax}) {
    Append(box, Integer(Scaled(face, side)));
  }
  Put(descriptor, "FontBBox", box);
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  // The angle is a 16.16 fixed-point number, and the shift keeps whole degrees, rounding down:
  // -12.5 becomes -13. A font without the table counts as upright.
  Put(descriptor, "ItalicAngle", Integer(post ? static_cast<int32_t>(post->italicAngle >> 16) : 0));
  Put(descriptor, "Ascent", Integer(Scaled(face, face->ascender)));
  Put(descriptor, "Descent", Integer(Scaled(face, face->descender)));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // The OS/2 table has a capital height only from version 2 on; the ascender stands in for it
  // otherwise.
  const FT_Pos capHeight = os2 && os2->version >= 2 ? os2->sCapHeight : face->ascender;
  Put(descriptor, "CapHeight", Integer(Scaled(face, capHeight)));
  // A common estimate from the weight, for want of a measured stem.
  Put(descriptor, "StemV", Integer(os2 ? 50 + os2->usWeightClass / 10 : 80));
  if (embed) Embed(descriptor, face, font, attributes);
  return descriptor;
}

// A one-byte font: the codes of the encoding's table, or of the font's own.
CosObj SimpleFont(const FontObject* font) {
  const Face face = OpenOwnedFace(font->font);
  SysFontAttrRec attributes;
  HostTypefaces_GetAttributes(font->font, &attributes);
  // Null when the font has no encoding. Each code below then stands for the character of the same
  // number, and the dictionary gets neither Encoding nor ToUnicode.
  const auto* table = font->encoding && font->encoding->table ? &*font->encoding->table : nullptr;

  // Only the font dictionary itself is indirect; the dictionaries and arrays under it are written
  // in place.
  const CosObj dictionary = HostObjects_NewDict(Scratch(), kIndirect);
  Put(dictionary, "Type", Name("Font"));
  Put(dictionary, "Subtype", Name(attributes.type == Atom("TrueType") ? "TrueType" : "Type1"));
  Put(dictionary, "BaseFont", HostObjects_NewName(nullptr, kDirect, attributes.psName));
  Put(dictionary, "FirstChar", Integer(kFirstCode));
  Put(dictionary, "LastChar", Integer(kLastCode));
  const CosObj widths = HostObjects_NewArray(Scratch(), kDirect);
  const CosObj differences = HostObjects_NewArray(Scratch(), kDirect);
  std::map<uint32_t, char32_t> shown;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const char32_t character = table ? (*table)[code] : static_cast<char32_t>(code);
    const FT_UInt glyph = GlyphOf(face.get(), character);
    // A code without a glyph still gets a width, of 0, because leaving it out would shift the
    // widths of all later codes.
    Append(widths, Integer(glyph ? AdvanceOf(face.get(), glyph) : 0));
    if (table && glyph && character) shown.emplace(code, character);
    char glyphName[64];
    // A code whose glyph has no name is left out of the differences, so the base encoding decides
    // it. If the table gives code 200 the character U+03A9 and the font names that glyph Omega,
    // the array gains 200 and then /Omega.
    if (table && glyph && FT_HAS_GLYPH_NAMES(face.get()) &&
        FT_Get_Glyph_Name(face.get(), glyph, glyphName, sizeof glyphName) == 0) {
      Append(differences, Integer(code));
      Append(differences, Name(glyphName));
    }
  }
  Put(dictionary, "Widths", widths);
  if (table) {
    const CosObj encoding = HostObjects_NewDict(Scratch(), kDirect);
    Put(encoding, "Type", Name("Encoding"));
    // Without a base encoding the key is left out, and the differences then apply to the font's
    // built-in encoding or the standard one, as PDF lays down.
    if (font->encoding->baseEncoding != kNullAtom) {
      Put(encoding, "BaseEncoding",
          HostObjects_NewName(nullptr, kDirect, font->encoding->baseEncoding));
    }
    Put(encoding, "Differences", differences);
    Put(dictionary, "Encoding", encoding);
    // Glyph names cannot always tell: "Omega" is also the sign of the ohm.
    Put(dictionary, "ToUnicode", Stream(ToUnicodeCMap(1, shown), Compressed()));
  }
  Put(dictionary, "FontDescriptor",
      Descriptor(face.get(), font->font, attributes, Embeds(font->flags)));
  return dictionary;
}

// Maps each glyph to the first character that the font gives it.
std::string GlyphsToUnicode(FT_Face face) {
  std::map<uint32_t, char32_t> characters;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  FT_UInt glyph = 0;
  // The walk goes up through the character codes and ends when FreeType reports glyph 0. As
  // emplace keeps the earlier entry, a glyph shared by U+0020 and U+00A0 maps to U+0020.
  for (FT_ULong character = FT_Get_First_Char(face, &glyph); glyph;
       character = FT_Get_Next_Char(face, character, &glyph)) {
    characters.emplace(glyph, static_cast<char32_t>(character));
  }
  // Identity-H codes are two bytes long, where SimpleFont passes 1.
  return ToUnicodeCMap(2, characters);
}

// A composite font whose CIDs are its glyphs.
CosObj IdentityFont(const FontObject* font) {
  // The outer dictionary carries the encoding, and its single descendant carries the metrics and
  // the program. Identity-H makes a two-byte code the CID and CIDToGIDMap makes the CID the glyph
  // number, so text in this font is written as glyph numbers.
  const Face face = OpenOwnedFace(font->font);
  SysFontAttrRec attributes;
  HostTypefaces_GetAttributes(font->font, &attributes);

  const CosObj dictionary = HostObjects_NewDict(Scratch(), kIndirect);
  Put(dictionary, "Type", Name("Font"));
  Put(dictionary, "Subtype", Name("Type0"));
  Put(dictionary, "BaseFont", HostObjects_NewName(nullptr, kDirect, attributes.psName));
  Put(dictionary, "Encoding", Name(kIdentityCMap));

  const CosObj descendant = HostObjects_NewDict(Scratch(), kDirect);
  Put(descendant, "Type", Name("Font"));
  Put(descendant, "Subtype", Name("CIDFontType2"));
  Put(descendant, "BaseFont", HostObjects_NewName(nullptr, kDirect, attributes.psName));
  const CosObj systemInfo = HostObjects_NewDict(Scratch(), kDirect);
  Put(systemInfo, "Registry", String(kCollectionRegistry));
  Put(systemInfo, "Ordering", String(kIdentityOrdering));
  Put(systemInfo, "Supplement", Integer(0));
  Put(descendant, "CIDSystemInfo", systemInfo);
  Put(descendant, "FontDescriptor",
      Descriptor(face.get(), font->font, attributes, Embeds(font->flags)));
  // Applies only to CIDs that W does not cover, which here are those past the font's last glyph.
  Put(descendant, "DW", Integer(1000));
  const CosObj widths = HostObjects_NewArray(Scratch(), kDirect);
  const CosObj each = HostObjects_NewArray(Scratch(), kDirect);
  for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
    Append(each, Integer(AdvanceOf(face.get(), static_cast<FT_UInt>(glyph))));
  }
  // W takes a first CID and then an array of widths for the CIDs that follow from it. Advances of
  // 600, 250 and 500 are written as [0 [600 250 500]], which gives CID 2 the width 500.
  Append(widths, Integer(0));
  Append(widths, each);
  Put(descendant, "W", widths);
  Put(descendant, "CIDToGIDMap", Name("Identity"));
  const CosObj descendants = HostObjects_NewArray(Scratch(), kDirect);
  Append(descendants, descendant);
  Put(dictionary, "DescendantFonts", descendants);
  Put(dictionary, "ToUnicode", Stream(GlyphsToUnicode(face.get()), Compressed()));
  return dictionary;
}

// False for null and for an encoding made from a table, whose name is empty.
bool IsIdentity(const FontObject* encoding) { return encoding && encoding->cmap == kIdentityCMap; }

// The font takes its own reference to the encoding, so the caller's reference stays the caller's
// to release. The check comes first so that a null font raises before the count changes.
FontObject* NewFont(SysFont font, ContentEncoding handle, uint32_t flags) {
  Require(font != nullptr);
  FontObject* encoding = AsEncoding(handle);
  if (encoding) ++encoding->references;
  auto* made = new FontObject;
  made->font = font;
  made->encoding = encoding;
  made->flags = flags;
  return made;
}

}  // namespace

// Reads exactly 256 values, which the caller must supply, and copies them, so the caller's array
// need not outlive the call.
ContentEncoding HostContentBuilder_NewEncoding(QSAtom baseEncoding, const char16_t* table) {
  Require(table != nullptr);
  auto* encoding = new FontObject;
  encoding->baseEncoding = baseEncoding;
  encoding->table.emplace();
  std::copy(table, table + 256, encoding->table->begin());
  return encoding;
}

// Raises for an unknown name before anything is allocated.
ContentEncoding HostContentBuilder_NewCMapEncoding(QSAtom name) {
  const std::string cmap = HostKernel_AtomToString(name);
  if (cmap != kIdentityCMap) Raise(kErrorNoCMapSupport, "There is no CMap " + cmap + ".");
  auto* encoding = new FontObject;
  encoding->cmap = cmap;
  return encoding;
}

// Gives -1 where no flags will do: Identity-H with a font that is not TrueType, since IdentityFont
// writes a TrueType descendant. Without Identity-H the font is not even looked at.
int32_t HostContentBuilder_GetCreateFlags(SysFont font, ContentEncoding encoding) {
  if (!IsIdentity(AsEncoding(encoding))) return kContentFontNoEmbed;
  SysFontAttrRec attributes;
  HostTypefaces_GetAttributes(font, &attributes);
  return attributes.type == Atom("TrueType") ? int32_t{kContentFontNoEmbed} : -1;
}

ContentFont HostContentBuilder_FontFromSysFont(SysFont font, uint32_t flags) {
  return NewFont(font, nullptr, flags);
}

ContentFont HostContentBuilder_FontFromSysFontEx(SysFont font, uint32_t flags, uint32_t) {
  return NewFont(font, nullptr, flags);
}

ContentFont HostContentBuilder_FontFromSysFontWithEncoding(SysFont font, ContentEncoding encoding,
                                                           QSAtom, uint32_t flags) {
  return NewFont(font, encoding, flags);
}

ContentFont HostContentBuilder_FontFromSysFontWithEncodingEx(SysFont font, ContentEncoding encoding,
                                                             QSAtom, uint32_t flags, uint32_t) {
  return NewFont(font, encoding, flags);
}

// May be called again at no cost. If building raises, the dictionary stays empty and a later call
// tries again in the same scratch document. An encoding passed as the font is refused, as it has
// no system font.
void HostContentBuilder_CompleteFont(ContentFont handle, uint32_t) {
  FontObject* font = AsFont(handle);
  Require(font->font != nullptr);
  if (font->dictionary) return;
  if (!font->scratch) font->scratch = HostObjects_NewDocument();
  // Must come before the builders, which reach the document only through this variable.
  s_scratch = font->scratch;
  font->dictionary = IsIdentity(font->encoding) ? IdentityFont(font) : SimpleFont(font);
}

// Gives null when BaseFont is not a name or no installed font has exactly that PostScript name.
// ABCDEF+Arial is looked up as Arial.
ContentFont HostContentBuilder_FontFromObject(CosObj font) {
  const CosObj baseFont = HostObjects_DictGet(font, Atom("BaseFont"));
  if (HostObjects_GetType(baseFont) != CosType::kName) return nullptr;
  std::string name = HostKernel_AtomToString(HostObjects_GetNameValue(baseFont));
  // A subset's name starts with six capitals and a plus.
  if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
  SysFont found = nullptr;
  std::pair<std::string*, SysFont*> search(&name, &found);
  // The callback captures nothing, so that it converts to a plain function pointer; the name
  // sought and the result travel through the data pointer. Returning true goes on to the next font
  // and false ends the search.
  HostTypefaces_EnumFonts(
      [](SysFont candidate, void* data) {
        auto& [wanted, result] = *static_cast<std::pair<std::string*, SysFont*>*>(data);
        SysFontAttrRec attributes;
        HostTypefaces_GetAttributes(candidate, &attributes);
        if (HostKernel_AtomToString(attributes.psName) != *wanted) return true;
        *result = candidate;
        return false;
      },
      &search);
  if (!found) return nullptr;
  FontObject* made = NewFont(found, nullptr, kContentFontNoEmbed);
  // With the document's own object as the dictionary, CompleteFont returns early and GetFontObject
  // hands this object back, so no scratch document is made.
  made->dictionary = font;
  return made;
}

SysFont HostTypefaces_FindForContentFont(ContentFont font, uint32_t) { return AsFont(font)->font; }

void HostAuxiliary_GetContentFontStyle(ContentFont font, FontStyleRec* style, uint32_t) {
  HostAuxiliary_GetSysFontStyle(AsFont(font)->font, style);
}

// Completing first ensures that there is a dictionary to read. One built here lives in the font's
// scratch document, so it must be copied before the font goes.
CosObj HostContentInspector_GetFontObject(ContentFont font) {
  HostContentBuilder_CompleteFont(font, 0);
  return *AsFont(font)->dictionary;
}

}  // namespace host
