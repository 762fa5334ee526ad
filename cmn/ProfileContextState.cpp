#include "cmn/ProfileContextState.h"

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

}  // namespace

const std::string ProfileContextState::CLASS = "veskl::#X";
std::map<std::string, ProfileContextState*>& ProfileContextState::table_ = registry();
ProfileContextState ProfileContextState::NOTASSOCIATED("notAssociated");
ProfileContextState ProfileContextState::ASSOCIATED("associated");

ProfileContextState::ProfileContextState(const std::string& value) : AbstractState(value) {
  registry().emplace(value, this);
}

ProfileContextState::~ProfileContextState() = default;

ProfileContextState* ProfileContextState::fromString(const std::string& value) {
  static const std::string METHOD = "fromString";
  VESK_ENTRY(CLASS, METHOD);
  const auto found = registry().find(value);
  if (found == registry().end()) {
    const VeskException error(VeskMessage::GenParameterError, "value is " + value);
    VESK_TRACE(SEVERE, CLASS, METHOD, "Unrecognized state value.", &error);
    throw error;
  }
  VESK_EXIT(CLASS, METHOD);
  return found->second;
}

}  // namespace veskl
