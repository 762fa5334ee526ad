// Turns a proxy user id and password handle into the credentials sent to the proxy, the
// password fetched from the platform extension's secure store by its handle on every call.
// The password is never traced; the user id and handle are. Stateless; any thread may call it.
#pragma once

#include <string>

#include "conn/ProxyCredentials.h"

namespace veskl {

class ConnectivitySecurityManager {
 public:
  // Never fails: no handle, a failing store or nothing stored gives an empty password.
  static ProxyCredentials getClientProxyCredentials(std::string userId, std::string passwordHandle);

  static const std::string CLASSNAME;
};

}  // namespace veskl
