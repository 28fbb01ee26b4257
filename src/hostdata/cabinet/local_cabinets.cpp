// Named cabinets kept as files in the user's preferences folder.
#include "hostdata/cabinet/local_cabinets.h"

#include "foundation/host_error.h"
#include "foundation/str_class.h"
#include "foundation/stream.h"
#include "hostdata/cabinet/cabinet_values.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/utility.h"

namespace {

CQSCabLocalMgr* s_manager = nullptr;

CQSCabLocalMgr& Manager() {
  if (!s_manager) s_manager = new CQSCabLocalMgr;
  return *s_manager;
}

std::string Encoded(const std::string& name) {
  return std::string(
      TZStrView(QSCabEncodeName(CTZStr::FromBytes(name, TZEncoding::kDetect)).get()));
}

// The file's path, and when `create` is set its folder is made; null when that cannot be.
struct FilePath {
  QSFileSys fileSys = nullptr;
  QSPathName path = nullptr;

  FilePath(const CQSCabLocalMgr::Names& names, bool create) {
    QSPathName preferences = nullptr;
    if (HostApplication_GetSpecialFolder(QVSpecialCategory::kUser, QVSpecialFolder::kPreferences,
                                         create, &fileSys, &preferences) != kNoError) {
      return;
    }
    const QSPathName folder =
        HostUtility_PathFromDIPath(fileSys, (Encoded(names.first) + "/").c_str(), preferences);
    HostUtility_ReleasePath(fileSys, preferences);
    if (!folder) return;
    const OnExit releaseFolder([&] { HostUtility_ReleasePath(fileSys, folder); });
    QSFileSysItemProps properties;
    if (HostUtility_GetItemProperties(fileSys, folder, &properties) != kNoError) return;
    if (!properties.exists) {
      if (!create || HostUtility_CreateFolder(fileSys, folder, true) != kNoError) return;
    } else if (properties.type != QSFileSysItemType::kFolder) {
      return;
    }
    path = HostUtility_PathFromDIPath(fileSys, Encoded(names.second).c_str(), folder);
  }
  FilePath(const FilePath&) = delete;
  FilePath& operator=(const FilePath&) = delete;
  ~FilePath() {
    if (path) HostUtility_ReleasePath(fileSys, path);
  }
};

}  // namespace

CQSCabLocalMgr::~CQSCabLocalMgr() {
  for (QSCabinet cabinet : idleReleases_) {
    IgnoreErrors([&] { HostApplication_UnregisterIdleProc(IdleRelease, cabinet); });
  }
  while (!names_.empty()) {
    const QSCabinet cabinet = names_.begin()->first;
    IgnoreErrors([&] { saveCab(cabinet, names_.begin()->second); });
    HostData_DestroyCabinet(cabinet);
    cabinets_.erase(names_.begin()->second);
    names_.erase(names_.begin());
  }
}

QSCabinet CQSCabLocalMgr::acquire(const char* folder, const char* name) {
  const Names names{folder ? folder : "", name ? name : ""};
  if (const auto found = cabinets_.find(names); found != cabinets_.end()) {
    ++found->second.count;
    return found->second.cabinet;
  }
  QSCabinet cabinet = loadCab(names);
  if (!cabinet) cabinet = HostData_NewCabinet();
  // One reference is the caller's, the other the next idle time's.
  cabinets_[names] = {cabinet, 2};
  names_[cabinet] = names;
  HostApplication_RegisterIdleProc(IdleRelease, cabinet, 0);
  idleReleases_.insert(cabinet);
  return cabinet;
}

void CQSCabLocalMgr::release(QSCabinet cabinet, bool save) {
  const auto known = names_.find(cabinet);
  if (known == names_.end()) return;
  Entry& entry = cabinets_.at(known->second);
  if (--entry.count > 0) return;
  if (save) saveCab(cabinet, known->second);
  if (idleReleases_.erase(cabinet)) HostApplication_UnregisterIdleProc(IdleRelease, cabinet);
  HostData_DestroyCabinet(cabinet);
  cabinets_.erase(known->second);
  names_.erase(known);
}

void CQSCabLocalMgr::save(QSCabinet cabinet) {
  if (const auto known = names_.find(cabinet); known != names_.end())
    saveCab(cabinet, known->second);
}

void CQSCabLocalMgr::cancelIdleRelease(QSCabinet cabinet) {
  if (!idleReleases_.erase(cabinet)) return;
  HostApplication_UnregisterIdleProc(IdleRelease, cabinet);
  release(cabinet);
}

void CQSCabLocalMgr::IdleRelease(void* data) {
  const auto cabinet = static_cast<QSCabinet>(data);
  IgnoreErrors([&] {
    CQSCabLocalMgr& manager = Manager();
    if (!manager.idleReleases_.erase(cabinet)) return;
    HostApplication_UnregisterIdleProc(IdleRelease, cabinet);
    manager.release(cabinet);
  });
}

QSCabinet CQSCabLocalMgr::loadCab(const Names& names) {
  QSCabinet cabinet = nullptr;
  CatchHostError([&] {
    const FilePath file(names, false);
    if (!file.path) return;
    QSFile handle = nullptr;
    if (HostUtility_OpenFile(file.fileSys, file.path, QSFileMode::kRead, &handle) != kNoError)
      return;
    const OnExit close([&] { HostUtility_CloseFile(handle); });
    const OwnedStream stream(HostUtility_OpenFileReadStream(handle));
    cabinet = HostData_ReadCabinet(stream.get());
  });
  return cabinet;
}

void CQSCabLocalMgr::saveCab(QSCabinet cabinet, const Names& names) {
  const OwnedCabinet stored(loadCab(names));
  const bool empty = !cabinet || HostData_CountCabinetKeys(cabinet) == 0;
  if (empty) {
    if (!stored) return;
    const FilePath file(names, false);
    if (!file.path || HostUtility_RemoveFile(file.fileSys, file.path) != kNoError) {
      RaiseHostError(kErrorGeneral);
    }
    return;
  }
  if (stored && HostData_CabinetsEqual(stored.get(), cabinet)) return;

  // The new file takes the old one's place in one step, so it holds exactly the new cabinet.
  const FilePath file(names, true);
  QSFile handle = nullptr;
  if (!file.path ||
      HostUtility_OpenFile(file.fileSys, file.path, QSFileMode::kReplace, &handle) != kNoError) {
    RaiseHostError(kErrorGeneral);
  }
  const OnExit close([&] { HostUtility_CloseFile(handle); });
  const QSErrorCode error = CatchHostError([&] {
    const OwnedStream stream(HostUtility_OpenFileWriteStream(handle));
    HostData_WriteCabinet(cabinet, stream.get());
  });
  if (error != kNoError) RaiseHostError(kErrorGeneral);
  HostUtility_CommitFile(handle);
}

QSCabinet QSCabAcquireLocal(const char* folder, const char* name) {
  return Manager().acquire(folder, name);
}

void QSCabReleaseLocal(QSCabinet cabinet) { Manager().release(cabinet); }

void QSCabCancelIdleReleaseLocal(QSCabinet cabinet) { Manager().cancelIdleRelease(cabinet); }

void QSCabSaveLocal(QSCabinet cabinet) { Manager().save(cabinet); }

void QSCabDiscardLocal(QSCabinet cabinet) { Manager().discard(cabinet); }

QSCabinet QSCabAcquireLocalTemp(const char* folder, const char* name) {
  QSCabinet cabinet = CQSCabLocalMgr::loadCab({folder ? folder : "", name ? name : ""});
  return cabinet ? cabinet : HostData_NewCabinet();
}

void QSCabReleaseLocalTemp(QSCabinet cabinet) { HostData_DestroyCabinet(cabinet); }

void QSCabUtilsAcquire() { ++Manager().users; }

void QSCabUtilsRelease() {
  CQSCabLocalMgr& manager = Manager();
  if (manager.users > 0 && --manager.users > 0) return;
  delete std::exchange(s_manager, nullptr);
}
