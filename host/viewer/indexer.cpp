// The indexer's jobs. They are recorded and not carried out: each one is taken up at one idle time
// and completes at the next, when its procedure is called.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/path.h"
#include "core/report.h"
#include "tezra/host/application.h"
#include "tezra/host/indexer.h"
#include "tezra/host/indexer_inner.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
#include "viewer/recorded.h"

namespace host {
namespace {

// Keeps the jobs in a map by id, and a job's handle is the address of a record inside its map
// entry, which stays put while other jobs come and go. Starting a job queues it and registers
// StepJobs as an idle procedure, which moves the first unfinished job one step per call and
// unregisters itself when there is none. A job is erased once it is both off the list and without
// references, whichever comes last.
void ReleasePath(QSPathName path) { HostUtility_ReleasePath(nullptr, path); }

struct Job {
  _t_CatalogJob handle{};  // First, so that a handle leads to its job.
  int32_t references = 0;
  bool listed = true;
  std::filesystem::path file;
  Owned<QSPathName, ReleasePath> path;
  JobType type = JobType::kBuild;
  JobStatus status = JobStatus::kPending;
  IndexBuildDoneProc done = nullptr;
  void* clientData = nullptr;
};

constexpr const char* kJobVerbs[] = {"", "build", "rebuild", "purge"};

int32_t s_lastId = 0;
// By id, which also keeps the order in which they were queued.
std::map<int32_t, Job> s_jobs;
bool s_stepping = false;

// The address is compared as well as the id, so a copy of a handle's record made elsewhere is not
// taken for the job.
Job* Find(CatalogJob handle) {
  if (!handle) return nullptr;
  const auto found = s_jobs.find(handle->id);
  return found != s_jobs.end() && &found->second.handle == handle ? &found->second : nullptr;
}

Job& Live(CatalogJob handle) {
  Job* job = Find(handle);
  Require(job != nullptr, "That is no job of the indexer.");
  return *job;
}

// The job may be gone when this returns, so callers must not touch it afterwards.
void FreeIfDone(Job& job) {
  if (job.listed || job.references > 0) return;
  s_jobs.erase(job.handle.id);
}

void StepJobs(void*);

void KeepStepping() {
  // Registers StepJobs just once for a run of work; the flag stays set until StepJobs finds
  // nothing to do.
  if (std::exchange(s_stepping, true)) return;
  HostApplication_RegisterIdleProc(StepJobs, nullptr, 0);
}

// Takes the first job that has not completed one step further.
void StepJobs(void*) {
  for (auto& [id, job] : s_jobs) {
    if (job.status == JobStatus::kPending) {
      job.status = JobStatus::kProcessing;
      // One step per call: with two jobs queued, the calls start the first, complete the first,
      // start the second, complete the second, and the fifth unregisters.
      return;
    }
    if (job.status == JobStatus::kProcessing) {
      job.status = JobStatus::kCompleted;
      // The procedure may cancel the job or give up its reference. This extra one keeps the entry
      // alive until the call has returned.
      ++job.references;
      TryAndReport([&] { job.done(&job.handle, nullptr, job.clientData); });
      --job.references;
      FreeIfDone(job);
      // Returning here also matters because the procedure or FreeIfDone may have erased the entry
      // that the loop stands on.
      return;
    }
  }
  s_stepping = false;
  HostApplication_UnregisterIdleProc(StepJobs, nullptr);
}

}  // namespace

bool HostIndexer_IsBusy() {
  for (const auto& [id, job] : s_jobs) {
    if (job.status == JobStatus::kPending || job.status == JobStatus::kProcessing) return true;
  }
  return false;
}

CatalogJob HostIndexerInner_StartJob(QSFileSys, QSPathName path, JobType type,
                                     IndexBuildDoneProc done, void* clientData) {
  const auto kind = static_cast<size_t>(type);
  // Kind 0 has an empty verb and is refused. The checks come before an id is taken, so a refused
  // call leaves no job behind.
  Require(kind >= 1 && kind < std::size(kJobVerbs), "There is no such kind of job.");
  Require(done != nullptr);
  const std::filesystem::path file = PathOf(path);
  const int32_t id = ++s_lastId;
  Job& job = s_jobs[id];
  job.handle = {0, id};
  // This reference belongs to the caller, who gives it up with HostIndexerInner_ReleaseJob. The
  // job stays listed even after that, until it is cancelled.
  job.references = 1;
  job.file = file;
  // The job makes a path of its own, so it does not depend on how long the caller keeps the one
  // passed in.
  job.path.reset(NewPathName(file));
  job.type = type;
  job.done = done;
  job.clientData = clientData;
  Record(std::string(kJobVerbs[kind]) + " the index " + file.string());
  KeepStepping();
  return &job.handle;
}

CatalogJob HostIndexerInner_AcquireJob(CatalogJob handle) {
  ++Live(handle).references;
  return handle;
}

void HostIndexerInner_ReleaseJob(CatalogJob handle) {
  Job& job = Live(handle);
  Require(job.references > 0, "The job has no reference to give up.");
  --job.references;
  FreeIfDone(job);
}

void HostIndexerInner_GetJobs(CatalogJob** jobs, int32_t* count) {
  std::vector<CatalogJob> listed;
  for (auto& [id, job] : s_jobs) {
    // Each handle carries a reference for the caller, which HostIndexerInner_FreeJobs gives back
    // along with the array.
    if (job.listed) listed.push_back(HostIndexerInner_AcquireJob(&job.handle));
  }
  Deref(count) = static_cast<int32_t>(listed.size());
  Deref(jobs) = new CatalogJob[listed.size() + 1];
  std::ranges::copy(listed, *jobs);
}

void HostIndexerInner_FreeJobs(CatalogJob* jobs, int32_t count) {
  if (!jobs) return;
  for (int32_t index = 0; index < count; ++index) HostIndexerInner_ReleaseJob(jobs[index]);
  delete[] jobs;
}

bool HostIndexerInner_GetJobPath(CatalogJob handle, QSPathName* path, QSFileSys* fileSys) {
  const Job* job = Find(handle);
  if (!job) return false;
  // The path still belongs to the job and goes when the job does, so the caller must not release
  // it.
  Deref(path) = job->path.get();
  Deref(fileSys) = DefaultFileSystem();
  return true;
}

bool HostIndexerInner_GetJobType(CatalogJob handle, int32_t* type) {
  const Job* job = Find(handle);
  if (job) Deref(type) = static_cast<int32_t>(job->type);
  return job != nullptr;
}

bool HostIndexerInner_GetJobStatus(CatalogJob handle, int32_t* status) {
  const Job* job = Find(handle);
  if (job) Deref(status) = static_cast<int32_t>(job->status);
  return job != nullptr;
}

bool HostIndexerInner_CancelJob(CatalogJob handle) {
  Job* job = Find(handle);
  if (!job || !job->listed) return false;
  job->listed = false;
  // StepJobs passes over this status, so a job cancelled before completion does not have its
  // procedure called. A completed job keeps its status.
  if (job->status != JobStatus::kCompleted) job->status = JobStatus::kCompletedWithErrors;
  FreeIfDone(*job);
  return true;
}

}  // namespace host
