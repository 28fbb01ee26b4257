// Index objects: an index file of the viewer's search, its state, and builds of it whose script
// runs when they complete.
#include "objects/search/index.h"

#include <map>

#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/path_name.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/security/data_access.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "runtime/script.h"
#include "tezra/host/data.h"
#include "tezra/host/indexer.h"
#include "tezra/host/indexer_inner.h"
#include "tezra/host/lookup.h"
#include "tezra/host/lookup_inner.h"

namespace {

// Wraps the path of one search index in a script object, reads and sets its state through the
// host's lookup table, and starts builds of it through the indexer. The object owns its path and
// passes the host short-lived references to it. A build leaves its script in a map shared by the
// whole process, keyed by job id; when the host reports the job done, the callback takes the
// script out and runs it in the context that started the build.
constexpr char kIndexClass[] = "Index";
constexpr char kIndexKey[] = "IndexData";
constexpr EventKind kSearchExec{"Search", "Exec"};

// The scripts to run when a build completes, by the id of its job. Each runs once.
std::map<int32_t, std::u16string> s_IndexBuildScripts;

CQSPathName* PathOf(const Call& call) { return GetPrivate<CQSPathName*>(call.self(), kIndexKey); }

// For members that can't work without a path: it raises a general error where PathOf would give
// null. GetName uses PathOf itself, and so answers undefined instead.
const CQSPathName& RequirePath(const Call& call) {
  const CQSPathName* path = PathOf(call);
  if (!path) throw ScriptError::General();
  return *path;
}

// The result borrows the path's pointers and must not outlive it.
IndexRef RefOf(const CQSPathName& path) { return {path.get(), path.fileSys(), 0}; }

void IndexBuildDoneProc(CatalogJob job, void*, void* clientData) {
  const auto entry = s_IndexBuildScripts.find(job->id);
  if (entry == s_IndexBuildScripts.end()) return;
  const std::u16string script = std::move(entry->second);
  // The entry goes before the script runs, so the script may itself start a build, and even one
  // whose job gets the same id keeps its new entry.
  s_IndexBuildScripts.erase(entry);
  const auto context = static_cast<TZContext>(clientData);
  // Host errors raised by the script are caught here and don't travel back into the indexer that
  // made the call.
  CatchHostError([&] {
    const TempScope scope(context);
    RunScript(nullptr, script, NewEvent(context, kSearchExec));
  });
}

std::optional<CQSText> GetName(LiveCall& call) {
  const CQSPathName* path = PathOf(call);
  if (!path) return std::nullopt;
  const IndexRef reference = RefOf(*path);
  const QSText name = HostLookup_GetIndexName(&reference);
  if (!name) return std::nullopt;
  return CQSText::Adopt(name);
}

CQSText GetPath(LiveCall& call) {
  const CQSPathName& path = RequirePath(call);
  // The access is put to the data-access check, with the document and the path, before any text of
  // the path is made for the script.
  TZDocPathAccessAttempt(CallingDocument(), path.fileSys(), path.get());
  return path.getNewQSText(CQSPathName::kDeviceIndependent);
}

uint32_t FlagsOf(const Call& call) {
  const IndexRef reference = RefOf(RequirePath(call));
  // The flags are asked of the host at each read and not kept, so a change made elsewhere in the
  // viewer shows at once.
  return HostLookup_GetIndexFlags(&reference);
}

bool GetAvailable(LiveCall& call) { return (FlagsOf(call) & kIndexAvailable) != 0; }

bool GetSelected(LiveCall& call) { return (FlagsOf(call) & kIndexSelected) != 0; }

// The whole state is written: availability is the viewer's to say.
void SetSelected(LiveCall& call, bool selected) {
  const IndexRef reference = RefOf(RequirePath(call));
  HostLookup_SetIndexFlags(&reference, selected ? uint32_t{kIndexSelected} : 0);
}

TZObject Build(Call& call) {
  if (!HasIndexer()) throw ScriptError::NotSupportedHFT("Catalog");
  // The privilege is required before the arguments are parsed and before a job can start.
  call.RequirePrivilege(kBatchOrConsole);
  std::u16string script;
  bool rebuildAll = false;
  call.Parse(Optional("cExpr", script), Optional("bRebuildAll", rebuildAll));
  const CQSPathName& path = RequirePath(call);
  const CatalogJob job = HostIndexerInner_StartJob(
      path.fileSys(), path.get(), rebuildAll ? JobType::kRebuild : JobType::kBuild,
      MakeCallback(IndexBuildDoneProc), call.context());
  if (!job) throw ScriptError::General();
  const TZObject object = QTZCatalogJobNewObj(call.context(), job);
  // A job without a script of its own must not run one left by an earlier job of the same id.
  if (script.empty()) {
    s_IndexBuildScripts.erase(job->id);
  } else {
    s_IndexBuildScripts[job->id] = script;
  }
  // Gives up the reference that came with starting the job. This has to follow the last use of
  // job->id; the script's object holds a reference of its own.
  HostIndexerInner_ReleaseJob(job);
  return object;
}

constexpr Member kIndexMembers[] = {
    Getter<GetName>("name"),
    Getter<GetPath>("path"),
    Getter<GetAvailable>("available"),
    Property<GetSelected, SetSelected>("selected"),
};

// Kept apart from the other members so that an index object gets `build` only where there is an
// indexer.
constexpr Member kBuildMembers[] = {Method<Build>("build")};

QSBool IndexDestructProc(TZObject object, const char*, TZObject, TZVal) {
  delete GetPrivate<CQSPathName*>(object, kIndexKey);
  TZObjectSetPrivateData(object, kIndexKey, nullptr);
  return true;
}

}  // namespace

// Both `catalog` and `search` call this when they are set up, so neither depends on the other
// having come first.
void FetchSearchTables() {
  EnsureTable(gHostLookupHFT, "HostLookup", 0);
  EnsureTable(gHostIndexerHFT, "HostIndexer", 0);
  EnsureTable(gHostIndexerInnerHFT, "HostIndexerInner", 0);
  EnsureTable(gHostLookupInnerHFT, "HostLookupInner", 0);
}

bool HasIndexer() { return gHostIndexerHFT && gHostIndexerInnerHFT; }

TZObject QTZIndexNewObj(TZContext context, const IndexRef& reference) {
  // Until the release below, the unique_ptr owns the copy and frees it if no object can be made.
  // From then on IndexDestructProc deletes it.
  auto path = std::make_unique<CQSPathName>(reference.path, reference.fileSys);
  const TZObject object = TZObjectCreate(context, kTemporary, kIndexClass, nullptr);
  if (!object) return nullptr;
  TZObjectSetParent(object, nullptr);
  AddMembers(object, kIndexMembers);
  if (HasIndexer()) AddMembers(object, kBuildMembers);
  TZObjectSetDestructProc(object, IndexDestructProc);
  TZObjectSetPrivateData(object, kIndexKey, path.release());
  return object;
}
