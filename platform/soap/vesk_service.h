// Service definition of the provider's protocol, compiled by soapcpp2 into the companion
// library's data and proxy classes.

//gsoap protocol schema namespace: urn:vesk:protocol
//gsoap protocolProfile schema namespace: urn:vesk:protocol:profile
//gsoap protocolUpdateOrder schema namespace: urn:vesk:protocol:updateorder

// The service name fixes the names of the namespace table file and the proxy class.
//gsoap protocolProfile service name: ProfileSoapBinding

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

// The kind of subject an identity describes.
enum protocol__IdentityType {
  protocol__IdentityType__system,
  protocol__IdentityType__partition,
  protocol__IdentityType__virtualSystem,
  protocol__IdentityType__cluster,
  protocol__IdentityType__application,
  protocol__IdentityType__device,
  protocol__IdentityType__component,
  protocol__IdentityType__product,
  protocol__IdentityType__service,
  protocol__IdentityType__customer,
  protocol__IdentityType__person,
  protocol__IdentityType__organization
};

// The machine and product a client identifies itself with.
class protocol__Identity {
 public:
  enum protocol__IdentityType* type;
  std::string* product;
  std::string* version;
  std::string* level;
  std::string* platform;
  std::string* platformVersion;
  std::string* serialNumber;
  std::string* component;
  std::string* systemName;
  std::string* hostName;
  std::string* hostAddress;
  std::string* partitionId;
  std::string* name;
  std::string* id;
  std::vector<std::string> customerNumber;
  std::string* country;
  std::vector<protocol__Identity*> member;
  std::string* reference;
  struct soap* soap;
};

// The protocol header every request and answer carries.
class protocol__Header {
 public:
  std::string* transactionId;
  struct soap* soap;
};

struct SOAP_ENV__Header {
  mustUnderstand protocol__Header* protocol__Header_;
};

// The root of the faults the provider reports in a SOAP fault's detail.
class protocol__Fault {
 public:
  std::string* subcode;
  std::string* description;
  struct soap* soap;
};

class protocol__Client : public protocol__Fault {};
class protocol__Client_x002eAccountInformation : public protocol__Fault {};
class protocol__Client_x002eAuthentication : public protocol__Fault {};
class protocol__Client_x002eAuthentication_x002eCredentialsExpired : public protocol__Fault {};
class protocol__Client_x002eAuthentication_x002eCredentialsMismatch : public protocol__Fault {};
class protocol__Client_x002eAuthentication_x002eNotAuthorized : public protocol__Fault {};
class protocol__Client_x002eAuthentication_x002eNotRecognized : public protocol__Fault {};
class protocol__Client_x002eDataPortIncompatibility : public protocol__Fault {};
class protocol__Client_x002eDeliveryIncompatibility : public protocol__Fault {};
class protocol__Client_x002eInsufficientInformation : public protocol__Fault {};
class protocol__Client_x002eInvalidInformation : public protocol__Fault {};
class protocol__Client_x002eInvalidInformation_x002eDataSequenceError : public protocol__Fault {};
class protocol__Client_x002eInvalidRequest : public protocol__Fault {};
class protocol__Client_x002eLanguageIncompatibility : public protocol__Fault {};
class protocol__Client_x002eMalformedRequest : public protocol__Fault {};
class protocol__Client_x002eObjectNotAvailable : public protocol__Fault {};
class protocol__Client_x002eObjectNotAvailable_x002eDefective : public protocol__Fault {};
class protocol__Client_x002eObjectNotAvailable_x002eHeld : public protocol__Fault {};
class protocol__Client_x002eObjectNotFound : public protocol__Fault {};
class protocol__Client_x002eTypeIncompatibility : public protocol__Fault {};
class protocol__Server : public protocol__Fault {};
class protocol__Server_x002eDataTooLarge : public protocol__Fault {};
class protocol__Server_x002eProcessing : public protocol__Fault {};
class protocol__Server_x002eProcessing_x002eObjectNotAvailable : public protocol__Fault {};
class protocol__Server_x002eRedirection : public protocol__Fault {};
class protocol__Server_x002eServiceUnavailable : public protocol__Fault {};
class protocol__Server_x002eSystem : public protocol__Fault {};
class protocol__Server_x002eUnsupportedRequest : public protocol__Fault {};
class protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex : public protocol__Fault {};

// One member per fault kind, null unless the server sent that fault, then the generic ones.
struct SOAP_ENV__Detail {
  protocol__Client* protocol__Client_;
  protocol__Client_x002eAccountInformation* protocol__Client_x002eAccountInformation_;
  protocol__Client_x002eAuthentication* protocol__Client_x002eAuthentication_;
  protocol__Client_x002eAuthentication_x002eCredentialsExpired* protocol__Client_x002eAuthentication_x002eCredentialsExpired_;
  protocol__Client_x002eAuthentication_x002eCredentialsMismatch* protocol__Client_x002eAuthentication_x002eCredentialsMismatch_;
  protocol__Client_x002eAuthentication_x002eNotAuthorized* protocol__Client_x002eAuthentication_x002eNotAuthorized_;
  protocol__Client_x002eAuthentication_x002eNotRecognized* protocol__Client_x002eAuthentication_x002eNotRecognized_;
  protocol__Client_x002eInsufficientInformation* protocol__Client_x002eInsufficientInformation_;
  protocol__Client_x002eInvalidInformation* protocol__Client_x002eInvalidInformation_;
  protocol__Client_x002eInvalidInformation_x002eDataSequenceError* protocol__Client_x002eInvalidInformation_x002eDataSequenceError_;
  protocol__Client_x002eInvalidRequest* protocol__Client_x002eInvalidRequest_;
  protocol__Client_x002eMalformedRequest* protocol__Client_x002eMalformedRequest_;
  protocol__Client_x002eObjectNotAvailable* protocol__Client_x002eObjectNotAvailable_;
  protocol__Client_x002eObjectNotAvailable_x002eDefective* protocol__Client_x002eObjectNotAvailable_x002eDefective_;
  protocol__Client_x002eObjectNotAvailable_x002eHeld* protocol__Client_x002eObjectNotAvailable_x002eHeld_;
  protocol__Client_x002eObjectNotFound* protocol__Client_x002eObjectNotFound_;
  protocol__Server* protocol__Server_;
  protocol__Server_x002eDataTooLarge* protocol__Server_x002eDataTooLarge_;
  protocol__Server_x002eProcessing* protocol__Server_x002eProcessing_;
  protocol__Server_x002eProcessing_x002eObjectNotAvailable* protocol__Server_x002eProcessing_x002eObjectNotAvailable_;
  protocol__Server_x002eRedirection* protocol__Server_x002eRedirection_;
  protocol__Server_x002eServiceUnavailable* protocol__Server_x002eServiceUnavailable_;
  protocol__Server_x002eSystem* protocol__Server_x002eSystem_;
  protocol__Server_x002eUnsupportedRequest* protocol__Server_x002eUnsupportedRequest_;
  protocol__Client_x002eDataPortIncompatibility* protocol__Client_x002eDataPortIncompatibility_;
  protocol__Client_x002eDeliveryIncompatibility* protocol__Client_x002eDeliveryIncompatibility_;
  protocol__Client_x002eLanguageIncompatibility* protocol__Client_x002eLanguageIncompatibility_;
  protocol__Client_x002eTypeIncompatibility* protocol__Client_x002eTypeIncompatibility_;
  protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex* protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex_;
  int __type;
  void* fault;
  _XML __any;
};

enum protocolUpdateOrder__UpdateOrderState {
  protocolUpdateOrder__UpdateOrderState__open,
  protocolUpdateOrder__UpdateOrderState__processing,
  protocolUpdateOrder__UpdateOrderState__complete,
  protocolUpdateOrder__UpdateOrderState__closed,
  protocolUpdateOrder__UpdateOrderState__cancelled,
  protocolUpdateOrder__UpdateOrderState__error,
  protocolUpdateOrder__UpdateOrderState__preprocessed,
  protocolUpdateOrder__UpdateOrderState__preprocessed_USCOREidentified,
  protocolUpdateOrder__UpdateOrderState__preprocessed_USCOREidentified_USCOREpartial,
  protocolUpdateOrder__UpdateOrderState__preprocessed_USCOREnoUpdates,
  protocolUpdateOrder__UpdateOrderState__complete_USCOREavailable,
  protocolUpdateOrder__UpdateOrderState__complete_USCOREavailable_USCOREpartial,
  protocolUpdateOrder__UpdateOrderState__complete_USCOREnoUpdates,
  protocolUpdateOrder__UpdateOrderState__complete_USCOREshipped,
  protocolUpdateOrder__UpdateOrderState__complete_USCOREshipped_USCOREpartial
};

enum protocolProfile__ProfileState {
  protocolProfile__ProfileState__active,
  protocolProfile__ProfileState__inactive,
  protocolProfile__ProfileState__inactive_USCOREsuspended,
  protocolProfile__ProfileState__inactive_USCORErevoked,
  protocolProfile__ProfileState__closed
};

enum protocol__AttachmentState {
  protocol__AttachmentState__pending,
  protocol__AttachmentState__complete,
  protocol__AttachmentState__error
};
