// The client credentials a call carries, read from the secure store's credentials item.
#include <memory>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/Service.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"

namespace veskl {
namespace {

const std::string CREDENTIALS_ITEM = "YOQ";
const std::string SEPARATOR = "//";
const std::string AUTHORITY = "dravik/qiv";

}  // namespace

protocol__Credentials* Service::retrieveCredentials(std::vector<protocol__Contact*> /*contacts*/,
                                                    ServiceDestination* /*destination*/) {
  static const std::string METHOD = "retrieveCredentials";
  VESK_ENTRY(CLASS, METHOD);
  VESK_TRACE(INFO, CLASS, METHOD, "Retrieving YOQID.", nullptr);
  const std::vector<std::string> fields =
      splitString(SEPARATOR, PlatformExtensionIfc::getPlatformExtension()->retrieveSecurely(CREDENTIALS_ITEM));
  // A client without a usable item has to register first, which this client cannot do yet.
  if (fields.size() < 2)
    throwVeskException(CLASS, METHOD, VeskMessage::GenOperationFailed, "Error retrieving credentials:");
  VESK_TRACE(INFO, CLASS, METHOD, "Retrieved YOQ username: " + fields[0], nullptr);
  struct Release {
    void operator()(protocol__Credentials* c) const { veskDestroy(c); }
  };
  std::unique_ptr<protocol__Credentials, Release> credentials(std::make_unique<protocol__Credentials>().release());
  credentials->authority = std::make_unique<std::string>(AUTHORITY).release();
  credentials->username = std::make_unique<std::string>(fields[0]).release();
  credentials->password = std::make_unique<std::string>(fields[1]).release();
  VESK_EXIT(CLASS, METHOD);
  return credentials.release();
}

}  // namespace veskl
