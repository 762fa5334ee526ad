// The connectivity sentences row by row, generated from the reference table: key, the id
// whose name is the key (0 for none), sentence.
#pragma once

#include <vector>

#include "cmn/VeskMessage.h"

struct ExpectedSentence {
  const char* key;
  int id;
  const char* text;
};

inline const std::vector<ExpectedSentence> EXPECTED_SENTENCES = {
    {"Conn.PathNotAvailable", veskl::VeskMessage::ConnPathNotAvailable,
     "All configured paths meeting the requested connectivity requirements were attempted without successfully "
     "starting a path. "},
    {"Conn.DestinationNotFound", veskl::VeskMessage::ConnDestinationNotFound,
     "The caller specifies that the service destination must be a registered service and the URL is not found in the "
     "service provider file, or a service destination alias name is provided and the destination is not found in the "
     "service provider file."},
    {"Conn.DestinationNotResolved", veskl::VeskMessage::ConnDestinationNotResolved,
     "The Service Destination URL is not found as a registered service and the host name cannot resolve to an IP "
     "address."},
    {"Conn.DestinationNotInPolicy", veskl::VeskMessage::ConnDestinationNotInPolicy,
     "A specific security type is requested for the connectivity path, but the veskConnect.properties file has a "
     "policy configured that does not allow this request."},
    {"Conn.DestinationNotInServiceProviderPolicy", veskl::VeskMessage::ConnDestinationNotInServiceProviderPolicy,
     "A specific security type is requested for the connectivity path, but the security policy of the service provider "
     "does not support this request."},
    {"Conn.OpenTimeout", veskl::VeskMessage::ConnOpenTimeout,
     "A timeout occurred prior to establishing a connectivity path to the requested destination."},
    {"Conn.TemporaryError", veskl::VeskMessage::ConnTemporaryError,
     "An error occurred that Connectivity Services classifies as a temporary error condition.  Retry later."},
    {"Conn.PermanentError", veskl::VeskMessage::ConnPermanentError,
     "An error occurred that Connectivity Services classifies as a permanent error requiring some user intervention. "
     "Check the trace log for additional error data that might have been collected when this error was detected."},
    {"Conn.RequiredPropertyNotFound", veskl::VeskMessage::ConnRequiredPropertyNotFound,
     "The following required configuration property for Connectivity Services is not found in the "
     "veskConnect.properties file: "},
    {"Cmn.NoConnectivityConfigDirectory", veskl::VeskMessage::CmnNoConnectivityConfigDirectory,
     "The following required configuration property for Connectivity Services is not found in the veskBase.properties "
     "file: "},
    {"Conn.PathDestinationNotFound", veskl::VeskMessage::ConnPathDestinationNotFound,
     "A service destination alias name is provided, but the destination is not found in the service provider location "
     "definition file."},
    {"Conn.PathDestinationNotResolved", veskl::VeskMessage::ConnPathDestinationNotResolved,
     "The Service Destination URL is not found as a registered service and the host name cannot be resolved to "
     "generate the IP address."},
    {"Conn.PathDestinationNotAllowed", veskl::VeskMessage::ConnPathDestinationNotAllowed,
     "The destination cannot be reached using the current connectivity path but might be available using a different "
     "connectivity path. The caller should open a separate connectivity path to this destination."},
    {"Conn.InvalidURL", veskl::VeskMessage::ConnInvalidURL,
     "The URL supplied by the caller or located in the service provider location definition file is invalid."},
    {"Conn.ProxyCredentialsNotFound", veskl::VeskMessage::ConnProxyCredentialsNotFound,
     "The proxy authentication credentials associated with the HTTP proxy selected for this connectivity path do not "
     "exist."},
    {"Conn.PathTemporaryError", veskl::VeskMessage::ConnPathTemporaryError,
     "An error occurred that Connectivity Services classifies as a temporary error condition.  Retry later."},
    {"Conn.DialupProfileBypassed", veskl::VeskMessage::ConnDialupProfileBypassed,
     "The candidate path is being skipped because the associated dialup profile cannot be used."},
    {"Conn.PathPermanentError", veskl::VeskMessage::ConnPathPermanentError,
     "An error occurred that Connectivity Services classifies as a permanent error requiring some user intervention. "
     "Check the trace log for additional error data that might have been collected when this error was detected."},
    {"Conn.FileNotCreated", 0, "The following file can not be created: "},
    {"Conn.NullParameter", veskl::VeskMessage::ConnNullParameter, "The following parameter is NULL: "},
    {"Conn.NotValidParameter", veskl::VeskMessage::ConnNotValidParameter, "The following parameter is not valid: "},
    {"Conn.DuplicatePathID", 0, "The following path ID duplicates an existing path ID: "},
    {"Cmn.ConfigurationFileNotFound", veskl::VeskMessage::CmnConfigurationFileNotFound,
     "The following file is not found: "},
    {"Cmn.ConfigFileLocked", veskl::VeskMessage::CmnConfigFileLocked, "The following file is in use: "},
};
