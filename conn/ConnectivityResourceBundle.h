// The connectivity sentences, keyed by the message id's name; separate from the general
// message table. Filled at load time and only read afterwards, so any number of threads may
// look up at once.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace veskl {

class ConnectivityResourceBundle {
 public:
  // The sentence of the first row whose key equals key exactly; key itself when none does.
  static std::string getString(std::string key);

  static const std::vector<std::pair<std::string, std::string>> contents;
};

}  // namespace veskl
