#include "cmn/FileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include "cmn/FileHandles.h"
#include "cmn/Guard.h"
#include "cmn/VeskUtil.h"

namespace veskl {

FileLock::FileLockMapType FileLock::lockMap;
LockWrapper FileLock::mapLock;

FileLock* FileLock::getFileLock(std::string path) {
  Guard hold(&mapLock);
  std::unique_ptr<FileLock>& entry = lockMap[path];
  if (!entry) entry = std::make_unique<FileLock>(path);
  return entry.get();
}

FileLock::FileLock() = default;

FileLock::FileLock(std::string path) : path(std::move(path)) {}

FileLock::~FileLock() {
  if (locked) unlock(true);
}

bool FileLock::setRecordLock(int descriptor, short type, bool wait) const {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = 0;
  request.l_len = 0;
  return fcntl(descriptor, wait ? F_SETLKW : F_SETLK, &request) == 0;
}

bool FileLock::lock(bool exclusiveAsked, bool wait) {
  const pthread_t self = getThreadId();
  if (locked && !pthread_equal(owner, self)) {
    if (exclusive || exclusiveAsked) return false;
    ++sharedCount;
    return true;
  }
  if (locked) {
    if (!exclusiveAsked) {
      ++sharedCount;
    } else if (exclusive) {
      ++exclusiveCount;
    } else {
      if (!setRecordLock(fd, F_WRLCK, wait)) return false;
      ++exclusiveCount;
      exclusive = true;
      owner = self;
    }
    return true;
  }
  UniqueFd attempt(open((path + ".lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (attempt.get() < 0) return false;
  if (!setRecordLock(attempt.get(), exclusiveAsked ? F_WRLCK : F_RDLCK, wait)) return false;
  ++(exclusiveAsked ? exclusiveCount : sharedCount);
  fd = attempt.release();
  exclusive = exclusiveAsked;
  locked = true;
  owner = self;
  return true;
}

bool FileLock::unlock(bool exclusiveGiven) {
  if (!locked) return true;
  int& count = exclusiveGiven ? exclusiveCount : sharedCount;
  if (count > 0) --count;
  if (count > 0) return true;
  if (!exclusiveGiven && exclusive && exclusiveCount > 0) return true;
  if (exclusiveGiven && sharedCount > 0) {
    // Turning our own exclusive lock into a shared one cannot conflict with another process;
    // when the system refuses all the same, the lock is still exclusive.
    if (exclusive && !setRecordLock(fd, F_RDLCK, false)) return false;
    exclusive = false;
    return true;
  }
  const bool released = setRecordLock(fd, F_UNLCK, false);
  clear();
  return released;
}

void FileLock::clear() {
  close(fd);
  fd = -1;
  exclusive = false;
  locked = false;
  sharedCount = 0;
  exclusiveCount = 0;
}

}  // namespace veskl
