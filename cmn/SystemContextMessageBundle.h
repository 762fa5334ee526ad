// The ten system-context message texts by id; filled at load and only read afterwards.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT SystemContextMessageBundle {
 public:
  // "" for an id the table does not hold (case counts).
  static std::string getMessageResource(const std::string& id);

  static const std::vector<std::pair<std::string, std::string>> contents;
};

}  // namespace veskl
