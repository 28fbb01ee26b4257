// FDF objects. An object owns its document until it saves or closes it; its one property, the
// delete option, lives in the document's root dictionary.
#include "objects/app/fdf.h"

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/path_name.h"
#include "hostdata/cos/cos_doc.h"
#include "objects/app/app.h"
#include "plugin/security/path_safety.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "runtime/object.h"
#include "runtime/typed_values.h"

namespace {

constexpr char kFdfClass[] = "FDF";
constexpr char kCosDocKey[] = "CosDoc";
constexpr char kDescription[] = "[object: FDF]";
// The values of the delete option run from 0 to this.
constexpr uint32_t kMaxDeleteOption = 3;

void RequirePrivilege(const Call& call) { call.RequirePrivilege(kBatchConsoleOrInit); }

CCosDoc DocumentOf(const Call& call) {
  return CCosDoc(GetPrivate<CosDoc>(call.self(), kCosDocKey));
}

// Forgets the document, which has been saved or closed.
void Drop(const Call& call) { TZObjectSetPrivateData(call.self(), kCosDocKey, nullptr); }

CQSPathName PathOf(const CQSText& diPath) { return CQSPathName(diPath.get(), true); }

// Reads the option, and first writes it when given one. A document whose root is no dictionary
// has none, and gains none.
int32_t DeleteOptionAccess(const CCosDoc& document, std::optional<int32_t> value) {
  if (!document) return 0;
  const CCosDict root = document.getRoot();
  if (root.getType() != CosType::kDict) return 0;
  if (value) {
    if (root.known(Ff_K)) root.remove(Ff_K);
    root.put(Ff_K, document.newInteger(*value, false));
    // The time of the change, as PDF writes dates.
    const CCosString now = document.newDateString(nullptr, false);
    if (!now.isNull()) root.put(M_K, now);
  }
  return root.known(Ff_K) ? CCosInteger(root.get(Ff_K)).value() : 0;
}

int32_t GetDeleteOption(LiveCall& call) { return DeleteOptionAccess(DocumentOf(call), {}); }

void SetDeleteOption(LiveCall& call, TZVal value) {
  if (TZValGetType(value) != TZValType::kNumber) throw ScriptError::Type();
  RequirePrivilege(call);
  const auto option = static_cast<uint32_t>(TZValGetInt32(value));
  if (option > kMaxDeleteOption) throw ScriptError::Type();
  DeleteOptionAccess(DocumentOf(call), static_cast<int32_t>(option));
}

bool Save(LiveCall& call) {
  RequirePrivilege(call);
  if (!DocumentOf(call)) throw ScriptError::DeadObject();
  CQSText diPath;
  call.Parse(Required("cDIPath", diPath));
  if (diPath.isEmpty()) throw ScriptError(TZErrorType::kInvalidArgs);
  const CQSPathName path = PathOf(diPath);
  if (!path || !TZIsPathNameSafe(path.fileSys(), path.get(), "fdf")) {
    throw ScriptError::NotAllowed();
  }
  // The argument's own code may have closed the document meanwhile.
  CCosDoc document = DocumentOf(call);
  if (!document) throw ScriptError::DeadObject();
  document.save(path, CCosDoc::kFdfSaveHeader);
  Drop(call);
  return true;
}

bool Close(LiveCall& call) {
  RequirePrivilege(call);
  if (CCosDoc document = DocumentOf(call)) {
    document.close();
    Drop(call);
  }
  return true;
}

std::string Describe(LiveCall&) { return kDescription; }

constexpr Member kFdfMembers[] = {
    Property<GetDeleteOption, SetDeleteOption>("deleteOption"),
    Method<Describe>("toString"),
    Method<Describe>("valueOf"),
    Method<Save>("save"),
    Method<Close>("close"),
};

QSBool FdfDestruct(TZObject object, const char*, TZObject, TZVal) {
  CCosDoc document(GetPrivate<CosDoc>(object, kCosDocKey));
  TZObjectSetPrivateData(object, kCosDocKey, nullptr);
  IgnoreErrors([&] { document.close(); });
  return true;
}

void AppNewFDF(LiveCall& call) {
  RequirePrivilege(call);
  CCosDoc document;
  document.create();
  call.Return(CQTZFDF::NewObj(call.context(), document.get()));
}

void AppOpenFDF(LiveCall& call) {
  RequirePrivilege(call);
  CQSText diPath;
  call.Parse(Required("cDIPath", diPath));
  const CQSPathName path = PathOf(diPath);
  CCosDoc document;
  document.open(path, CCosDoc::kFdfHeader);
  call.Return(CQTZFDF::NewObj(call.context(), document.get()));
}

constexpr Member kAppFdfMembers[] = {
    Method<AppOpenFDF>("openFDF"),
    Method<AppNewFDF>("newFDF"),
};

}  // namespace

bool CQTZFDF::m_instantiated = false;

bool CQTZFDF::Register() {
  if (m_instantiated) return false;
  RegisterOwnClient(Init, Term, nullptr);
  m_instantiated = true;
  return true;
}

void CQTZFDF::Init(TZContext context, void*) {
  // Contexts without the standard objects have no `app`.
  const TZObject global = TZContextGetGlobalObject(context);
  const auto app = global ? GetPrivate<TZObject>(global, kAppKey) : nullptr;
  if (app) AddMembers(app, kAppFdfMembers);
}

void CQTZFDF::Term(TZContext, void*) {}

TZObject CQTZFDF::NewObj(TZContext context, CosDoc document) {
  if (!document) return nullptr;
  const TZObject object = TZObjectCreate(context, kTemporary, kFdfClass, nullptr);
  if (!object) {
    CCosDoc(document).close();
    return nullptr;
  }
  AddMembers(object, kFdfMembers);
  TZObjectSetPrivateData(object, kCosDocKey, document);
  TZObjectSetDestructProc(object, FdfDestruct);
  TZClientAddTZObject(context, object, kFdfClass);
  return object;
}
