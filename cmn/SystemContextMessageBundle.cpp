#include "cmn/SystemContextMessageBundle.h"

#include "cmn/internal/MessageTable.h"

namespace veskl {

const std::vector<std::pair<std::string, std::string>> SystemContextMessageBundle::contents =
    messageRows(SYSTEM_CONTEXT_TEXTS);

std::string SystemContextMessageBundle::getMessageResource(const std::string& id) {
  static const std::string NONE;
  return findMessage(contents, id, NONE);
}

}  // namespace veskl
