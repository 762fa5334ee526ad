#include "common/FakeExtension.h"

#include <stdexcept>

#include "cmn/DefaultRecursiveLock.h"
#include "cmn/VeskException.h"

namespace vesktest {

void FakeExtension::storeSecurely(std::string data, std::string id) {
  std::lock_guard<std::mutex> hold(storeMutex_);
  store_[id] = data;
}

std::string FakeExtension::retrieveSecurely(std::string id) {
  if (retrieveThrows) throw std::runtime_error("secure store unavailable for " + id);
  std::lock_guard<std::mutex> hold(storeMutex_);
  auto found = store_.find(id);
  return found == store_.end() ? "" : found->second;
}

veskl::RecursiveLock* FakeExtension::createThreadLock() {
  ++locksMade;
  switch (lockMode.load()) {
    case LockMode::ReturnNull:
      return nullptr;
    case LockMode::Throw:
      throw veskl::VeskException(veskl::VeskMessage::GenOperationFailed, std::string("no locks today"));
    case LockMode::Make:
      break;
  }
  return new veskl::DefaultRecursiveLock();
}

}  // namespace vesktest
