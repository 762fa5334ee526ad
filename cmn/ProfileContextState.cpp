#include "cmn/ProfileContextState.h"

#include <mutex>

#include "cmn/VeskException.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"

namespace veskl {

namespace {

// Made on first use, so that a state constructed during another file's load-time set-up
// registers as well as the library's own two.
std::map<std::string, ProfileContextState*>& registry() {
  static std::map<std::string, ProfileContextState*> states;
  return states;
}

std::mutex& registryLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

const std::string ProfileContextState::CLASS = "veskl::#X";
std::map<std::string, ProfileContextState*>& ProfileContextState::table_ = registry();
ProfileContextState ProfileContextState::NOTASSOCIATED("notAssociated");
ProfileContextState ProfileContextState::ASSOCIATED("associated");

ProfileContextState::ProfileContextState(const std::string& value) : AbstractState(value) {
  const std::lock_guard<std::mutex> guard(registryLock());
  registry().emplace(value, this);
}

// A state that ends leaves the registry, so that no lookup hands it out afterwards.
ProfileContextState::~ProfileContextState() {
  const std::lock_guard<std::mutex> guard(registryLock());
  const auto found = registry().find(toString());
  if (found != registry().end() && found->second == this) registry().erase(found);
}

ProfileContextState* ProfileContextState::fromString(const std::string& value) {
  static const std::string METHOD = "fromString";
  VESK_ENTRY(CLASS, METHOD);
  ProfileContextState* state = nullptr;
  {
    const std::lock_guard<std::mutex> guard(registryLock());
    const auto found = registry().find(value);
    if (found != registry().end()) state = found->second;
  }
  if (state == nullptr) {
    const VeskException error(VeskMessage::GenParameterError, "value is " + value);
    VESK_TRACE(SEVERE, CLASS, METHOD, "Unrecognized state value.", &error);
    throw error;
  }
  VESK_EXIT(CLASS, METHOD);
  return state;
}

}  // namespace veskl
