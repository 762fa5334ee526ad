#include "conn/ConnectivitySecurityManager.h"

#include <utility>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/VeskLog.h"

namespace veskl {

const std::string ConnectivitySecurityManager::CLASSNAME = "ConnectivitySecurityManager";

namespace {

const std::string METHOD = "getClientProxyCredentials()";

std::string retrievePassword(const std::string& passwordHandle) {
  try {
    return PlatformExtensionIfc::getPlatformExtension()->retrieveSecurely(passwordHandle);
  } catch (...) {
    // The exception's text could quote what the store holds.
    VESK_TRACE(INFO, ConnectivitySecurityManager::CLASSNAME, METHOD, "Exception getting secure info", nullptr);
    return std::string();
  }
}

}  // namespace

ProxyCredentials ConnectivitySecurityManager::getClientProxyCredentials(std::string userId,
                                                                        std::string passwordHandle) {
  VESK_TRACE(INFO, CLASSNAME, METHOD, userId + " " + passwordHandle, nullptr);
  std::string password;
  if (passwordHandle.empty())
    VESK_TRACE(INFO, CLASSNAME, METHOD, "No password handle", nullptr);
  else
    password = retrievePassword(passwordHandle);
  if (password.empty())
    VESK_TRACE(INFO, CLASSNAME, METHOD, "No password found for UID " + userId + " & handle " + passwordHandle, nullptr);
  return ProxyCredentials(std::move(userId), std::move(password));
}

}  // namespace veskl
