// Content fonts from system fonts.
#include "hostdata/fonts/content_fonts.h"

#include <string_view>

#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "hostdata/fonts/font_store.h"
#include "tezra/host/application.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"

namespace {

// The registry and ordering of fonts whose CIDs are their glyphs.
constexpr std::string_view kCollectionRegistry = "Adobe";
constexpr std::string_view kIdentityOrdering = "Identity";
// What the builder raises for a collection that it cannot handle.
constexpr uint16_t kNoCollectionSupport = 85;
// A font may be made with the flag 0x100 from these formats on.
constexpr uint32_t kFlag0x100 = 0x100;

const CLazyAtom kType0("Type0");
const CLazyAtom kComposite("QTCFont");
const CLazyAtom kIdentityH("Identity-H");

// Ties a family of collections to its UCS-2 CMap and to the error that reports missing support for
// its writing system.
struct Collection {
  std::string_view prefix;
  const char* cmap;
  QSErrorCode missing;
};

constexpr Collection kCollections[] = {
    {"Japan", "UniJIS-UCS2-H", kErrorNoJapaneseSupport},
    {"CNS", "UniCNS-UCS2-H", kErrorNoTraditionalChineseSupport},
    {"GB", "UniGB-UCS2-H", kErrorNoSimplifiedChineseSupport},
    {"Korea", "UniKS-UCS2-H", kErrorNoKoreanSupport},
};

// Matches by prefix, so the digit at the end of a name does not matter: "Japan1" finds the "Japan"
// row. No prefix begins another, so the order of the rows is free. Null for an unknown collection,
// which callers must handle.
const Collection* CollectionOf(QSAtom collection) {
  const std::string_view name = HostKernel_AtomToString(collection);
  for (const Collection& row : kCollections) {
    if (name.starts_with(row.prefix)) return &row;
  }
  return nullptr;
}

// Shows the busy cursor, and the old one again on every way out.
class BusyCursor {
 public:
  BusyCursor() : saved_(HostApplication_GetCursor()) {
    HostApplication_SetCursor(HostApplication_GetStandardCursor(kBusyCursor));
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  ~BusyCursor() { HostApplication_SetCursor(saved_); }

 private:
  QVCursor saved_;
};

// Owns one content object and releases it on every way out, including a host error. release()
// gives the object up to the caller and leaves null behind, so the destructor no longer releases
// it.
class Released {
 public:
  explicit Released(ContentObject object = nullptr) : object_(object) {}
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;
  ~Released() { HostContentInspector_Release(object_); }
  void reset(ContentObject object) {
    HostContentInspector_Release(object_);
    object_ = object;
  }
  ContentObject get() const { return object_; }
  ContentObject release() { return std::exchange(object_, nullptr); }

 private:
  ContentObject object_;
};

// Needs the caller's consent, a font not marked symbolic, and one of the three formats.
bool Allows0x100(const SysFontAttrRec& attributes, bool allowed) {
  const auto format = attributes.format;
  return allowed && !(attributes.flags & kFontFlagSymbolic) &&
         (format == SysFontFormat::kTrueType || format == SysFontFormat::kOpenTypeTrueType ||
          format == SysFontFormat::kOpenTypeCff);
}

// The nonsymbolic flag has to be set; a font that merely lacks the symbolic flag does not pass.
// The two composite types are refused because a simple encoding does not suit them.
bool IsNonsymbolicTextFont(const SysFontAttrRec& attributes) {
  return (attributes.flags & kFontFlagNonsymbolic) && attributes.type != kType0 &&
         attributes.type != kComposite;
}

CosObj CopiedDictionary(ContentFont font, CosDoc document) {
  // Completion comes before the dictionary is read, so that the copy has what it adds. The copy is
  // needed because callers release the content font straight afterwards.
  HostContentBuilder_CompleteFont(font, 0);
  return HostObjects_CopyObject(HostContentInspector_GetFontObject(font), document);
}

}  // namespace

bool IsMissingCjkSupport(QSErrorCode code) {
  const uint16_t number = ErrorNumberOf(code);
  // The four support errors end in 0x50 to 0x53, which is 80 to 83. The builder's own 85 lies
  // outside the range.
  return ErrorSystemOf(code) == ErrorSystem::kDocument && number >= 80 && number <= 83;
}

ContentEncoding NewCMapEncodingForCollection(QSAtom collection) {
  const Collection* row = CollectionOf(collection);
  // An unknown collection passes the null atom on instead of raising.
  return HostContentBuilder_NewCMapEncoding(row ? HostKernel_AtomFromString(row->cmap) : kNullAtom);
}

// Works in two attempts: an embedding one if asked and permitted, then one without embedding if
// the first was not made. Failures while building are caught and end in the null object, but
// missing support for a collection is raised.
CosObj PDECosObjFromHostTypefaces(SysFont font, CosDoc document, bool embed, bool allow0x100) {
  const BusyCursor busy;
  CosObj result = HostObjects_NewNull();
  Released encoding;
  // -1 means that no flags were found, and sends the second attempt to the call without an
  // encoding.
  int32_t flags = -1;
  const SysFontAttrRec attributes = AttributesOf(font);
  const bool hasCollection = attributes.collection != kNullAtom;

  if (hasCollection) {
    const QSErrorCode error = CatchHostError([&] {
      encoding.reset(NewCMapEncodingForCollection(attributes.collection));
      flags = HostContentBuilder_GetCreateFlags(font, encoding.get());
    });
    // Just this one error stops the function; after others the flags are still -1 and the font is
    // tried without the encoding. A known collection raises the error of its writing system, an
    // unknown one the builder's.
    if (ErrorSystemOf(error) == ErrorSystem::kDocument &&
        ErrorNumberOf(error) == kNoCollectionSupport) {
      const Collection* row = CollectionOf(attributes.collection);
      RaiseHostError(row ? row->missing : error);
    }
  } else if (IsNonsymbolicTextFont(attributes)) {
    encoding.reset(HostContentBuilder_NewEncoding(kNullAtom, HostDocument_GetDocEncodingTable()));
    flags = HostContentBuilder_GetCreateFlags(font, encoding.get());
  }

  bool made = false;
  // Fonts of a collection skip this attempt, whatever the caller asked.
  if (embed && !hasCollection && LegalToEmbedThisSysFont(font, kUsageEditing)) {
    // Replaces the flags found above, for the second attempt too. With 0x100 allowed, this attempt
    // passes 0x181 and a later one 0x184; otherwise they pass 0x81 and 0x84.
    flags = Allows0x100(attributes, allow0x100) ? kFlag0x100 : 0;
    made = CatchHostError([&] {
             const Released content(HostContentBuilder_FontFromSysFontWithEncoding(
                 font, encoding.get(), kNullAtom, static_cast<uint32_t>(flags) | 0x81));
             result = CopiedDictionary(content.get(), document);
           }) == kNoError;
  }
  if (!made) {
    CatchHostError([&] {
      // 132 is 0x84, so both calls carry the same base flags.
      const Released content(
          flags == -1 ? HostContentBuilder_FontFromSysFont(font, 132)
                      : HostContentBuilder_FontFromSysFontWithEncoding(
                            font, encoding.get(), kNullAtom, static_cast<uint32_t>(flags) | 0x84));
      result = CopiedDictionary(content.get(), document);
    });
  }
  return result;
}

// Chooses encoding and flags by kind and collection, then builds, completes and hands over the
// font. The whole body runs under one catch, so any host error comes out as null and the guards
// release what was made.
ContentFont FontNewFromSysFontAndEncoding(SysFont font, EncodingKind kind, bool embed,
                                          uint32_t extra, bool allow0x100) {
  Released encoding;
  Released content;
  const QSErrorCode error = CatchHostError([&] {
    const SysFontAttrRec attributes = AttributesOf(font);
    uint32_t flags = 0;
    if (kind == EncodingKind::kIdentityH) {
      // Raised inside the catch, so the caller of this function gets null.
      if (attributes.embeddingRights != 0) RaiseHostError(kErrorRestrictedFont);
      encoding.reset(HostContentBuilder_NewCMapEncoding(kIdentityH));
      const int32_t proposed = HostContentBuilder_GetCreateFlags(font, encoding.get());
      // Leaves the lambda without an error but with no content, so the result is null as well.
      if (proposed == -1) return;
      flags = static_cast<uint32_t>(proposed) | (embed ? 0x12 : 0x80);
    } else if (attributes.collection == kNullAtom) {
      // Nonzero embedding rights count as a refusal to embed. With 0x80 added, the three outcomes
      // are 0x84, 0x181 (257 is 0x101) and 0x81, the same values that PDECosObjFromHostTypefaces
      // uses.
      flags = !embed || attributes.embeddingRights != 0 ? 4
              : Allows0x100(attributes, allow0x100)     ? 257
                                                        : 1;
      flags |= 0x80;
    } else {
      encoding.reset(NewCMapEncodingForCollection(attributes.collection));
      flags = static_cast<uint32_t>(HostContentBuilder_GetCreateFlags(font, encoding.get())) | 0x80;
    }
    if (!encoding.get()) {
      content.reset(extra ? HostContentBuilder_FontFromSysFontEx(font, flags, extra)
                          : HostContentBuilder_FontFromSysFont(font, flags));
    } else {
      content.reset(extra ? HostContentBuilder_FontFromSysFontWithEncodingEx(
                                font, encoding.get(), kNullAtom, flags, extra)
                          : HostContentBuilder_FontFromSysFontWithEncoding(font, encoding.get(),
                                                                           kNullAtom, flags));
    }
    // An embedded Identity-H font is left uncompleted, and completing it falls to the caller.
    if (kind != EncodingKind::kIdentityH || !embed)
      HostContentBuilder_CompleteFont(content.get(), 0);
    if (kind == EncodingKind::kIdentityH) {
      // Comes after the font is built, as it edits the descendant inside the font's own
      // dictionary.
      SetIdentityCIDSystemInfo(HostContentInspector_GetFontObject(content.get()));
    }
  });
  if (error != kNoError) return nullptr;
  // Ownership passes to the caller here; with get() the guard would release the font on return.
  return content.release();
}

ContentFont FontNew_Identity(QSAtom name, FontMatch match) {
  const QSAtom base = FontGetBaseName(name);
  // Accepts a name only if it is its own base name, which turns away names that the store derives
  // from another.
  if (base == kNullAtom || base != name) return nullptr;
  ContentFont content = nullptr;
  const QSErrorCode error = CatchHostError([&] {
    if (const SysFont found = FindSysFont(name, match)) {
      content = FontNewFromSysFontAndEncoding(found, EncodingKind::kIdentityH, true, 0, false);
    }
  });
  if (IsMissingCjkSupport(error)) RaiseHostError(error);
  return content;
}

// Overwrites the three entries in the first descendant's existing CIDSystemInfo, giving Adobe,
// Identity and 0. Errors are swallowed, so a failure partway keeps the entries already put and the
// caller is not told.
void SetIdentityCIDSystemInfo(CosObj font) {
  IgnoreErrors([&] {
    const CosDoc document = HostObjects_GetDocument(font);
    const CosObj descendant = HostObjects_ArrayGet(
        HostObjects_DictGet(font, HostKernel_AtomFromString("DescendantFonts")), 0);
    const CosObj info = HostObjects_DictGet(descendant, HostKernel_AtomFromString("CIDSystemInfo"));
    HostObjects_DictPut(info, HostKernel_AtomFromString("Registry"),
                        HostObjects_NewString(document, kDirect, kCollectionRegistry.data(),
                                              kCollectionRegistry.size()));
    HostObjects_DictPut(info, HostKernel_AtomFromString("Ordering"),
                        HostObjects_NewString(document, kDirect, kIdentityOrdering.data(),
                                              kIdentityOrdering.size()));
    HostObjects_DictPut(info, HostKernel_AtomFromString("Supplement"),
                        HostObjects_NewInteger(nullptr, kDirect, 0));
  });
}
