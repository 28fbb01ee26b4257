// Icon objects and a document's named icons: the form XObjects of its "AP" name tree, which buttons
// and other annotations can show.
#include "objects/doc/icon/icon.h"

#include "foundation/file.h"
#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "foundation/notifications.h"
#include "foundation/path_name.h"
#include "foundation/stream.h"
#include "hostdata/cos/smart_page.h"
#include "hostdata/pdf/named_entries.h"
#include "hostdata/pdf/page_forms.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/doc_things.h"
#include "runtime/clients.h"
#include "runtime/event.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"

namespace {

// Serves both to make Icon objects and to recognise them, in AddIcon and IconObjectOf, so all of
// these must use the same string.
constexpr char kIconClass[] = "Icon";
// Each key goes with one type, std::u16string for this one and CosObj for the next. Setting,
// reading and freeing must name the same type.
constexpr char kNameKey[] = "Name";
constexpr char kIconKey[] = "CosObj";
// Stands for the width and the height alike, so an icon created without sizes gets the box 0 0 100
// 100.
constexpr double kDefaultSize = 100;

constinit const CLazyAtom kIconsTree{"AP"};
constinit const CLazyAtom kBBox{"BBox"};
constinit const CLazyAtom kForm{"Form"};
constinit const CLazyAtom kFormType{"FormType"};
constinit const CLazyAtom kFRM{"FRM"};
constinit const CLazyAtom kName{"Name"};
constinit const CLazyAtom kSubtype{"Subtype"};
constinit const CLazyAtom kType{"Type"};
constinit const CLazyAtom kXObject{"XObject"};

// Built anew for each use, so no view of the tree is kept from one call to the next.
NamedEntries IconsOf(PDDoc doc) { return NamedEntries(doc, kIconsTree); }

// Any stream passes, whatever its Subtype says. Other objects in the tree are allowed for, and
// each caller decides what to give for them.
bool IsIcon(CosObj object) { return HostObjects_GetType(object) == CosType::kStream; }

// One collection for all documents, built on first use and so independent of the order in which
// statics are initialised.
DocThings<CosObj>& Objects() {
  static DocThings<CosObj> objects;
  return objects;
}

// Frees exactly the two values that IconFor sets. The stream itself belongs to the document and is
// left alone.
QSBool IconDestruct(TZObject object, const char*, TZObject, TZVal) {
  FreePrivateValue<std::u16string>(object, kNameKey);
  FreePrivateValue<CosObj>(object, kIconKey);
  return true;
}

class IconCall : public LiveCall {
 public:
  using LiveCall::LiveCall;

  // A reference to the stored string, not a copy, so a name written by AddIcon shows at the next
  // read.
  std::u16string& Name() const {
    return *const_cast<std::u16string*>(GetPrivateValue<std::u16string>(self(), kNameKey));
  }
};

std::u16string Name(IconCall& call) { return call.Name(); }

// An icon named Logo gives [object Icon="Logo"]. One made by CreateIcon has no name until AddIcon
// gives it one, and shows as [object Icon].
std::u16string ToString(IconCall& call) {
  return call.Name().empty() ? u"[object Icon]" : u"[object Icon=\"" + call.Name() + u"\"]";
}

constexpr Member kIconMembers[] = {
    Getter<Name>("name"),
    Method<ToString>("toString"),
    Method<ToString>("valueOf"),
};

// All Icon objects come from here. The name is used only when an object is made, so one that is
// found keeps the name it has.
TZObject IconFor(TZContext context, PDDoc doc, CosObj icon, const std::u16string& name) {
  return Objects().FindOrMake(doc, icon, [&] {
    return NewThingObject(context, kIconClass, kIconMembers, doc, IconDestruct,
                          [&](TZObject object) {
                            // Both values are set as the object is made, because later readers use
                            // them without testing for null.
                            SetPrivateValue(object, kNameKey, name);
                            SetPrivateValue(object, kIconKey, icon);
                          });
  });
}

void IconDocDidCloseHdl(PDDoc doc, void*) { Objects().EndDocument(doc); }

// A document member whose document is missing fails with GeneralError.
PDDoc DocumentOf(const Call& call) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  if (!doc) throw ScriptError::General();
  return doc;
}

// One value for each entry: its Icon object, or undefined for what is no icon.
void Icons(LiveCall& call) {
  const PDDoc doc = DocumentOf(call);
  // An entry that is no icon keeps its place, so positions in this array match the indexes of
  // GetNthIconName.
  ReturnObjects(call, IconsOf(doc).All(), [&](const NamedEntries::Entry& entry) {
    const auto& [name, icon] = entry;
    return IsIcon(icon) ? std::optional(IconFor(call.context(), doc, icon, name)) : std::nullopt;
  });
}

int32_t NumIcons(LiveCall& call) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  // This is a property read, so it fails with its own error type instead of the GeneralError of
  // DocumentOf.
  if (!doc) throw ScriptError(TZErrorType::kInvalidGet);
  // Counts entries that are no icons too, which keeps the count in step with the range that
  // GetNthIconName accepts.
  return Saturate(IconsOf(doc).All().size());
}

void GetIcon(LiveCall& call) {
  std::u16string name;
  call.Parse(Required("cName", name));
  const PDDoc doc = DocumentOf(call);
  const CosObj icon = IconsOf(doc).Find(name);
  // A name without an icon gives null, not an error.
  if (!IsIcon(icon)) return call.Return(nullptr);
  call.Return(IconFor(call.context(), doc, icon, name));
}

std::u16string GetNthIconName(LiveCall& call) {
  int32_t index = 0;
  call.Parse(Optional("nIndex", index));
  const auto entries = IconsOf(DocumentOf(call)).All();
  // With 3 entries, 0 to 2 pass. An index left out is 0, so it still fails when there are no
  // entries.
  if (index < 0 || index >= std::ssize(entries)) throw ScriptError::Type("nIndex");
  return entries[index].first;
}

void AddIcon(LiveCall& call) {
  std::u16string name;
  TZObject other = nullptr;
  call.Parse(Required("cName", name), Required("oIcon", other));
  call.Return(nullptr);
  const PDDoc doc = DocumentOf(call);
  // The class is tested before any private value is read, since the values read below are those of
  // an Icon object.
  if (!other || TZObjectGetClassName(other) != std::string_view(kIconClass)) {
    throw ScriptError::Type("oIcon");
  }
  // An object can outlive its document, and its stream must not be used after that.
  if (IsDead(other)) throw ScriptError::DeadObject();
  CosObj icon = *GetPrivateValue<CosObj>(other, kIconKey);
  // An icon of another document is stored as a copy of its own.
  if (GetPrivate<PDDoc>(other, kPDDocKey) != doc) {
    // A Cos object belongs to one document, so another document's tree cannot refer to it
    // directly.
    icon = HostObjects_CopyObject(icon, HostDocument_GetCosDocument(doc));
  }
  // The tree is changed first, so if that throws, the object keeps its old name.
  IconsOf(doc).Put(name, icon);
  *const_cast<std::u16string*>(GetPrivateValue<std::u16string>(other, kNameKey)) = name;
}

void RemoveIcon(LiveCall& call) {
  call.RequirePrivilege(nullptr);
  // Called for its check alone: a missing document fails before the arguments are read.
  DocumentOf(call);
  std::u16string name;
  call.Parse(Required("cName", name));
  call.Return(nullptr);
  // Only the tree's entry goes. Icon objects that scripts already hold are not touched.
  IconsOf(DocumentOf(call)).Remove(name);
}

// A form of the document whose content stream is the text, as given.
CosObj NewFormStream(CosDoc objects, std::string_view content, CosObj box) {
  const auto name = [&](QSAtom atom) { return HostObjects_NewName(objects, kDirect, atom); };
  const CosObj attributes = HostObjects_NewDict(objects, kDirect);
  HostObjects_DictPut(attributes, kType, name(kXObject));
  HostObjects_DictPut(attributes, kSubtype, name(kForm));
  HostObjects_DictPut(attributes, kFormType, HostObjects_NewInteger(objects, kDirect, 1));
  HostObjects_DictPut(attributes, kBBox, box);
  HostObjects_DictPut(attributes, kName, name(kFRM));
  // The size is passed along, so zero bytes in the content do not end it. The content must stay
  // alive while this stream reads it.
  const OwnedStream source(HostUtility_OpenMemoryStream(content.data(), content.size()));
  return HostObjects_NewStream(objects, source.get(), CosStreamForm::kDecoded, attributes);
}

TZObject CreateIcon(LiveCall& call) {
  std::string content;
  double width = kDefaultSize;
  double height = kDefaultSize;
  call.Parse(Required("cStream", content), Optional("nWidth", width), Optional("nHeight", height));
  const PDDoc doc = DocumentOf(call);
  const CosDoc objects = HostDocument_GetCosDocument(doc);
  const CosObj box = HostObjects_NewArray(objects, kDirect);
  // A PDF rectangle gives two opposite corners, so width 200 and height 50 make 0 0 200 50.
  const double corners[] = {0, 0, width, height};
  for (int32_t i = 0; const double corner : corners) {
    HostObjects_ArrayPut(box, i++, HostObjects_NewFixed(objects, kDirect, DoubleToFixed(corner)));
  }
  const CosObj icon = NewFormStream(objects, content, box);
  // The new form is not in the name tree yet; AddIcon puts it there and names it.
  return IconFor(call.context(), doc, icon, {});
}

// 0, or -1 for a file that gives no document, -2 for a page that it lacks.
int32_t ImportFromFile(PDDoc doc, const CQSPathName& path, int32_t pageNumber, CosObj& icon) {
  PDDoc source = nullptr;
  // Caught apart from the work below, because after a failure here there is no document to
  // release. With no prompt allowed, a file that needs a password ends as -1.
  if (CatchHostError([&] {
        source = HostDocument_OpenDocument(path.get(), path.fileSys(), PasswordPrompt::kNever);
      }) != kNoError) {
    return -1;
  }
  int32_t code = 0;
  // Errors are held back until the source has been released.
  const QSErrorCode error = CatchHostError([&] {
    if (pageNumber < 0 || pageNumber >= HostDocument_GetPageCount(source)) {
      // The return leaves only the lambda, so the release below still happens and -2 reaches the
      // caller.
      code = -2;
      return;
    }
    // Let go at the end of the lambda, before its document is released.
    const CSmartPDPage page(source, pageNumber);
    icon = QFPDFormFromPage(HostDocument_GetCosDocument(doc), page);
  });
  // A failure to release does not change the result, as the form is already in the target
  // document.
  IgnoreErrors([&] { HostDocument_ReleaseDocument(source); });
  return error != kNoError ? -1 : code;
}

int32_t ImportIcon(LiveCall& call) {
  DocumentOf(call);
  std::u16string name;
  // Optional, so that a path left out can be told from an empty one. Only a given path needs the
  // privilege.
  std::optional<std::u16string> diPath;
  int32_t page = 0;
  call.Parse(Required("cName", name), Optional("cDIPath", diPath), Optional("nPage", page));
  CosObj icon;
  int32_t code = 0;
  if (diPath) {
    call.RequirePrivilege(kBatchOrConsole);
    // The document's own file is the base for the path. Without one, the default file system is
    // used.
    const CQSPathName base(CQSFile(HostDocument_GetFile(DocumentOf(call))));
    const QSFileSys fileSys = base ? base.fileSys() : HostUtility_GetDefaultFileSystem();
    const CQSPathName path = CQSPathName::Adopt(
        HostUtility_PathFromDIPathText(fileSys, CQSText(*diPath).get(), base.get()), fileSys);
    code = path ? ImportFromFile(DocumentOf(call), path, page, icon) : -1;
  } else if (HostApplication_DocFromPDDoc(DocumentOf(call))) {
    // The viewer has no forms component that would let the user choose an icon.
    code = 1;
  }
  if (code != 0) return code;
  // Reached with code 0 when no path was given and the document has no window, as nothing has set
  // the icon then.
  if (icon == CosObj()) return -2;
  IconsOf(DocumentOf(call)).Put(name, icon);
  return 0;
}

constexpr Member kMembers[] = {
    Getter<Icons>("icons"),           Method<GetIcon>("getIcon"),
    Method<ImportIcon>("importIcon"), Method<RemoveIcon>("deleteIcon"),
    Method<CreateIcon>("createIcon"), Method<AddIcon>("addIcon"),
    Getter<NumIcons>("numIcons"),     Method<GetNthIconName>("getNthIconName"),
    Method<RemoveIcon>("removeIcon"),
};

}  // namespace

constinit const MemberList kDocIconMembers = kMembers;

// Gives a null object, not an error, for whatever is no living Icon. The null test comes first
// because the others need an object.
CosObj IconObjectOf(TZObject object) {
  if (!object || TZObjectGetClassName(object) != std::string_view(kIconClass) || IsDead(object)) {
    return {};
  }
  return *GetPrivateValue<CosObj>(object, kIconKey);
}

void QTZIconInit() {
  TZObjectSetConstruct(
      [](TZContext context, void* data) -> TZObject {
        const auto* record = static_cast<const IconConstructRec*>(data);
        // The record comes as an untyped pointer, so its parts are tested before use, and an unfit
        // one gives no object.
        if (!record || !record->doc || !IsIcon(record->icon)) return nullptr;
        return IconFor(context, record->doc, record->icon, record->name);
      },
      kIconClass);
  RegisterNotification<Notification::kDocDidClose>(IconDocDidCloseHdl);
}
