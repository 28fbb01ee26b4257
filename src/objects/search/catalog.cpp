// The global object `catalog`, through which scripts see the viewer's indexer, and its jobs.
#include "objects/search/catalog.h"

#include "foundation/host_error.h"
#include "foundation/path_name.h"
#include "objects/search/index.h"
#include "runtime/members.h"
#include "tezra/host/indexer.h"
#include "tezra/host/indexer_inner.h"

namespace {

// Shows the host indexer's jobs to scripts as objects and lets a script list them, cancel one or
// make an index object for a path. Each job object keeps its own reference to the host's job under
// a private key; its getters fetch the handle from there, ask the host afresh, and the destruct
// procedure gives the reference back. The global object is added only once the indexer's tables
// have been fetched and found, so the list of jobs calls the host without checking again.
constexpr char kJobClass[] = "CatalogJob";
constexpr char kJobKey[] = "CatalogJobData";

constexpr const char* kJobTypes[] = {"Build", "Rebuild", "Purge"};
constexpr const char* kJobStates[] = {"Pending", "Processing", "Completed", "CompletedWithErrors"};

CatalogJob JobOf(TZObject object) { return GetPrivate<CatalogJob>(object, kJobKey); }

void GetJobPath(Call& call) {
  const CatalogJob job = JobOf(call.self());
  QSPathName path = nullptr;
  QSFileSys fileSys = nullptr;
  if (!job || !HostIndexerInner_GetJobPath(job, &path, &fileSys)) return;
  const CQSText text = CQSPathName(path, fileSys).getNewQSText(CQSPathName::kDeviceIndependent);
  // Without a job, a host answer or a text, nothing is returned and the script sees undefined, not
  // an error.
  if (text.get()) call.Return(text);
}

// Codes from 1; one without a name leaves the answer undefined.
template <size_t kCount>
void ReturnCode(Call& call, bool known, int32_t code, const char* const (&names)[kCount]) {
  // The names stand in the order of the host's codes. With the three job types, code 2 gives
  // names[1], "Rebuild", while 0 and 4 fall outside and return nothing. The lower bound is tested
  // before the cast, so a negative code can't turn into a huge index.
  if (known && code >= 1 && static_cast<size_t>(code) <= kCount) call.Return(names[code - 1]);
}

void GetJobType(Call& call) {
  const CatalogJob job = JobOf(call.self());
  int32_t code = 0;
  const bool known = job && HostIndexerInner_GetJobType(job, &code);
  ReturnCode(call, known, code, kJobTypes);
}

void GetJobStatus(Call& call) {
  const CatalogJob job = JobOf(call.self());
  int32_t code = 0;
  const bool known = job && HostIndexerInner_GetJobStatus(job, &code);
  ReturnCode(call, known, code, kJobStates);
}

constexpr Member kJobMembers[] = {
    Getter<GetJobPath>("path"),
    Getter<GetJobType>("type"),
    Getter<GetJobStatus>("status"),
};

QSBool JobDestructProc(TZObject object, const char*, TZObject, TZVal) {
  // A host error is swallowed here so that the slot is still cleared and the procedure still
  // answers true.
  if (const CatalogJob job = JobOf(object)) IgnoreErrors([&] { HostIndexerInner_ReleaseJob(job); });
  TZObjectSetPrivateData(object, kJobKey, nullptr);
  return true;
}

// Without the indexer's table the answer is false, the same as for a busy indexer.
bool GetIsIdle(Call&) { return gHostIndexerHFT && !HostIndexer_IsBusy(); }

std::vector<TZObject> GetJobs(Call& call) {
  CatalogJob* jobs = nullptr;
  int32_t count = 0;
  HostIndexerInner_GetJobs(&jobs, &count);
  std::vector<TZObject> objects;
  for (int32_t index = 0; index < count; ++index) {
    objects.push_back(QTZCatalogJobNewObj(call.context(), jobs[index]));
  }
  // The host's array is freed only after the loop, because the handles are read from it; the
  // objects live on through the references they acquired themselves.
  if (jobs) HostIndexerInner_FreeJobs(jobs, count);
  return objects;
}

void RequireIndexer() {
  if (!HasIndexer()) throw ScriptError::NotSupportedHFT("Catalog");
}

// Any path will do: the index file need not exist yet.
TZObject GetIndex(Call& call) {
  RequireIndexer();
  CQSText path;
  call.Parse(Required("cDIPath", path));
  const CQSPathName name(path.get(), true);
  // The reference only borrows the pointers of the local name, which is enough because the new
  // object makes its own copy before this returns.
  return QTZIndexNewObj(call.context(), {name.get(), name.fileSys(), 0});
}

void Remove(Call& call) {
  RequireIndexer();
  TZObject job = nullptr;
  call.Parse(Required("oJob", job));
  const CatalogJob handle = job ? JobOf(job) : nullptr;
  // An object that carries no job handle is refused in the same way as a job the host will not
  // cancel.
  if (!handle || !HostIndexerInner_CancelJob(handle)) throw ScriptError::General();
  call.Return(nullptr);
}

constexpr Member kCatalogMembers[] = {
    Getter<GetIsIdle>("isIdle"),
    Getter<GetJobs>("jobs"),
    Method<GetIndex>("getIndex"),
    Method<Remove>("remove"),
};

}  // namespace

TZObject QTZCatalogJobNewObj(TZContext context, CatalogJob job) {
  const TZObject object = TZObjectCreate(context, kTemporary, kJobClass, nullptr);
  if (!object) return nullptr;
  TZObjectSetParent(object, nullptr);
  AddMembers(object, kJobMembers);
  // This reference is the one JobDestructProc releases. It is taken only after the object exists,
  // so the early return above leaves nothing to give back.
  TZObjectSetPrivateData(object, kJobKey, HostIndexerInner_AcquireJob(job));
  TZObjectSetDestructProc(object, JobDestructProc);
  return object;
}

void QTZCatalogInit(TZContext context) {
  // The tables must be fetched first, since HasIndexer only looks at whether they are there.
  FetchSearchTables();
  if (!HasIndexer()) return;
  AddGlobalObject(context, "catalog", "Catalog", kCatalogMembers);
}
