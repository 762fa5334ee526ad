// The two states of a profile context, NOTASSOCIATED and ASSOCIATED, which exist from the
// moment the library is loaded, and the registry that turns a state's text back into the
// shared object. States are compared by address. The registry is filled while the library
// loads and only read afterwards; a state the host constructs registers without a lock, so
// the host constructs none while another thread calls fromString.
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
  ~ProfileContextState() override;

  // The registered state of that exact text; an unknown text fails with GenParameterError.
  static ProfileContextState* fromString(const std::string& value);

  static const std::string CLASS;
  // Every registered state by its value; the states are not owned.
  static std::map<std::string, ProfileContextState*>& table_;
  static ProfileContextState NOTASSOCIATED;
  static ProfileContextState ASSOCIATED;
};

}  // namespace veskl
