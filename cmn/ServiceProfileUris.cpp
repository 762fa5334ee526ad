// The client's profile URIs, rebased on the provider's current profile destination, and the
// provider's trust list file.
#include <cstdint>

#include "cmn/Config.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/LocationDefinition.h"
#include "conn/URL.h"

namespace veskl {
namespace {

const std::string PROFILE_DESTINATION = "Profile_1";
const std::string DEFAULT_TRUST_LIST = "TrustList.pem";

// The profile destination's URL for its first https transport (every call carries the
// client's credentials); the empty URL when it lists none.
URL profileBase(LocationDefinition& definition, const std::string& name) {
  const ConnectionInfoEntry entry = definition.getServiceDestination(name);
  for (const std::string& transport : entry.getXSupportedTransports())
    if (stringEqualsIgnoreCase(transport, "https")) return entry.getURL(transport);
  return URL();
}

// A missing item is no address: a count beyond the stored items is refused like a bad URL.
std::string storedUri(PlatformExtensionIfc* extension, int64_t index) {
  static const std::string METHOD = "retrieveProfileUris";
  const std::string stored = extension->retrieveSecurely("PROFILE_URI_" + std::to_string(index));
  if (stored.empty())
    throwVeskException(Service::CLASS, METHOD, VeskMessage::ConnInvalidURL,
                       VeskMessage::getString(VeskMessage::ConnInvalidURL));
  return stored;
}

}  // namespace

std::vector<std::string> Service::retrieveProfileUris(ServiceDestination* destination) {
  static const std::string METHOD = "retrieveProfileUris";
  if (!profileUris.empty()) return profileUris;
  PlatformExtensionIfc* extension = PlatformExtensionIfc::getPlatformExtension();
  VESK_TRACE(INFO, CLASS, METHOD, "Retrieving number of profile URI's.", nullptr);
  const std::string count = extension->retrieveSecurely("PROFILE_URIS_LENGTH");
  VESK_TRACE(INFO, CLASS, METHOD, "Retrieved number of profile URI's: '" + count + "'", nullptr);
  const int64_t n = ato64(count);
  if (n >= 1) {
    const bool edge = Config(Config::BASE).getProperty(Config::PREFER_EDGE) == Config::YES;
    const std::string name = edge ? Config::EDGE_STR + PROFILE_DESTINATION : PROFILE_DESTINATION;
    LocationDefinition definition("", true);
    // Built aside and kept only whole: a failure leaves none, and the next call tries again.
    std::vector<std::string> rebased;
    for (int64_t i = 0; i < n; ++i) {
      VESK_TRACE(INFO, CLASS, METHOD, "Retrieving profile URI: " + std::to_string(i), nullptr);
      const std::string stored = storedUri(extension, i);
      const URL base = profileBase(definition, name);
      VESK_TRACE(INFO, CLASS, METHOD, "Retrieved profile URI: '" + stored + "'", nullptr);
      // Without a profile destination to rebase on, the stored URI is used as it stands.
      rebased.push_back(base.toString().empty() ? stored : base.toString() + "?" + URL(stored).getQuery());
      VESK_TRACE(INFO, CLASS, METHOD, "Change profile URI to: " + rebased.back(), nullptr);
    }
    profileUris = std::move(rebased);
  }
  destination->setTargetUris(profileUris);
  return profileUris;
}

std::string Service::getTrustListFile(std::string serviceProvider) {
  if (serviceProvider.empty()) serviceProvider = Config::SP_DRAVIK;
  std::string location =
      Config(Config::CONNECT).getProperty(serviceProvider, Config::SP_SSL_TRUSTLIST_LOCATION, DEFAULT_TRUST_LIST);
  if (location.empty()) location = DEFAULT_TRUST_LIST;
  return Config::getRootDataDirectory() + "/" + location;
}

}  // namespace veskl
