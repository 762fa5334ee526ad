// The two states of a profile context, NOTASSOCIATED and ASSOCIATED, which exist from the
// moment the library is loaded, and the registry that turns a state's text back into the
// shared object. States are compared by address. A state is registered from its construction
// to its destruction (the first one of a value only), under a lock of the registry, so
// fromString never hands out a state that has ended.
#pragma once

#include <map>
#include <string>

#include "cmn/AbstractState.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT ProfileContextState : public AbstractState {
 public:
  // Registers the new state under its value unless a state holds that value already.
  explicit ProfileContextState(const std::string& value);
  // Leaves the registry when it is the state registered under its value.
  ~ProfileContextState() override;

  // The registered state of that exact text; an unknown text fails with GenParameterError.
  static ProfileContextState* fromString(const std::string& value);

  static const std::string CLASS;
  // Every living registered state by its value; the states are not owned. Read it only while
  // no other thread constructs or destroys a state.
  static std::map<std::string, ProfileContextState*>& table_;
  static ProfileContextState NOTASSOCIATED;
  static ProfileContextState ASSOCIATED;
};

}  // namespace veskl
