// Makes and grows the fonts of text stamps.
//
// The font program is embedded once per document and face: a stamp whose characters the font lacks
// gives them free codes of the same font, whose widths and encoding grow, and only a font without
// free codes makes another.
#include "pdf/stamp_fonts.h"

#include <bitset>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/atom.h"
#include "core/error.h"
#include "core/text.h"
#include "fonts/system_fonts.h"
#include "pdf/fonts.h"
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/document.h"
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
  struct Release {
    void operator()(ContentObject object) const { HostContentInspector_Release(object); }
  };
  std::unique_ptr<_t_ContentObject, Release> encoding_;
  std::unique_ptr<_t_ContentObject, Release> content_;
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

StampFont NewFont(PDDoc doc, SysFont face, std::map<char32_t, uint8_t> codes) {
  StampFont made{.face = face, .codes = std::move(codes)};
  SysFontAttrRec attributes;
  HostTypefaces_GetAttributes(face, &attributes);
  std::unique_ptr<BuiltFont> built;
  if (!(attributes.embeddingRights & kMayNotEmbed)) {
    const auto error =
        Try([&] { built = std::make_unique<BuiltFont>(face, made.codes, /*embed=*/true); });
    if (error && error->code != kErrorNotImplemented) Raise(error->code, error->message);
  }
  made.embedded = built != nullptr;
  if (!made.embedded) built = std::make_unique<BuiltFont>(face, made.codes, /*embed=*/false);
  TakeMeasures(made, ObjectOf(built->Dictionary()));
  made.dictionary =
      ObjectOf(HostObjects_CopyObject(built->Dictionary(), HostDocument_GetCosDocument(doc)));
  return made;
}

// The font with more codes: new widths and encoding, the same program.
void Grow(StampFont& font, std::map<char32_t, uint8_t> codes) {
  StampFont grown = font;
  grown.codes = std::move(codes);
  const BuiltFont built(font.face, grown.codes, /*embed=*/false);
  QPDFObjectHandle dictionary = ObjectOf(built.Dictionary());
  TakeMeasures(grown, dictionary);
  // Both hold numbers and names alone, which their source text makes anew in this document.
  for (const char* key : {"/Widths", "/Encoding"}) {
    grown.dictionary.replaceKey(key, QPDFObjectHandle::parse(dictionary.getKey(key).unparse()));
  }
  font = std::move(grown);
}

// The stamp fonts of each open document, in the order they were made.
std::vector<StampFont>& FontsOf(PDDoc doc) {
  static auto& fonts = *new std::map<PDDoc, std::vector<StampFont>>;
  std::erase_if(fonts, [](const auto& entry) { return !IsOpen(entry.first); });
  return fonts[doc];
}

}  // namespace

StampFont StampFontFor(PDDoc doc, SysFont face, std::u16string_view text) {
  std::set<char32_t> characters;
  for (std::u16string_view rest = text; !rest.empty();) {
    const char32_t character = TakeCharacter(rest);
    if (!IsLineEnd(character)) characters.insert(character);
  }
  std::vector<StampFont>& fonts = FontsOf(doc);
  for (StampFont& font : fonts) {
    if (font.face != face) continue;
    auto codes = Grown(font.codes, characters, face);
    if (!codes) continue;
    if (codes->size() != font.codes.size()) Grow(font, *std::move(codes));
    return font;
  }
  auto codes = Grown({}, characters, face);
  if (!codes) Raise(kErrorBadParameter, "The text has too many different characters.");
  return fonts.emplace_back(NewFont(doc, face, *std::move(codes)));
}

}  // namespace host
