// The default extension's thread lock: a recursive POSIX mutex.
#pragma once

#include <pthread.h>

#include "cmn/RecursiveLock.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT DefaultRecursiveLock : public RecursiveLock {
 public:
  DefaultRecursiveLock();
  ~DefaultRecursiveLock() override;
  DefaultRecursiveLock(const DefaultRecursiveLock&) = delete;
  DefaultRecursiveLock& operator=(const DefaultRecursiveLock&) = delete;

  void lock() override;
  void unlock() override;

 private:
  pthread_mutex_t mutex;
};

}  // namespace veskl
