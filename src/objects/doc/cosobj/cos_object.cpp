// CosObj objects: script handles on single PDF objects, which other plug-ins make by class name.
#include "objects/doc/cosobj/cos_object.h"

#include <charconv>

#include "foundation/notifications.h"
#include "foundation/object_bytes.h"
#include "objects/doc/doc_things.h"
#include "runtime/clients.h"
#include "runtime/members.h"
#include "tezra/host/document.h"

namespace {

// Gives scripts temporary objects that stand for single PDF objects and show their type and value
// as text. CosObjConstruct finds the document of the handle it is given and asks the Objects()
// table for the object already made for that pair; Make runs when there is none. The handle is
// kept as private data under kObjectKey, where ToString, ValueOf and CosObjOf read it back and
// CosObjDestruct frees it. QTZCosObjInit has to run first, as it registers both the constructor
// and the handler that ends a document's objects when it closes.
constexpr char kCosObjClass[] = "CosObj";
constexpr char kObjectKey[] = "CosObj";

// Keyed by handle, which the host gives each object, direct or not, for as long as its document is
// open.
DocThings<CosObj>& Objects() {
  static DocThings<CosObj> objects;
  return objects;
}

struct TypeLabel {
  CosType type;
  const char* label;
};

// The first is also that of every type without a row of its own.
constexpr TypeLabel kTypeLabels[] = {
    {CosType::kNull, "Null"},         {CosType::kInteger, "Integer: "},
    {CosType::kReal, "Fixed: "},      {CosType::kBoolean, "Boolean: "},
    {CosType::kName, "Name: /"},      {CosType::kString, "String: \""},
    {CosType::kArray, "[Array]"},     {CosType::kDict, "<<Dict>>"},
    {CosType::kStream, "<<Stream>>"},
};

// The text of a number, name, boolean or string; empty for any other object.
std::u16string ValueText(CosObj object) {
  const CosType type = HostObjects_GetType(object);
  switch (type) {
    case CosType::kInteger:
      return FromUtf8(std::to_string(HostObjects_GetIntegerValue(object)));
    case CosType::kReal: {
      char digits[32];
      // The host's fixed number is the value times 65536, so 98304 gives 1.5.
      const double value = HostObjects_GetFixedValue(object) / 65536.0;
      // The shortest text that reads back as the same double has at most 24 characters, so 32 are
      // enough. No terminator is written, so the view has to end at the returned pointer.
      return FromUtf8(std::string_view(digits, std::to_chars(digits, std::end(digits), value).ptr));
    }
    case CosType::kBoolean:
      return HostObjects_GetBooleanValue(object) ? u"true" : u"false";
    case CosType::kName:
    case CosType::kString:
      return CQSText(object).Units();
    default:
      return {};
  }
}

// The pointer is followed without a test, so self must be an object to which Make has given its
// handle.
CosObj ObjectOf(LiveCall& call) { return *GetPrivateValue<CosObj>(call.self(), kObjectKey); }

std::u16string ToString(LiveCall& call) {
  const CosObj object = ObjectOf(call);
  const CosType type = HostObjects_GetType(object);
  const auto* row = std::ranges::find(kTypeLabels, type, &TypeLabel::type);
  const char* label = row != std::end(kTypeLabels) ? row->label : kTypeLabels[0].label;
  // The integer 5 gives [object CosObj=Integer: 5]. The label of a string opens a quotation mark,
  // so only that type needs one closed before the bracket.
  return u"[object CosObj=" + FromUtf8(label) + ValueText(object) +
         (type == CosType::kString ? u"\"]" : u"]");
}

std::u16string ValueOf(LiveCall& call) {
  const CosObj object = ObjectOf(call);
  // Null alone gets a word here; an array, a dictionary or a stream gives an empty text.
  return HostObjects_GetType(object) == CosType::kNull ? u"null" : ValueText(object);
}

constexpr Member kMembers[] = {
    Method<ToString>("toString"),
    Method<ValueOf>("valueOf"),
};

QSBool CosObjDestruct(TZObject object, const char*, TZObject, TZVal) {
  FreePrivateValue<CosObj>(object, kObjectKey);
  return true;
}

TZObject Make(TZContext context, PDDoc doc, CosObj object) {
  const TZObject made = TZObjectCreate(context, kTemporary, kCosObjClass, nullptr);
  TZObjectSetParent(made, nullptr);
  AddMembers(made, kMembers);
  TZObjectSetPrivateData(made, kPDDocKey, doc);
  SetPrivateValue(made, kObjectKey, object);
  TZObjectSetDestructProc(made, CosObjDestruct);
  return made;
}

TZObject CosObjConstruct(TZContext context, void* data) {
  if (!data) return nullptr;
  const CosObj object = *static_cast<const CosObj*>(data);
  const CosDoc objects = HostObjects_GetDocument(object);
  const PDDoc doc = objects ? HostDocument_DocFromCosDocument(objects) : nullptr;
  // Without a document there is no key for the table and no closing to end the object, so each
  // such call makes a new one.
  if (!doc) return Make(context, nullptr, object);
  return Objects().FindOrMake(doc, object, [&] { return Make(context, doc, object); });
}

void CosObjDocDidCloseHdl(PDDoc doc, void*) { Objects().EndDocument(doc); }

}  // namespace

CosObj CosObjOf(TZObject object) {
  // The class is tested before the private value is read, because only objects of this class hold
  // a CosObj under the key.
  if (!object || TZObjectGetClassName(object) != std::string_view(kCosObjClass) || IsDead(object)) {
    return {};
  }
  return *GetPrivateValue<CosObj>(object, kObjectKey);
}

void QTZCosObjInit() {
  RegisterNotification<Notification::kDocDidClose>(CosObjDocDidCloseHdl);
  TZObjectSetConstruct(CosObjConstruct, kCosObjClass);
}
