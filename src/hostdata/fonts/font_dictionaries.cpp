// Font dictionaries in resources.
#include "hostdata/fonts/font_dictionaries.h"

#include <string>
#include <string_view>

#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "hostdata/cos/dictionaries.h"
#include "hostdata/fonts/cjk_fonts.h"
#include "hostdata/fonts/content_fonts.h"
#include "hostdata/fonts/encodings.h"
#include "hostdata/fonts/font_names.h"
#include "hostdata/fonts/font_store.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/document.h"
#include "tezra/host/documents.h"
#include "tezra/host/kernel.h"

namespace {

// Makes, finds and removes the fonts of a resources dictionary. FontNew writes a store
// abbreviation such as "Helv" through PutStoreEntries and hands other names to FontNewFromSysFont,
// which splits off a code page prefix, finds the system font, has the builder make a dictionary,
// then adds style, encoding and widths. Both register the font as the last step, so an error on
// the way leaves no partial entry and a null answer. AddFontDescriptorStyle serves new system
// fonts and, through UpdateFontDescriptorStyle, existing ones.
constexpr std::string_view kCodePagePrefix = "WinCP";
// A font whose ToUnicode map is given loses this flag.
constexpr int32_t kFlagCleared = 0x40;

const CLazyAtom kFontKey("Font");
const CLazyAtom kAcroFormKey("AcroForm");
const CLazyAtom kDRKey("DR");
const CLazyAtom kFieldsKey("Fields");
const CLazyAtom kPDFDocEncoding("PDFDocEncoding");
const CLazyAtom kType0("Type0");
const CLazyAtom kComposite("QTCFont");

QSAtom Atom(const char* text) { return HostKernel_AtomFromString(text); }
CosObj Name(QSAtom atom) { return HostObjects_NewName(nullptr, kDirect, atom); }
CosObj Name(const char* text) { return Name(Atom(text)); }
void Put(CosObj dictionary, const char* key, CosObj value) {
  HostObjects_DictPut(dictionary, Atom(key), value);
}
CosObj Get(CosObj dictionary, const char* key) {
  return HostObjects_DictGet(dictionary, Atom(key));
}
CosType TypeOf(CosObj object) { return HostObjects_GetType(object); }

// A real number counts as well as an integer; a missing entry or one of another type gives the
// fallback.
int32_t IntegerOr(CosObj object, int32_t fallback) {
  const CosType type = TypeOf(object);
  return type == CosType::kInteger || type == CosType::kReal ? HostObjects_GetIntegerValue(object)
                                                             : fallback;
}

// An entry of any other type is replaced by a new, empty array. An existing array is kept as it
// is, even if it is direct.
CosObj EnsureIndirectArray(CosObj dictionary, QSAtom key) {
  const CosObj existing = HostObjects_DictGet(dictionary, key);
  if (TypeOf(existing) == CosType::kArray) return existing;
  const CosObj array = HostObjects_NewArray(HostObjects_GetDocument(dictionary), kIndirect);
  HostObjects_DictPut(dictionary, key, array);
  return array;
}

// Latin and symbol fonts become plain Type1 fonts without widths or descriptor, which PDF allows
// for the standard fourteen. The CJK fonts become Type0 fonts, which need a CMap as Encoding and a
// descendant font that holds the glyph data.
void PutStoreEntries(CosObj resources, CosObj font, QSAtom base, FontType type) {
  switch (type) {
    case FontType::kLatin: {
      Put(font, "Subtype", Name("Type1"));
      // One PDFDocEncoding dictionary serves the Latin fonts of these resources, so an existing
      // one is looked for first.
      CosObj encoding = EncodingGet(resources, kPDFDocEncoding);
      if (TypeOf(encoding) == CosType::kNull) encoding = EncodingNew(resources, kPDFDocEncoding);
      Put(font, "Encoding", encoding);
      break;
    }
    case FontType::kJapanese:
      Put(font, "Subtype", Name("Type0"));
      // The name of a predefined CMap for two-byte Unicode codes in horizontal writing; the other
      // CJK cases differ only in the character collection.
      Put(font, "Encoding", Name("UniJIS-UCS2-H"));
      Put(font, "DescendantFonts", NewJapan1DescendantFonts(resources, base));
      break;
    case FontType::kTraditionalChinese:
      Put(font, "Subtype", Name("Type0"));
      Put(font, "Encoding", Name("UniCNS-UCS2-H"));
      Put(font, "DescendantFonts", NewCNS1DescendantFonts(resources, base));
      break;
    case FontType::kSimplifiedChinese:
      Put(font, "Subtype", Name("Type0"));
      Put(font, "Encoding", Name("UniGB-UCS2-H"));
      Put(font, "DescendantFonts", NewGB1DescendantFonts(resources, base));
      break;
    case FontType::kKorean:
      Put(font, "Subtype", Name("Type0"));
      Put(font, "Encoding", Name("UniKS-UCS2-H"));
      Put(font, "DescendantFonts", NewKorea1DescendantFonts(resources, base));
      break;
    // No Encoding is written, so the font keeps its built-in one. A Latin encoding would name
    // glyphs that it lacks.
    case FontType::kSymbol:
      Put(font, "Subtype", Name("Type1"));
      break;
    default:
      break;
  }
}

// The encoding of a name "WinCP<code page>+<font>", and the font's name.
struct CodePageName {
  QSAtom font;
  QSAtom encoding = kNullAtom;
  uint32_t codePage = 0;
};

// "WinCP1250+Arial" gives the font "Arial", the encoding "WinCP1250" and the code page 1250.
// Without the prefix or a plus, the whole name is the font's, with no encoding and code page 0.
// The first plus divides, so a later one stays in the font's name.
CodePageName ParseName(QSAtom name) {
  const std::string_view text = HostKernel_AtomToString(name);
  const size_t plus = text.find('+');
  if (!text.starts_with(kCodePagePrefix) || plus == std::string_view::npos) return {name};
  // The copy ends at the plus, which the view into the atom's text does not; both atoi and the
  // atom call need a terminated string.
  const std::string prefix(text.substr(0, plus));
  return {Atom(std::string(text.substr(plus + 1)).c_str()), Atom(prefix.c_str()),
          static_cast<uint32_t>(std::atoi(prefix.c_str() + kCodePagePrefix.size()))};
}

// Encoding, map and widths are all fetched before the first write to the font, so an error among
// them leaves the font as the builder made it. Whatever comes back null leaves the builder's entry
// in place.
void AttachEncoding(CosObj resources, CosObj font, SysFont found, CosDoc document,
                    const CodePageName& parsed) {
  const CosObj encoding = EncodingGetOrNew(resources, parsed.encoding);
  const CosObj toUnicode = ToUnicodeGetOrNew(resources, parsed.encoding);
  const int32_t first = IntegerOr(Get(font, "FirstChar"), 0);
  const int32_t last = IntegerOr(Get(font, "LastChar"), 0);
  const CosObj widths =
      NewWidthsFromSysFont(found, document, first, last,
                           static_cast<uint8_t>(ConvertCharsetFromCodePage(parsed.codePage)));
  if (TypeOf(toUnicode) != CosType::kNull) {
    // Only the one bit goes: 0x60 becomes 0x20, and a missing Flags entry is written as 0.
    Put(font, "Flags",
        HostObjects_NewInteger(nullptr, kDirect, IntegerOr(Get(font, "Flags"), 0) & ~kFlagCleared));
    Put(font, "ToUnicode", toUnicode);
  }
  if (TypeOf(encoding) != CosType::kNull) Put(font, "Encoding", encoding);
  if (TypeOf(widths) != CosType::kNull) Put(font, "Widths", widths);
}

}  // namespace

// Asking for the store can change the document, since missing parts are created. Fields is ensured
// because PDF requires that array in an interactive form, even when it is empty.
CosObj FontGetDefaultStore(CosDoc document) {
  const CosObj form = PICosDictEnsureEx(HostObjects_GetRoot(document), kAcroFormKey, kIndirect);
  const CosObj resources = PICosDictEnsureEx(form, kDRKey, kDirect);
  EnsureIndirectArray(form, kFieldsKey);
  return resources;
}

CosObj FontGet(CosObj resources, QSAtom name) {
  const CosObj fonts = HostObjects_DictGet(resources, kFontKey);
  if (TypeOf(fonts) != CosType::kDict) return HostObjects_NewNull();
  return HostObjects_DictGet(fonts, name);
}

CosObj FontGetOrNew(CosObj resources, QSAtom name) {
  const CosObj font = FontGet(resources, name);
  // An entry that is not a dictionary counts as absent and is made anew.
  return TypeOf(font) == CosType::kDict ? font : FontNew(resources, name);
}

void FontDelete(CosObj resources, QSAtom name) {
  const CosObj fonts = HostObjects_DictGet(resources, kFontKey);
  if (HostObjects_DictKnown(fonts, name)) HostObjects_DictRemove(fonts, name);
}

CosObj FontNew(CosObj resources, QSAtom name, FontMatch match, bool no0x100) {
  const CosObj fonts = PICosDictEnsure(resources, kFontKey);
  const QSAtom base = FontGetBaseName(name);
  // FontGetBaseName hands back its argument for a name that the store lacks, so equality means a
  // font from outside the store.
  if (base == kNullAtom || base == name) return FontNewFromSysFont(resources, name, match, no0x100);
  const FontType type = FontGetType(name);
  CosObj result = HostObjects_NewNull();
  CatchHostError([&] {
    const CosObj font = HostObjects_NewDict(HostObjects_GetDocument(resources), kIndirect);
    Put(font, "Type", Name("Font"));
    Put(font, "Name", Name(name));
    Put(font, "BaseFont", Name(base));
    PutStoreEntries(resources, font, base, type);
    HostObjects_DictPut(fonts, name, font);
    result = font;
  });
  return result;
}

CosObj FontNewFromSysFont(CosObj resources, QSAtom name, FontMatch match, bool no0x100) {
  CosObj result = HostObjects_NewNull();
  // Tested before the /Font dictionary is ensured, so that without these services the resources
  // stay unchanged.
  if (!TypefacesUsable() || !gHostContentBuilderHFT || !gHostContentInspectorHFT) return result;
  const CosObj fonts = PICosDictEnsure(resources, kFontKey);
  const CosDoc document = HostObjects_GetDocument(resources);
  CodePageName parsed = ParseName(name);

  const QSErrorCode error = CatchHostError([&] {
    const SysFont found = FindSysFont(parsed.font, match);
    // Leaving the lambda here is no error: the result stays null and nothing is registered.
    if (!found) return;
    const CosObj font = PDECosObjFromHostTypefaces(found, document, true, !no0x100);
    if (TypeOf(font) != CosType::kDict) return;
    Put(font, "Name", Name(name));
    FontStyleRec style;
    HostAuxiliary_GetSysFontStyle(found, &style);
    // Comes after the builder's work, so descriptor entries that the builder wrote win over the
    // style's.
    AddFontDescriptorStyle(font, style);

    const SysFontAttrRec attributes = AttributesOf(found);
    if (attributes.type != kType0 && attributes.type != kComposite &&
        (attributes.flags & kFontFlagNonsymbolic)) {
      parsed.encoding = kPDFDocEncoding;
      // Only the charset for the widths depends on this number: 1252 is turned into charset 0.
      parsed.codePage = 1252;
    }
    if (parsed.encoding != kNullAtom) {
      // Caught separately so that a failure here does not cost the whole font; it is still
      // registered below.
      CatchHostError([&] { AttachEncoding(resources, font, found, document, parsed); });
    }
    HostObjects_DictPut(fonts, name, font);
    result = font;
  });
  // The other errors caught above end here as a null result.
  if (IsMissingCjkSupport(error)) RaiseHostError(error);
  return result;
}

void UpdateFontDescriptorStyle(CosObj font, bool noRestore) {
  const CosDoc objects = HostObjects_GetDocument(font);
  const PDDoc doc = HostDocument_DocFromCosDocument(objects);
  const uint32_t saved = noRestore ? 0 : HostDocument_GetFlags(doc);
  const ContentFont content = HostContentBuilder_FontFromObject(font);
  if (content) {
    FontStyleRec style;
    // The error is caught so that the content font is still released below.
    CatchHostError([&] {
      HostAuxiliary_GetContentFontStyle(content, &style, 1);
      AddFontDescriptorStyle(font, style);
    });
    HostContentInspector_Release(content);
  }
  if (!noRestore) {
    const uint32_t now = HostDocument_GetFlags(doc);
    // Flags that came up since are cleared, then the saved ones are set again, which also brings
    // back any that were lost. With 0x1 saved and 0x5 now, 0x4 is cleared and 0x1 set.
    HostDocument_ClearFlags(doc, now & ~saved);
    HostDocument_SetFlags(doc, saved);
    // The Cos document has a dirty mark of its own, so it is put in line with the saved flag too.
    HostObjects_SetDirty(objects, (saved & static_cast<uint32_t>(PDDocFlag::kDocDirty)) != 0);
  }
}

void AddFontDescriptorStyle(CosObj font, const FontStyleRec& style) {
  if (TypeOf(font) != CosType::kDict) return;
  const CosObj subtype = Get(font, "Subtype");
  const bool composite =
      TypeOf(subtype) == CosType::kName && HostObjects_GetNameValue(subtype) == kType0;
  // A Type0 font has no descriptor itself; it belongs to its one descendant. Store fonts of type
  // Type1 have none at all and leave at the next test.
  const CosObj descriptor =
      composite ? Get(HostObjects_ArrayGet(Get(font, "DescendantFonts"), 0), "FontDescriptor")
                : Get(font, "FontDescriptor");
  if (TypeOf(descriptor) != CosType::kDict) return;

  if (style.family != kNullAtom && !HostObjects_DictKnown(descriptor, Atom("FontFamily"))) {
    // The family comes as UTF-8, but a PDF text string has its own encodings, so it is converted
    // first.
    const CQSText family = CQSText::FromUtf8(HostKernel_AtomToString(style.family));
    const std::string bytes = family.PdfText();
    Put(descriptor, "FontFamily",
        HostObjects_NewString(HostObjects_GetDocument(font), kDirect, bytes.data(), bytes.size()));
  }
  if (style.stretch != kNullAtom && !HostObjects_DictKnown(descriptor, Atom("FontStretch"))) {
    Put(descriptor, "FontStretch", Name(style.stretch));
  }
  // A weight outside 100 to 900, such as 0, leaves the key out instead of writing a value that PDF
  // does not define.
  if (style.weight >= 100 && style.weight <= 900 &&
      !HostObjects_DictKnown(descriptor, Atom("FontWeight"))) {
    Put(descriptor, "FontWeight",
        HostObjects_NewInteger(nullptr, kDirect, static_cast<int32_t>(style.weight)));
  }
}

CosObj NewWidthsFromSysFont(SysFont, CosDoc, int32_t, int32_t, uint8_t) {
  return HostObjects_NewNull();
}
