// The members that state a document's requirements, and convert its colours through the host.
#include "foundation/atoms.h"
#include "hostdata/cos/dictionaries.h"
#include "objects/color/color_convert_action.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "plugin/security/document_trust.h"
#include "tezra/host/chroma.h"
#include "tezra/host/document.h"
#include "tezra/owned.h"

namespace {

// The requirement members edit the array that the catalog holds under Requirements_K, whose
// entries are dictionaries with their type as a name under S_K. They check the privilege, the
// argument, the document's permission and the type, in that order, before they touch the array.
// The colour members first make sure of the host's chroma functions, and leave the colour work
// itself to the host. Both groups are published through kDocColorMembers.
constexpr char kChromaTable[] = "HostChroma";
constexpr char kColorServices[] = "QorvColor";

// The document, without a dead test: a closed one has none, which is a GeneralError.
PDDoc ModifiableDocument(Call& call) {
  const PDDoc doc = call.Private<PDDoc>(kPDDocKey);
  if (HostDocument_RequestPermission(doc, PermissionObject::kDocument,
                                     PermissionOperation::kModify) != PermissionStatus::kGranted) {
    throw ScriptError::NotAllowed();
  }
  return doc;
}

QSAtom RequirementType(Call& call) {
  // Comes before Parse, so that a caller without the privilege is refused before any code of its
  // argument can run.
  call.RequirePrivilege(kBatchOrConsole);
  std::string type;
  call.Parse(Required("cType", type));
  return HostKernel_AtomFromString(type.c_str());
}

// The index of the first requirement of that type, or -1.
int32_t FindRequirement(CosObj requirements, QSAtom type) {
  const int32_t count = HostObjects_ArrayLength(requirements);
  for (int32_t index = 0; index < count; ++index) {
    const CosObj kind = HostObjects_DictGet(HostObjects_ArrayGet(requirements, index), S_K);
    // The kind is tested first, so that only a name is asked for its name value; other entries are
    // passed over. A type that is not handled gives -1 even where the array lists it.
    if (HostObjects_GetType(kind) == CosType::kName && HostObjects_GetNameValue(kind) == type &&
        IsHandledRequirementType(type)) {
      return index;
    }
  }
  return -1;
}

CosObj CatalogOf(PDDoc doc) { return HostObjects_GetRoot(HostDocument_GetCosDocument(doc)); }

void AddRequirement(Call& call) {
  const QSAtom type = RequirementType(call);
  const PDDoc doc = ModifiableDocument(call);
  if (!IsHandledRequirementType(type)) throw ScriptError::Type("cType");

  const CosObj requirements = PICosArrayEnsure(CatalogOf(doc), Requirements_K, kDirect);
  // Adding a type that is already listed changes nothing, so repeated calls leave one entry.
  if (FindRequirement(requirements, type) >= 0) return;
  const CosDoc objects = HostDocument_GetCosDocument(doc);
  const CosObj requirement = HostObjects_NewDict(objects, kIndirect);
  HostObjects_DictPut(requirement, S_K, HostObjects_NewName(objects, kDirect, type));
  // The length as index appends: with two entries, the new one goes in at 2.
  HostObjects_ArrayInsert(requirements, HostObjects_ArrayLength(requirements), requirement);
}

void RemoveRequirement(Call& call) {
  const QSAtom type = RequirementType(call);
  const PDDoc doc = ModifiableDocument(call);
  if (!IsHandledRequirementType(type)) throw ScriptError::Type("cType");

  const CosObj catalog = CatalogOf(doc);
  // A missing entry, or one that is no array, counts as nothing to remove: no array is made and no
  // error is raised.
  if (!HostObjects_DictKnown(catalog, Requirements_K)) return;
  const CosObj requirements = HostObjects_DictGet(catalog, Requirements_K);
  if (HostObjects_GetType(requirements) != CosType::kArray) return;
  if (const int32_t index = FindRequirement(requirements, type); index >= 0) {
    // Takes out the first match only, so the loop in FindRequirement never runs over an array that
    // is changing.
    HostObjects_ArrayRemoveNth(requirements, index);
  }
}

// `missing` only names in the error what the member needs; the test is the same for both names.
void RequireChroma(const char* missing) {
  if (!HasHostChroma()) throw ScriptError::NotSupportedHFT(missing);
}

TZObject GetColorConvertAction(DocCall& call) {
  RequireChroma(kChromaTable);
  call.Document();
  return CreateColorConvertAction(call.context());
}

std::nullptr_t ColorConvertPage(DocCall& call) {
  RequireChroma(kChromaTable);
  int32_t page = 0;
  TZObject actions = nullptr, inkActions = nullptr;
  call.Parse(Required("pageNum", page), Required("actions", actions),
             Required("inkActions", inkActions));
  const TZContext context = call.context();
  ColorConvertRequest request =
      CreatePDColorConvertParams(NewValue(context, actions), NewValue(context, inkActions));
  // Only now, since the rules' getters may have closed the document.
  const PDDoc doc = call.Document(PermissionOperation::kModify);
  bool changed = false;
  // Zero is success; any other result is raised as error 14.
  if (HostChroma_ConvertPage(doc, request.get(), page, &changed) != 0) {
    throw ScriptError::Raise(14);
  }
  return nullptr;
}

void EmbedOutputIntent(DocCall& call) {
  RequireChroma(kColorServices);
  CQSText name;
  call.Parse(Required("outputIntentColorSpace", name));
  const PDDoc doc = call.Document(PermissionOperation::kModify);

  PDColorProfile profile = nullptr;
  if (!HostChroma_FindProfile(&profile, name.get())) throw call.Failure();
  // Set only once a profile was found, so that every later exit, a throw included, releases it.
  const OnExit releaseProfile([&] { HostChroma_ReleaseProfile(profile); });
  PDOutputIntent intent = nullptr;
  if (!HostChroma_MakeOutputIntent(profile, &intent)) throw call.Failure();
  // Guards run in reverse order, so the intent is released before the profile it was made from.
  const OnExit releaseIntent([&] { HostChroma_ReleaseOutputIntent(intent); });
  HostChroma_EmbedOutputIntent(doc, intent);
}

constexpr Member kMembers[] = {
    Method<AddRequirement>("addRequirement"),
    Method<RemoveRequirement>("removeRequirement"),
    Method<GetColorConvertAction>("getColorConvertAction"),
    Method<ColorConvertPage>("colorConvertPage"),
    Method<EmbedOutputIntent>("embedOutputIntent"),
};

}  // namespace

// constinit demands constant initialization, so static initializers in other files find the list
// ready.
constinit const MemberList kDocColorMembers = kMembers;
