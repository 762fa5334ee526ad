#include "cmn/LockWrapper.h"

#include <string>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/VeskLog.h"
#include "cmn/internal/ErrorPolicy.h"

namespace veskl {
namespace {

const std::string CLASS = "veskl::LockWrapper";

}  // namespace

void LockWrapper::lock() {
  creationLock.lock();
  if (!threadLock) makeThreadLock();
  creationLock.unlock();
  threadLock->lock();
}

void LockWrapper::unlock() {
  if (threadLock) threadLock->unlock();
}

// A wrapper never runs unguarded: when the extension cannot give a lock, the wrapper makes
// its own and keeps it, so that every thread goes on using one and the same lock.
void LockWrapper::makeThreadLock() {
  static const std::string METHOD = "lock";
  static const std::string FALLBACK = "createThreadLock gave no lock; the wrapper uses its own";
  traceFailures(TraceLevel::WARNING, CLASS, METHOD, FALLBACK, [&] {
    threadLock.reset(PlatformExtensionIfc::getPlatformExtension()->createThreadLock());
    if (!threadLock) VESK_TRACE(WARNING, CLASS, METHOD, FALLBACK, nullptr);
  });
  if (!threadLock) threadLock = std::make_unique<DefaultRecursiveLock>();
}

}  // namespace veskl
