// Makes and grows the fonts of text stamps.
//
// The font program is embedded once per document and face: a stamp whose characters the font lacks
// gives them free codes of the same font, whose widths, encoding and map to Unicode grow, and only
// a font without free codes makes another, which shares the program. A face for Chinese, Japanese
// or Korean is one composite font of all its glyphs, which no stamp outgrows.
#include "pdf/stamp_fonts.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/atom.h"
#include "core/error.h"
#include "core/text.h"
#include "fonts/font_subsets.h"
#include "fonts/system_fonts.h"
#include "fonts/to_unicode.h"
#include "pdf/fonts.h"
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// The first code of a font's Widths.
constexpr int kFirstTextCode = 32;
// Thousandths of the size, for a blank that the font does not draw.
constexpr int kBlankWidth = 250;

[[noreturn]] void CannotShow(SysFont font, char32_t character) {
  std::u16string shown;
  AppendCharacter(shown, character);
  Raise(kErrorBadParameter,
        "The font " + font->name + " cannot show the character \"" + ToUtf8(shown) + "\".");
}

// The codes with the characters added: those of WinAnsiEncoding keep their codes where they are
// free, so that they show in a font without names for its glyphs too, and the others take the
// codes left. Nothing when too few are left.
std::optional<std::map<char32_t, uint8_t>> Grown(std::map<char32_t, uint8_t> codes,
                                                 const std::set<char32_t>& characters,
                                                 SysFont font) {
  std::bitset<256> used;
  for (const auto& [character, code] : codes) used.set(code);
  std::vector<char32_t> others;
  for (const char32_t character : characters) {
    if (codes.contains(character)) continue;
    const auto code = WinAnsiCode(character);
    if (code && !used[*code]) {
      codes.emplace(character, *code);
      used.set(*code);
    } else {
      others.push_back(character);
    }
  }
  int next = kFirstTextCode;
  for (const char32_t character : others) {
    // The encoding's table holds characters of 16 bits.
    if (character > 0xFFFF) CannotShow(font, character);
    while (next < 256 && used[next]) ++next;
    if (next == 256) return std::nullopt;
    used.set(next);
    codes.emplace(character, static_cast<uint8_t>(next));
  }
  return codes;
}

using OwnedContent = Owned<ContentObject, HostContentInspector_Release>;

// A font as the font builder writes it, in a document of its own until it is copied.
class BuiltFont {
 public:
  BuiltFont(SysFont font, const std::map<char32_t, uint8_t>& codes, bool embed) {
    std::array<char16_t, 256> table{};
    for (const auto& [character, code] : codes) table[code] = static_cast<char16_t>(character);
    encoding_.reset(HostContentBuilder_NewEncoding(AtomOf("WinAnsiEncoding"), table.data()));
    content_.reset(HostContentBuilder_FontFromSysFontWithEncoding(
        font, encoding_.get(), kNullAtom, embed ? kContentFontEmbed : kContentFontNoEmbed));
    HostContentBuilder_CompleteFont(content_.get(), 0);
  }

  CosObj Dictionary() const { return HostContentInspector_GetFontObject(content_.get()); }

 private:
  OwnedContent encoding_;
  OwnedContent content_;
};

// Reads the widths of the built font into the record, giving a blank a width where the font draws
// none, and raises for a character that it cannot show.
void TakeMeasures(StampFont& font, QPDFObjectHandle built) {
  QPDFObjectHandle widths = built.getKey("/Widths");
  for (int code = kFirstTextCode; code < 256 && widths.isArray(); ++code) {
    double width = 0;
    widths.getArrayItem(code - kFirstTextCode).getValueAsNumber(width);
    font.widths[code] = width;
  }
  // A blank is a character of every font, even where the font draws none.
  if (font.codes.contains(U' ') && font.widths[' '] == 0 && widths.isArray()) {
    font.widths[' '] = kBlankWidth;
    widths.setArrayItem(' ' - kFirstTextCode, QPDFObjectHandle::newInteger(kBlankWidth));
  }
  // A character away from its WinAnsiEncoding code needs a name for its glyph, and a font that
  // is not embedded may lack it.
  std::bitset<256> named;
  int32_t code = 0;
  for (QPDFObjectHandle item : ValueAt(built.getKey("/Encoding"), "/Differences").aitems()) {
    if (item.isInteger()) {
      code = item.getIntValueAsInt();
    } else if (item.isName() && code >= 0 && code < 256) {
      named.set(code++);
    }
  }
  for (const auto& [character, code] : font.codes) {
    const bool asWinAnsi = WinAnsiCode(character) == code;
    if (font.widths[code] == 0 || (!asWinAnsi && (!font.embedded || !named[code]))) {
      CannotShow(font.face, character);
    }
  }
}

// The descriptor's key of an embedded font program.
constexpr const char* kProgramKeys[] = {"/FontFile", "/FontFile2", "/FontFile3"};

// A font of the face, which takes the program of an earlier font of the face where there is one,
// so that a document holds each program once.
StampFont NewFont(PDDoc doc, SysFont face, std::map<char32_t, uint8_t> codes,
                  const StampFont* earlier) {
  StampFont made{.face = face, .codes = std::move(codes)};
  SysFontAttrRec attributes;
  HostTypefaces_GetAttributes(face, &attributes);
  std::unique_ptr<BuiltFont> built;
  if (!earlier && !(attributes.embeddingRights & kMayNotEmbed)) {
    const auto error =
        Try([&] { built = std::make_unique<BuiltFont>(face, made.codes, /*embed=*/true); });
    if (error && error->code != kErrorNotImplemented) Raise(error->code, error->message);
  }
  made.embedded = built != nullptr || (earlier && earlier->embedded);
  if (!built) built = std::make_unique<BuiltFont>(face, made.codes, /*embed=*/false);
  TakeMeasures(made, ObjectOf(built->Dictionary()));
  made.dictionary =
      ObjectOf(HostObjects_CopyObject(built->Dictionary(), HostDocument_GetCosDocument(doc)));
  if (earlier && earlier->embedded) {
    QPDFObjectHandle from = QPDFObjectHandle(earlier->dictionary).getKey("/FontDescriptor");
    QPDFObjectHandle to = made.dictionary.getKey("/FontDescriptor");
    for (const char* key : kProgramKeys) {
      if (from.hasKey(key)) to.replaceKey(key, from.getKey(key));
    }
  }
  return made;
}

// The font with more codes: new widths, encoding and map to Unicode, the same program.
void Grow(PDDoc doc, StampFont& font, std::map<char32_t, uint8_t> codes) {
  StampFont grown = font;
  grown.codes = std::move(codes);
  const BuiltFont built(font.face, grown.codes, /*embed=*/false);
  QPDFObjectHandle dictionary = ObjectOf(built.Dictionary());
  TakeMeasures(grown, dictionary);
  for (const char* key : {"/Widths", "/Encoding", "/ToUnicode"}) {
    const CosObj part = HostObjects_DictGet(built.Dictionary(), AtomOf(key + 1));
    grown.dictionary.replaceKey(
        key, ObjectOf(HostObjects_CopyObject(part, HostDocument_GetCosDocument(doc))));
  }
  font = std::move(grown);
}

// The glyphs and widths of the characters that the composite font does not have yet.
void AddGlyphs(StampFont& font, const std::set<char32_t>& characters) {
  const Owned<FT_Face, FT_Done_Face> face(OpenFace(font.face));
  for (const char32_t character : characters) {
    if (font.glyphs.contains(character)) continue;
    const FT_UInt glyph = GlyphOf(face.get(), character);
    if (glyph == 0 || glyph > 0xFFFF) CannotShow(font.face, character);
    font.glyphs.emplace(character, std::pair(static_cast<uint16_t>(glyph),
                                             static_cast<double>(AdvanceOf(face.get(), glyph))));
  }
}

// A composite font over Identity-H, which holds every glyph of the face, its widths and its
// characters. Its codes are the face's own glyphs, so its program must be embedded.
QPDFObjectHandle NewCompositeFont(PDDoc doc, SysFont face) {
  SysFontAttrRec attributes;
  HostTypefaces_GetAttributes(face, &attributes);
  const auto cannotEmbed = [&] {
    Raise(kErrorBadParameter,
          "The font " + face->name + " cannot be embedded, as its glyphs need.");
  };
  if (attributes.embeddingRights & kMayNotEmbed) cannotEmbed();
  const OwnedContent encoding(HostContentBuilder_NewCMapEncoding(AtomOf("Identity-H")));
  // The builder makes composite fonts of TrueType programs alone.
  if (HostContentBuilder_GetCreateFlags(face, encoding.get()) == -1) cannotEmbed();
  const OwnedContent built(HostContentBuilder_FontFromSysFontWithEncoding(
      face, encoding.get(), kNullAtom, kContentFontEmbed));
  const auto error = Try([&] { HostContentBuilder_CompleteFont(built.get(), 0); });
  if (error && error->code == kErrorNotImplemented) cannotEmbed();
  if (error) Raise(error->code, error->message);
  return ObjectOf(HostObjects_CopyObject(HostContentInspector_GetFontObject(built.get()),
                                         HostDocument_GetCosDocument(doc)));
}

bool IsCjk(SysFont face) {
  SysFontAttrRec attributes;
  HostTypefaces_GetAttributes(face, &attributes);
  return attributes.collection != kNullAtom;
}

// The descriptor that holds a font's program.
QPDFObjectHandle DescriptorOf(const StampFont& font) {
  QPDFObjectHandle dictionary = font.dictionary;
  if (font.composite) dictionary = dictionary.getKey("/DescendantFonts").getArrayItem(0);
  return dictionary.getKey("/FontDescriptor");
}

// A subset's name: six capitals of its own, a plus and the font's name.
QPDFObjectHandle SubsetName(SysFont face, const std::set<uint32_t>& glyphs) {
  size_t hash = std::hash<std::string>()(face->file);
  for (const uint32_t glyph : glyphs) hash = hash * 31 + glyph;
  std::string name = "/";
  for (int i = 0; i < 6; ++i, hash /= 26) name += static_cast<char>('A' + hash % 26);
  SysFontAttrRec attributes;
  HostTypefaces_GetAttributes(face, &attributes);
  return QPDFObjectHandle::newName(name + "+" + HostKernel_AtomToString(attributes.psName));
}

// Cuts the face's one program in the document down to the glyphs that its stamps use, and a
// composite font's widths and map to Unicode down to those glyphs. Glyphs keep their numbers, so
// that the codes already written stay valid.
void Subset(PDDoc doc, const std::vector<StampFont>& fonts, SysFont face) {
  std::set<uint32_t> glyphs;
  std::set<char32_t> characters;
  std::map<uint32_t, char32_t> shown;
  QPDFObjectHandle program;
  const Owned<FT_Face, FT_Done_Face> opened(OpenFace(face));
  for (const StampFont& font : fonts) {
    if (font.face != face || !font.embedded) continue;
    if (font.composite) {
      for (const auto& [character, glyph] : font.glyphs) {
        glyphs.insert(glyph.first);
        shown.emplace(glyph.first, character);
      }
    } else {
      for (const auto& [character, code] : font.codes)
        glyphs.insert(GlyphOf(opened.get(), character));
    }
    for (const auto& [character, code] : font.codes) characters.insert(character);
    for (const auto& [character, glyph] : font.glyphs) characters.insert(character);
    QPDFObjectHandle descriptor = DescriptorOf(font);
    for (const char* key : kProgramKeys) {
      if (descriptor.hasKey(key)) program = descriptor.getKey(key);
    }
  }
  if (!program.isStream()) return;
  // The glyphs that each document's program of a face holds, so that a stamp that needs no other
  // leaves the program as it is.
  struct Subsets {
    std::map<SysFont, std::set<uint32_t>> held;
  };
  std::set<uint32_t>& held = CosDocOf(doc).Keep<Subsets>().held[face];
  if (held == glyphs) return;
  const std::string bytes = SubsetProgram(face, glyphs, characters);
  if (bytes.empty()) return;
  ReplaceStreamDataDeflated(program, bytes);
  held = glyphs;
  if (program.getDict().hasKey("/Length1")) {
    program.getDict().replaceKey("/Length1",
                                 QPDFObjectHandle::newInteger(static_cast<int64_t>(bytes.size())));
  }
  const QPDFObjectHandle name = SubsetName(face, glyphs);
  for (const StampFont& font : fonts) {
    if (font.face != face || !font.embedded) continue;
    QPDFObjectHandle dictionary = font.dictionary;
    dictionary.replaceKey("/BaseFont", name);
    DescriptorOf(font).replaceKey("/FontName", name);
    if (!font.composite) continue;
    std::map<uint16_t, double> advances;
    for (const auto& [character, glyph] : font.glyphs) advances.insert(glyph);
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    for (const auto& [glyph, advance] : advances) {
      widths.appendItem(QPDFObjectHandle::newInteger(glyph));
      widths.appendItem(QPDFObjectHandle::newArray(
          std::vector{QPDFObjectHandle::newInteger(std::lround(advance))}));
    }
    QPDFObjectHandle descendant =
        QPDFObjectHandle(font.dictionary).getKey("/DescendantFonts").getArrayItem(0);
    descendant.replaceKey("/W", widths);
    descendant.replaceKey("/BaseFont", name);
    ReplaceStreamDataDeflated(QPDFObjectHandle(font.dictionary).getKey("/ToUnicode"),
                              ToUnicodeCMap(2, shown));
  }
}

// The stamp fonts of each open document, in the order they were made.
std::vector<StampFont>& FontsOf(PDDoc doc) { return CosDocOf(doc).Keep<std::vector<StampFont>>(); }

// A font of the face that shows the characters: one of the document's, grown where it must, or a
// new one.
StampFont NewOrGrownFont(PDDoc doc, std::vector<StampFont>& fonts, SysFont face,
                         const std::set<char32_t>& characters) {
  if (IsCjk(face)) {
    const auto found = std::ranges::find(fonts, face, &StampFont::face);
    StampFont font = found != fonts.end() ? *found : StampFont{.face = face, .composite = true};
    AddGlyphs(font, characters);
    if (found != fonts.end()) return *found = std::move(font);
    font.dictionary = NewCompositeFont(doc, face);
    font.embedded = true;
    return fonts.emplace_back(std::move(font));
  }
  const StampFont* earlier = nullptr;
  for (StampFont& font : fonts) {
    if (font.face != face) continue;
    earlier = &font;
    auto codes = Grown(font.codes, characters, face);
    if (!codes) continue;
    if (codes->size() != font.codes.size()) Grow(doc, font, *std::move(codes));
    return font;
  }
  auto codes = Grown({}, characters, face);
  if (!codes) Raise(kErrorBadParameter, "The text has too many different characters.");
  StampFont made = NewFont(doc, face, *std::move(codes), earlier);
  return fonts.emplace_back(std::move(made));
}

}  // namespace

std::string StampFont::CodeOf(char32_t character) const {
  if (!composite) return std::string(1, static_cast<char>(codes.at(character)));
  const uint16_t glyph = glyphs.at(character).first;
  return {static_cast<char>(glyph >> 8), static_cast<char>(glyph & 0xFF)};
}

double StampFont::WidthOf(char32_t character) const {
  return composite ? glyphs.at(character).second : widths[codes.at(character)];
}

StampFont StampFontFor(PDDoc doc, SysFont face, std::u16string_view text) {
  std::set<char32_t> characters;
  for (std::u16string_view rest = text; !rest.empty();) {
    const char32_t character = TakeCharacter(rest);
    if (!IsLineEnd(character)) characters.insert(character);
  }
  std::vector<StampFont>& fonts = FontsOf(doc);
  const StampFont made = NewOrGrownFont(doc, fonts, face, characters);
  Subset(doc, fonts, face);
  return made;
}

}  // namespace host
