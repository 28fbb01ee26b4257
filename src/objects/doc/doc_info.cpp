// A document's descriptive information: the entries of its Info dictionary, as members of the
// document and of its `info` object, two properties of its XMP metadata, and the whole packet.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "foundation/characters.h"
#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/memory.h"
#include "foundation/notifications.h"
#include "foundation/str_class.h"
#include "foundation/time_format.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "runtime/context.h"
#include "runtime/conversions.h"
#include "runtime/weak_cache.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/host/xmp.h"
#include "tezra/unicode.h"

namespace {

constexpr char kInfoClass[] = "Info";
constexpr char kSignatureKey[] = "Info";
constexpr char kContactEmail[] = "ContactEmail";
constexpr char kAuthors[] = "Authors";

// The XMP basic schema, as the XMP standard names it.
constexpr char kXmpBasicNamespace[] = "http://ns.adobe.com/xap/1.0/";
constexpr char kXmpBasicPrefix[] = "xmp:";
// Our own schema for collaboration.
constexpr char kCollaborationNamespace[] = "http://ns.tezra.org/collaboration/1.0/";
constexpr char kCollaborationPrefix[] = "QC";

// The table of the XMP operations is optional; without it these raise.
constexpr QSErrorCode kNoXmp = 0x40000009;

constexpr std::string_view kKnownEntries[] = {"ModDate",      "CreationDate", "Title",   "Author",
                                              "Creator",      "Producer",     "Subject", "Keywords",
                                              "ContactEmail", "Authors"};

// A script's text as a record of the document, without a leading language escape. kDetect gives
// PDFDocEncoding where that holds the text, else marked UTF-16.
CTZStr TextRecord(std::u16string_view units, TZEncoding encoding) {
  CTZStr text = CTZStr::FromUnits(units);
  TZStrSetEncoding(text.get(), encoding);
  return text;
}

// A known entry's name is canonical, whatever the member's case.
std::u16string EntryName(std::u16string_view member) {
  const auto sameLetter = [](char known, char16_t unit) {
    return static_cast<char16_t>(AsciiLower(known)) == AsciiLower(unit);
  };
  for (const std::string_view known : kKnownEntries) {
    if (std::ranges::equal(known, member, sameLetter)) return FromLatin1(known);
  }
  return std::u16string(member);
}

// The name that an Info key stands for, and so the member that shows it. A key is a name, whose
// bytes other readers take as UTF-8; those that are not UTF-8, or are all ASCII, are
// PDFDocEncoding, as this program and older writers store them, even where they begin as marked
// text would.
std::u16string KeyText(std::string_view key) {
  const bool isAscii = std::ranges::none_of(key, [](char byte) { return byte & 0x80; });
  if (!isAscii && IsUtf8(key)) return FromUtf8(key);
  return TZStrUnits(CTZStr::FromBytes(key, TZEncoding::kPdfDoc).get());
}

// The key that a new entry gets: PDFDocEncoding where that holds the name, as files already have
// it, unless those bytes would read as UTF-8 of another name; else UTF-8. None for a name that no
// key reads as, such as one with a lone surrogate, a zero, or only ASCII and control characters
// that are not PDFDocEncoding's own.
std::optional<std::string> NewKey(std::u16string_view name) {
  const CTZStr text = TextRecord(name, TZEncoding::kDetect);
  std::vector<std::string> keys{ToUtf8(name)};
  if (TZStrGetEncoding(text.get()) == TZEncoding::kPdfDoc) {
    keys.emplace(keys.begin(), TZStrView(text.get()));
  }
  for (std::string& key : keys) {
    if (key.find('\0') == std::string::npos && KeyText(key) == name) return std::move(key);
  }
  return std::nullopt;
}

bool HasXmp() { return gHostXmpHFT != nullptr; }

std::u16string ContactEmail(PDDoc doc) {
  if (!HasXmp()) return {};
  const CQSText text;
  CatchHostError(
      [&] { HostXmp_GetProperty(doc, kCollaborationNamespace, kContactEmail, text.get()); });
  return text.Units();
}

// The keys of a document's Info dictionary as they were at its objects' last change, so that
// reading `info` and setting an entry cost the same however many entries there are.
struct InfoKeys {
  uint64_t changeCount = 0;
  bool made = false;
  std::vector<std::string> keys;  // The names' bytes, in the host's order.
  std::vector<std::u16string> texts;
  std::unordered_map<std::string, size_t> byKey;
  std::unordered_map<std::u16string, size_t> byText;  // The first key that reads as the text.
  size_t signature = 0;                               // Of the keys alone.

  void Add(std::string key) {
    if (byKey.contains(key)) return;
    byKey.emplace(key, keys.size());
    byText.emplace(KeyText(key), keys.size());
    texts.push_back(KeyText(key));
    signature ^= std::hash<std::string>()(key);
    keys.push_back(std::move(key));
  }
};

std::map<PDDoc, InfoKeys>& KeysOfDocuments() {
  static auto& keys = *new std::map<PDDoc, InfoKeys>;
  return keys;
}

CosObj InfoDict(PDDoc doc) { return HostObjects_GetInfoDict(HostDocument_GetCosDocument(doc)); }

uint64_t ChangeCount(PDDoc doc) {
  return HostObjects_GetChangeCount(HostDocument_GetCosDocument(doc));
}

bool CollectKeyProc(CosObj key, CosObj, void* data) {
  static_cast<InfoKeys*>(data)->Add(
      std::string(HostKernel_AtomToString(HostObjects_GetNameValue(key))));
  return true;
}

InfoKeys& Keys(PDDoc doc) {
  InfoKeys& keys = KeysOfDocuments()[doc];
  const uint64_t now = ChangeCount(doc);
  if (keys.made && keys.changeCount == now) return keys;
  keys = {.changeCount = now, .made = true};
  if (const CosObj info = InfoDict(doc); HostObjects_GetType(info) == CosType::kDict) {
    HostObjects_EnumElements(info, CollectKeyProc, &keys);
  }
  return keys;
}

// After an edit of this module's own, which `added`, where not empty, names the only key that
// it may have added.
void KeepKeys(PDDoc doc, InfoKeys& keys, std::string_view added = {}) {
  if (!added.empty()) keys.Add(std::string(added));
  keys.changeCount = ChangeCount(doc);
}

// The key of a name: its own, or else any other that reads as it, as another program may have
// written it.
std::optional<std::string> FindKey(const InfoKeys& keys, std::u16string_view name) {
  if (const std::optional<std::string> own = NewKey(name); own && keys.byKey.contains(*own)) {
    return own;
  }
  const auto other = keys.byText.find(std::u16string(name));
  if (other == keys.byText.end()) return std::nullopt;
  return keys.keys[other->second];
}

CosObj EntryOf(PDDoc doc, const std::string& key) {
  return HostObjects_DictGet(InfoDict(doc), HostKernel_AtomFromString(key.c_str()));
}

// Changes when a key comes or goes, or the contact's address changes.
size_t Signature(PDDoc doc) {
  return std::hash<std::u16string>()(ContactEmail(doc)) ^ Keys(doc).signature;
}

// Entries of the Info dictionary are typed by their text: "007" and 7 read as 7, "true" and true
// as a boolean, a PDF date as a Date. A missing entry reads as the empty string.
TZVal EntryValue(TZContext context, PDDoc doc, std::u16string_view name) {
  const std::optional<std::string> key = FindKey(Keys(doc), name);
  if (!key) return NewValue(context, "");
  const CTZStr text(TZStrNewFromCosObjImpl(EntryOf(doc, *key)));
  TZStrSetEncoding(text.get(), TZEncoding::kDetect);
  const std::u16string units = TZStrUnits(text.get());
  if (TZStrGetEncoding(text.get()) == TZEncoding::kUnicode) return NewValue(context, units);
  // What is not plain text is ASCII, which the host encoding reads as it is.
  const std::string_view bytes = TZStrView(text.get());
  if (ValueTypeOfBytes(bytes) == TZTextType::kPlain) return NewValue(context, units);
  // A text that looks like a date and is none, such as "D:0000", stays the text it is.
  const TZVal value = ValueOfBytes(context, bytes);
  return TZValGetType(value) == TZValType::kUndefined ? NewValue(context, units) : value;
}

TZVal Authors(TZContext context, PDDoc doc) {
  if (!HasXmp()) return NewValue(context, nullptr);
  const int32_t count = HostXmp_CountArrayItems(doc, kXmpBasicNamespace, kAuthors);
  if (count <= 0) return NewValue(context, nullptr);
  std::vector<std::u16string> authors;
  for (int32_t i = 1; i <= count; ++i) {
    const CQSText text;
    HostXmp_GetArrayItem(doc, kXmpBasicNamespace, kAuthors, i, text.get());
    authors.push_back(text.Units());
  }
  return NewValue(context, NewArray(context, authors));
}

// Serves the document's members and every property of its `info` object.
TZVal GetEntry(LiveCall& call) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  if (!doc) return NewValue(call.context(), "<DEAD INFO OBJECT>");
  const std::u16string name = EntryName(call.NameUnits());
  if (name == FromLatin1(kContactEmail)) return NewValue(call.context(), ContactEmail(doc));
  if (name == FromLatin1(kAuthors)) return Authors(call.context(), doc);
  return EntryValue(call.context(), doc, name);
}

// Numbers are written as integers where they are whole, else with six places.
std::string NumberText(double value) {
  char buffer[32];
  if (value >= 0 && value <= 4294967295.0 && value == std::floor(value)) {
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<uint32_t>(value));
    return buffer;
  }
  if (value >= INT32_MIN && value <= INT32_MAX && value == std::floor(value)) {
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int32_t>(value));
    return buffer;
  }
  const int size = std::snprintf(nullptr, 0, "%f", value);
  std::string text(size, '\0');
  std::snprintf(text.data(), size + 1, "%f", value);
  return text;
}

// The authors in the metadata, and the first as the Info entry Author; none removes both.
void StoreAuthors(PDDoc doc, const std::vector<std::u16string>& authors) {
  if (!HasXmp()) throw ScriptError::Raise(kNoXmp);
  const int32_t stored = HostXmp_CountArrayItems(doc, kXmpBasicNamespace, kAuthors);
  bool same = !authors.empty() && stored == std::ssize(authors);
  for (int32_t i = 0; same && i < stored; ++i) {
    const CQSText text;
    HostXmp_GetArrayItem(doc, kXmpBasicNamespace, kAuthors, i + 1, text.get());
    same = text.Units() == authors[i];
  }
  if (same) return;
  HostXmp_SetArrayItem(doc, kXmpBasicNamespace, kXmpBasicPrefix, kAuthors, -1, CQSText().get());
  for (const std::u16string& author : authors) {
    HostXmp_SetArrayItem(doc, kXmpBasicNamespace, kXmpBasicPrefix, kAuthors, 0,
                         CQSText(author).get());
  }
  if (!authors.empty()) {
    const std::string first = CQSText(authors.front()).PdfText();
    HostDocument_SetInfo(doc, "Author", first.data(), first.size());
    return;
  }
  const CosObj info = InfoDict(doc);
  const QSAtom key = HostKernel_AtomFromString("Author");
  if (HostObjects_GetType(info) == CosType::kDict && HostObjects_DictKnown(info, key)) {
    HostObjects_DictRemove(info, key);
  }
}

void SetAuthors(PDDoc doc, TZVal value) {
  const TZObject array =
      TZValGetType(value) == TZValType::kObject ? ValueAs<TZObject>(value) : nullptr;
  if (!array || !TZObjectIsArrayObject(array)) throw ScriptError::Type();
  std::vector<std::u16string> authors;
  for (uint32_t i = 0, count = TZObjectGetLen(array); i < count; ++i) {
    const TZVal element = GetProperty<TZVal>(array, i);
    if (TZValGetType(element) != TZValType::kString) throw ScriptError::Type();
    // An empty name is left out, and the names after it are kept.
    if (std::u16string name = ValueAs<std::u16string>(element); !name.empty()) {
      authors.push_back(std::move(name));
    }
  }
  StoreAuthors(doc, authors);
}

// Changing a document's information is changing the document.
void RequireChange(PDDoc doc) {
  if (HostDocument_RequestPermission(doc, PermissionObject::kDocument,
                                     PermissionOperation::kModify) != PermissionStatus::kGranted) {
    throw ScriptError::NotAllowed();
  }
}

void RemoveEntry(PDDoc doc, const std::optional<std::string>& key) {
  if (key) HostObjects_DictRemove(InfoDict(doc), HostKernel_AtomFromString(key->c_str()));
}

void SetEntry(LiveCall& call, TZVal value) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  if (!doc) return;
  RequireChange(doc);
  const std::u16string name = EntryName(call.NameUnits());
  if (name == FromLatin1(kContactEmail)) {
    if (!HasXmp()) throw ScriptError::Raise(kNoXmp);
    HostXmp_SetProperty(doc, kCollaborationNamespace, kCollaborationPrefix, kContactEmail,
                        CQSText(ValueAs<std::u16string>(value)).get());
    return;
  }
  if (name == FromLatin1(kAuthors)) return SetAuthors(doc, value);

  InfoKeys& keys = Keys(doc);
  const std::optional<std::string> found = FindKey(keys, name);
  std::string bytes;
  switch (TZValGetType(value)) {
    case TZValType::kBoolean:
      bytes = ValueAs<bool>(value) ? "true" : "false";
      break;
    case TZValType::kNumber:
      bytes = NumberText(TZValGetDouble(value));
      break;
    case TZValType::kObject: {
      // Only a Date that a PDF date can hold is written.
      QSTimeRec time;
      if (!TZValGetTime(value, &time)) return;
      const HostBlock<char> text(miTimeRecToString(&time, TimeForm::kPdf));
      if (!text) return;
      bytes = text.get();
      break;
    }
    case TZValType::kString: {
      const CTZStr text = TextRecord(ValueAs<std::u16string>(value), TZEncoding::kDetect);
      bytes = TZStrView(text.get());
      // An entry that is a name, such as /Trapped, stays one.
      if (found && TZStrGetEncoding(text.get()) == TZEncoding::kPdfDoc && !bytes.empty() &&
          HostObjects_GetType(EntryOf(doc, *found)) == CosType::kName) {
        const CosObj word = HostObjects_NewName(HostDocument_GetCosDocument(doc), kDirect,
                                                HostKernel_AtomFromString(bytes.c_str()));
        HostObjects_DictPut(InfoDict(doc), HostKernel_AtomFromString(found->c_str()), word);
        return KeepKeys(doc, keys);
      }
      break;
    }
    default:
      return RemoveEntry(doc, found);
  }
  const std::optional<std::string> key = found ? found : NewKey(name);
  if (!key) throw call.Failure();
  HostDocument_SetInfo(doc, key->c_str(), bytes.data(), bytes.size());
  KeepKeys(doc, keys, *key);
}

// `delete info.Key` removes the entry, as setting it to null does; the two that live in the
// metadata become empty.
QSBool DeleteEntry(TZObject self, const char* member, TZVal) {
  const auto doc = GetPrivate<PDDoc>(self, kPDDocKey);
  if (!doc) return false;
  const std::u16string name = EntryName(CQSText::FromPdfText(TerminatedBytes(member)).Units());
  RequireChange(doc);
  if (name == FromLatin1(kAuthors)) {
    StoreAuthors(doc, {});
    return true;
  }
  if (name == FromLatin1(kContactEmail)) {
    if (!HasXmp()) throw ScriptError::Raise(kNoXmp);
    HostXmp_SetProperty(doc, kCollaborationNamespace, kCollaborationPrefix, kContactEmail,
                        CQSText().get());
    return true;
  }
  RemoveEntry(doc, FindKey(Keys(doc), name));
  return true;
}

// The Info objects of each document, so that all of them die with it; the last is the current.
std::map<PDDoc, std::vector<WeakObject>>& InfoObjects() {
  static auto& objects = *new std::map<PDDoc, std::vector<WeakObject>>;
  return objects;
}

void DocDidCloseHdl(PDDoc doc, void*) {
  KeysOfDocuments().erase(doc);
  const auto found = InfoObjects().find(doc);
  if (found == InfoObjects().end()) return;
  for (const WeakObject& object : found->second) {
    object.MarkDead();
    if (const TZObject info = object.lock()) TZObjectSetPrivateData(info, kPDDocKey, nullptr);
  }
  InfoObjects().erase(found);
}

// The generic procedures serve the keys; each is an own name too, so that it is listed and found
// by `in`, but without a member of its own, and only once a script looks for one, as an object is
// made for each key that a script adds.
void DefineKeyNames(TZObject info) {
  const auto doc = GetPrivate<PDDoc>(info, kPDDocKey);
  if (!doc) return;
  const TZContext context = TZObjectGetContext(info);
  const TempScope scope(context);
  const TZVal nothing = TZValCreate(context, kTemporary);
  static const std::u16string memberNames[] = {FromLatin1(kContactEmail), FromLatin1(kAuthors)};
  for (const std::u16string& text : Keys(doc).texts) {
    if (std::ranges::find(memberNames, text) != std::end(memberNames)) continue;
    if (!TZObjectDefine(info, NewValue(context, text), nothing)) throw PendingException();
  }
}

constexpr auto kEntryGet = AccessorProc<GetEntry, Access::kRead>;
constexpr auto kEntrySet = AccessorProc<SetEntry, Access::kWrite>;

// One object while the keys stay the same, and a new one, with members for the new keys, after.
TZObject GetInfo(DocCall& call) {
  const PDDoc doc = call.Document();
  const size_t signature = Signature(doc);
  std::vector<WeakObject>& objects = InfoObjects()[doc];
  std::erase_if(objects, [](const WeakObject& object) { return object.expired(); });
  if (const TZObject current = objects.empty() ? nullptr : objects.back().lock();
      current && static_cast<size_t>(GetPrivateNumber(current, kSignatureKey)) == signature) {
    return current;
  }
  const TZObject info = TZObjectCreate(call.context(), kTemporary, kInfoClass, nullptr);
  TZObjectSetParent(info, nullptr);
  AddGenericProcs(info, kEntryGet, kEntrySet, DeleteEntry);
  const Member members[] = {{kContactEmail, kEntryGet, kEntrySet},
                            {kAuthors, kEntryGet, kEntrySet}};
  AddMembers(info, members);
  TZObjectDefineNamesOnFirstLook(info, DefineKeyNames);
  SetPrivateNumber(info, kSignatureKey, static_cast<intptr_t>(signature));
  TZObjectSetPrivateData(info, kPDDocKey, doc);
  objects.emplace_back(info);
  return info;
}

CQSText Metadata(DocCall& call) {
  if (!HasXmp()) throw ScriptError::NotSupportedHFT();
  const CQSText text;
  HostXmp_GetMetadata(call.Document(), text.get());
  return text;
}

void SetMetadata(DocCall& call, const std::u16string& text) {
  if (!HasXmp()) throw ScriptError::NotSupportedHFT();
  HostXmp_SetMetadata(call.Document(PermissionOperation::kModify), CQSText(text).get());
}

constexpr Member kMembers[] = {
    Getter<GetInfo>("info"),          Property<Metadata, SetMetadata>("metadata"),
    {"title", kEntryGet, kEntrySet},  {"subject", kEntryGet, kEntrySet},
    {"author", kEntryGet, kEntrySet}, {"keywords", kEntryGet, kEntrySet},
    {"creator", kEntryGet},           {"producer", kEntryGet},
    {"creationDate", kEntryGet},      {"modDate", kEntryGet},
};

}  // namespace

constinit const MemberList kDocInfoMembers = kMembers;

void QTZInfoInit() {
  RegisterNotification<Notification::kDocDidClose>(MakeCallback(DocDidCloseHdl));
}
