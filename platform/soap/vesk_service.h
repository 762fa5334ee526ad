// Service definition of the provider's protocol, compiled by soapcpp2 into the companion
// library's data and proxy classes.

//gsoap protocol schema namespace: urn:vesk:protocol
//gsoap protocolProfile schema namespace: urn:vesk:protocol:profile

#import "stlvector.h"

// A contact person sent with the profile.
class protocol__Contact {
 public:
  std::string* name;
  std::string* organization;
  std::string* role;
  std::vector<std::string> email;
  std::vector<std::string> instantMessage;
  struct soap* soap;
};
