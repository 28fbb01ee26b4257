// Named cabinets kept as files in the user's preferences folder, shared by all who hold them.
//
// A cabinet is read when first acquired and written back when the last holder lets it go, unless
// it is discarded; an emptied cabinet's file is removed. Acquiring also holds the cabinet until the
// host's next idle time, so that a quick release does not read the file again at once.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "tezra/types.h"

QSCabinet QSCabAcquireLocal(const char* folder, const char* name);
void QSCabReleaseLocal(QSCabinet cabinet);
// Drops, at once, the reference that the next idle time would have dropped.
void QSCabCancelIdleReleaseLocal(QSCabinet cabinet);
void QSCabSaveLocal(QSCabinet cabinet);
// Drops a reference; with the last the cabinet goes without being saved.
void QSCabDiscardLocal(QSCabinet cabinet);
// A cabinet of the caller's own, read from the file or new, which is never saved.
QSCabinet QSCabAcquireLocalTemp(const char* folder, const char* name);
void QSCabReleaseLocalTemp(QSCabinet cabinet);
// While some user holds them, the cabinets stay; with the last, every one is saved and let go.
void QSCabUtilsAcquire();
void QSCabUtilsRelease();

class CQSCabLocalMgr {
 public:
  using Names = std::pair<std::string, std::string>;

  CQSCabLocalMgr() = default;
  CQSCabLocalMgr(const CQSCabLocalMgr&) = delete;
  CQSCabLocalMgr& operator=(const CQSCabLocalMgr&) = delete;
  // Saves and destroys every cabinet, whatever its count, and forgets the idle releases.
  ~CQSCabLocalMgr();

  QSCabinet acquire(const char* folder, const char* name);
  void release(QSCabinet cabinet, bool save = true);
  void save(QSCabinet cabinet);
  void discard(QSCabinet cabinet) { release(cabinet, false); }
  void cancelIdleRelease(QSCabinet cabinet);

  // The file's cabinet, or null when there is none that can be read.
  static QSCabinet loadCab(const Names& names);
  // Makes the file hold exactly the cabinet, or removes it for an empty one. Raises kErrorGeneral
  // when that fails.
  static void saveCab(QSCabinet cabinet, const Names& names);

  uint32_t users = 0;

 private:
  struct Entry {
    QSCabinet cabinet;
    int32_t count;
  };
  static void IdleRelease(void* data);

  std::map<Names, Entry> cabinets_;
  std::map<QSCabinet, Names> names_;
  std::set<QSCabinet> idleReleases_;
};
