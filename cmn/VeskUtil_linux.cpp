#include <unistd.h>

#include "cmn/VeskUtil.h"

namespace veskl {

std::string getLocalIpAddress() { throwVeskException("VeskUtil", "getLocalIpAddress", VeskMessage::GenOperationFailed, "getLocalIpAddress"); }

std::string getSystemName() {
  char name[256] = {};
  gethostname(name, sizeof(name) - 1);
  return name;
}

}  // namespace veskl
