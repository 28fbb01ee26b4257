// Data objects, which stand for the files embedded in a document.
#include "objects/doc/dataobject/data_object.h"

#include "foundation/notifications.h"
#include "objects/doc/dataobject/embedded_files.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_things.h"
#include "runtime/conversions.h"
#include "tezra/host/document.h"

namespace {

// Makes the script objects for the files embedded in a document, one for each document and entry
// name. An object holds the name and not the file specification, so EntryProperty and
// SetDescription look the entry up again at each use and notice when it was replaced or removed.
// DataObjectFor finds or makes the object in the Objects() table, and the handler that
// QTZDataObjectInit registers ends a document's objects when it closes.
constexpr char kDataClass[] = "Data";
constexpr char kNameKey[] = "DataObject";

DocThings<std::u16string>& Objects() {
  static DocThings<std::u16string> objects;
  return objects;
}

QSBool DataDestruct(TZObject object, const char*, TZObject, TZVal) {
  FreePrivateValue<std::u16string>(object, kNameKey);
  return true;
}

class DataCall : public DocCall {
 public:
  using DocCall::DocCall;

  // Set once, when DataObjectFor makes the object; it is both the key in Objects() and the name
  // looked up in the document.
  const std::u16string& Name() const { return *GetPrivateValue<std::u16string>(self(), kNameKey); }
  // The null object once the entry was removed.
  CosObj FileSpec() const { return FindEmbeddedFile(Document(), Name()); }
};

std::u16string Name(DataCall& call) { return call.Name(); }

std::u16string ToString(DataCall& call) { return u"[object Data=\"" + call.Name() + u"\"]"; }

// A property of the entry, or null when it is gone or has none.
template <class Result, Result (*kRead)(CosObj)>
void EntryProperty(DataCall& call) {
  const CosObj fileSpec = call.FileSpec();
  if (fileSpec == CosObj()) return call.Return(nullptr);
  const auto value = kRead(fileSpec);
  // Dates come first because an optional date would also pass the has_value test below, while it
  // has to be stored through TZValSetTime.
  if constexpr (std::is_same_v<Result, std::optional<QSTimeRec>>) {
    if (!value) return call.Return(nullptr);
    TZValSetTime(call.value(), &*value);
  } else if constexpr (requires { value.has_value(); }) {
    // Optional texts become null when absent. The path and the size are plain values and take the
    // last branch.
    value ? call.Return(*value) : call.Return(nullptr);
  } else {
    call.Return(value);
  }
}

void SetDescription(DataCall& call, const std::u16string& description) {
  const PDDoc doc = call.Document(PermissionOperation::kModify, PermissionObject::kEmbeddedFile);
  // When the entry is gone the assignment changes nothing and raises no error here, just as the
  // getters then give null.
  if (const CosObj fileSpec = FindEmbeddedFile(doc, call.Name()); fileSpec != CosObj()) {
    // The argument types select the overload that writes to a file specification, so this does not
    // call itself.
    SetDescription(fileSpec, description);
  }
}

constexpr Member kDataMembers[] = {
    Getter<Name>("name"),
    Getter<EntryProperty<std::u16string, FileNameOf>>("path"),
    Getter<EntryProperty<std::optional<std::string>, MimeTypeOf>>("MIMEType"),
    Getter<EntryProperty<int64_t, SizeOf>>("size"),
    Getter<EntryProperty<std::optional<QSTimeRec>, CreationDateOf>>("creationDate"),
    Getter<EntryProperty<std::optional<QSTimeRec>, ModDateOf>>("modDate"),
    Property<EntryProperty<std::optional<std::u16string>, DescriptionOf>, SetDescription>(
        "description"),
    Method<ToString>("toString"),
    Method<ToString>("valueOf"),
};

void DataDocDidCloseHdl(PDDoc doc, void*) { Objects().EndDocument(doc); }

}  // namespace

TZObject DataObjectFor(TZContext context, PDDoc doc, const std::u16string& name) {
  return Objects().FindOrMake(doc, name, [&] {
    return NewThingObject(context, kDataClass, kDataMembers, doc, DataDestruct,
                          [&](TZObject object) { SetPrivateValue(object, kNameKey, name); });
  });
}

void QTZDataObjectInit() { RegisterNotification<Notification::kDocDidClose>(DataDocDidCloseHdl); }
