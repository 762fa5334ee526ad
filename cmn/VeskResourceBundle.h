// The library's table of message texts, looked up by key; callers append their own detail.
// Filled at load time and only read afterwards.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT VeskResourceBundle {
 public:
  static VeskResourceBundle* getBundle();
  // The text of the first row whose key equals key exactly; key itself when none does.
  static std::string getString(const std::string& key);

  static const std::vector<std::pair<std::string, std::string>> contents;

 private:
  static VeskResourceBundle instance;
};

}  // namespace veskl
