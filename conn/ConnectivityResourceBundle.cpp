#include "conn/ConnectivityResourceBundle.h"

#include "cmn/internal/MessageTable.h"

namespace veskl {

const std::vector<std::pair<std::string, std::string>> ConnectivityResourceBundle::contents = {
    {"Conn.PathNotAvailable",
     "All configured paths meeting the requested connectivity requirements were attempted without successfully "
     "starting a path. "},
    {"Conn.DestinationNotFound",
     "The caller specifies that the service destination must be a registered service and the URL is not found in the "
     "service provider file, or a service destination alias name is provided and the destination is not found in the "
     "service provider file."},
    {"Conn.DestinationNotResolved",
     "The Service Destination URL is not found as a registered service and the host name cannot resolve to an IP "
     "address."},
    {"Conn.DestinationNotInPolicy",
     "A specific security type is requested for the connectivity path, but the veskConnect.properties file has a "
     "policy configured that does not allow this request."},
    {"Conn.DestinationNotInServiceProviderPolicy",
     "A specific security type is requested for the connectivity path, but the security policy of the service provider "
     "does not support this request."},
    {"Conn.OpenTimeout", "A timeout occurred prior to establishing a connectivity path to the requested destination."},
    {"Conn.TemporaryError",
     "An error occurred that Connectivity Services classifies as a temporary error condition.  Retry later."},
    {"Conn.PermanentError",
     "An error occurred that Connectivity Services classifies as a permanent error requiring some user intervention. "
     "Check the trace log for additional error data that might have been collected when this error was detected."},
    {"Conn.RequiredPropertyNotFound",
     "The following required configuration property for Connectivity Services is not found in the "
     "veskConnect.properties file: "},
    {"Cmn.NoConnectivityConfigDirectory",
     "The following required configuration property for Connectivity Services is not found in the veskBase.properties "
     "file: "},
    {"Conn.PathDestinationNotFound",
     "A service destination alias name is provided, but the destination is not found in the service provider location "
     "definition file."},
    {"Conn.PathDestinationNotResolved",
     "The Service Destination URL is not found as a registered service and the host name cannot be resolved to "
     "generate the IP address."},
    {"Conn.PathDestinationNotAllowed",
     "The destination cannot be reached using the current connectivity path but might be available using a different "
     "connectivity path. The caller should open a separate connectivity path to this destination."},
    {"Conn.InvalidURL",
     "The URL supplied by the caller or located in the service provider location definition file is invalid."},
    {"Conn.ProxyCredentialsNotFound",
     "The proxy authentication credentials associated with the HTTP proxy selected for this connectivity path do not "
     "exist."},
    {"Conn.PathTemporaryError",
     "An error occurred that Connectivity Services classifies as a temporary error condition.  Retry later."},
    {"Conn.DialupProfileBypassed",
     "The candidate path is being skipped because the associated dialup profile cannot be used."},
    {"Conn.PathPermanentError",
     "An error occurred that Connectivity Services classifies as a permanent error requiring some user intervention. "
     "Check the trace log for additional error data that might have been collected when this error was detected."},
    {"Conn.FileNotCreated", "The following file can not be created: "},
    {"Conn.NullParameter", "The following parameter is NULL: "},
    {"Conn.NotValidParameter", "The following parameter is not valid: "},
    {"Conn.DuplicatePathID", "The following path ID duplicates an existing path ID: "},
    {"Cmn.ConfigurationFileNotFound", "The following file is not found: "},
    {"Cmn.ConfigFileLocked", "The following file is in use: "},
};

std::string ConnectivityResourceBundle::getString(std::string key) { return findMessage(contents, key, key); }

}  // namespace veskl
