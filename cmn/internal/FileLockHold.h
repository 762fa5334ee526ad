// One hold of a FileLock for as long as the object has it: taken at construction, given back
// by release() or at the end of the object. Moving hands the hold over. The holder keeps to the
// lock order of its users (Config::SYNCOBJ, LocationDefinition::sLock_); an object is used by
// one thread at a time.
#pragma once

#include "cmn/FileLock.h"

namespace veskl {

class FileLockHold {
 public:
  FileLockHold() = default;
  // Takes one hold of lock; holds nothing when the lock refused it.
  FileLockHold(FileLock* lock, bool exclusive, bool wait)
      : lock_(lock != nullptr && lock->lock(exclusive, wait) ? lock : nullptr), exclusive_(exclusive) {}
  ~FileLockHold() { release(); }
  FileLockHold(FileLockHold&& other) noexcept : lock_(other.lock_), exclusive_(other.exclusive_) {
    other.lock_ = nullptr;
  }
  FileLockHold& operator=(FileLockHold&& other) noexcept {
    if (this == &other) return *this;
    release();
    lock_ = other.lock_;
    exclusive_ = other.exclusive_;
    other.lock_ = nullptr;
    return *this;
  }
  FileLockHold(const FileLockHold&) = delete;
  FileLockHold& operator=(const FileLockHold&) = delete;

  explicit operator bool() const { return lock_ != nullptr; }
  bool isExclusive() const { return lock_ != nullptr && exclusive_; }
  FileLock* lock() const { return lock_; }

  // Gives the hold back; true when there was none. False when releasing the record lock
  // failed: the hold then still counts as held, and the next release tries again.
  bool release() { return release(exclusive_); }
  // The same, giving back a hold of the given kind whatever kind was taken.
  bool release(bool exclusive) {
    if (lock_ == nullptr) return true;
    if (!lock_->unlock(exclusive)) return false;
    lock_ = nullptr;
    return true;
  }
  // Forgets the hold without giving it back.
  void abandon() { lock_ = nullptr; }

 private:
  FileLock* lock_ = nullptr;
  bool exclusive_ = false;
};

}  // namespace veskl
