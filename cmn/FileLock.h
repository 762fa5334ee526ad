// Keeps other processes away from a file: one object per path text for the life of the process,
// holding a shared or exclusive fcntl record lock on path + ".lck" and counting the nested holds
// of the threads of this process. Objects take no lock of their own: their users serialise them
// (Config::SYNCOBJ, LocationDefinition::sLock_). Only getFileLock may be called from any thread;
// its registry lock is innermost.
#pragma once

#include <pthread.h>

#include <map>
#include <memory>
#include <string>

#include "cmn/LockWrapper.h"

namespace veskl {

class FileLock {
 public:
  using FileLockMapType = std::map<std::string, std::unique_ptr<FileLock>>;

  // The object registered for exactly this path text, made on first request. Never null.
  static FileLock* getFileLock(std::string path);

  FileLock();
  explicit FileLock(std::string path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes one hold; wait applies to other processes only. A request of another thread that
  // involves an exclusive hold fails at once.
  bool lock(bool exclusive, bool wait);
  // Gives up one hold of the kind; false when releasing the record lock failed, which still
  // forgets the descriptor and every hold, or when turning it from exclusive into shared for
  // the remaining shared holds failed, which leaves it exclusive.
  bool unlock(bool exclusive);
  bool isLocked() const { return locked; }
  bool isExclusiveLock() const { return exclusive; }

 private:
  bool setRecordLock(int descriptor, short type, bool wait) const;
  void clear();

  static FileLockMapType lockMap;
  static LockWrapper mapLock;

  std::string path;
  bool locked = false;
  pthread_t owner{};
  int fd = -1;
  bool exclusive = false;
  int sharedCount = 0;
  int exclusiveCount = 0;
};

}  // namespace veskl
