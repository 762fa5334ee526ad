// The ten system-context message texts by id; filled at load and only read afterwards.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace veskl {

class SystemContextMessageBundle {
 public:
  // "" for an id the table does not hold (case counts).
  static std::string getMessageResource(const std::string& id);

  static const std::vector<std::pair<std::string, std::string>> contents;
};

}  // namespace veskl
