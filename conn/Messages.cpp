#include "conn/Messages.h"

#include "cmn/VeskMessage.h"
#include "conn/ConnectivityResourceBundle.h"

namespace veskl {

std::string Messages::getString(int id) {
  return ConnectivityResourceBundle::getString(VeskMessage::convertIdToString(id));
}

}  // namespace veskl
