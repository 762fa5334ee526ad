// A thread lock whose RecursiveLock is made at its first lock() by the platform extension
// current at that moment and kept for the wrapper's life. Any number of threads may use one
// wrapper; it must not be destroyed while a thread holds or waits for it.
// The creation lock is innermost: nothing else is taken inside it.
#pragma once

#include <memory>

#include "cmn/DefaultRecursiveLock.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT LockWrapper {
 public:
  LockWrapper() = default;
  LockWrapper(const LockWrapper&) = delete;
  LockWrapper& operator=(const LockWrapper&) = delete;

  void lock();
  // Does nothing before the first lock().
  void unlock();

 private:
  void makeThreadLock();

  std::unique_ptr<RecursiveLock> threadLock;
  DefaultRecursiveLock creationLock;
};

}  // namespace veskl
