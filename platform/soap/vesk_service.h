// Service definition of the provider's protocol, compiled by soapcpp2 into the companion
// library's data classes, the client proxy ProfileSoapBindingProxy and the matching service
// class ProfileSoapBindingService (used by the tests' loopback server). SOAP 1.1, document
// style, literal encoding.

//gsoap protocol schema namespace: urn:vesk:protocol
//gsoap protocolProfile schema namespace: urn:vesk:protocol:profile
//gsoap protocolUpdateOrder schema namespace: urn:vesk:protocol:updateorder
//gsoap protocolUpdateOrderFilter schema namespace: urn:vesk:protocol:updateorder:filter
//gsoap protocolHTTP schema namespace: urn:vesk:protocol:http
//gsoap protocolProblemReport schema namespace: urn:vesk:protocol:problemreport
//gsoap protocolStatusReport schema namespace: urn:vesk:protocol:statusreport

// The service name fixes the names of the namespace table file, the proxy and the service.
//gsoap protocolProfile service name: ProfileSoapBinding
//gsoap protocolProfile service method-style: document
//gsoap protocolProfile service method-encoding: literal
//gsoap protocolProfile service method-action: create "urn:vesk:protocol:profile#create"
//gsoap protocolProfile service method-action: refreshCredentials "urn:vesk:protocol:profile#refreshCredentials"
//gsoap protocolProfile service method-action: get "urn:vesk:protocol:profile#get"
//gsoap protocolProfile service method-action: add "urn:vesk:protocol:profile#add"
//gsoap protocolProfile service method-action: set "urn:vesk:protocol:profile#set"

#import "stlvector.h"

// Binary data: the bytes, their count and the optional attachment attributes.
class xsd__base64Binary {
 public:
  unsigned char* __ptr;
  int __size;
  char* id;
  char* type;
  char* options;
};

#import "protocol_records.h"
#import "protocol_faults.h"
#import "protocol_filters.h"
#import "protocol_exchanges.h"

struct SOAP_ENV__Header {
  mustUnderstand protocol__Header* protocol__Header_;
};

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

// The answers of the profile service: the profile record as the provider holds it.
struct __protocolProfile__createResponse {
  protocolProfile__ProfileContent* protocolProfile__createResponse;
};
struct __protocolProfile__refreshCredentialsResponse {
  protocolProfile__ProfileContent* protocolProfile__refreshCredentialsResponse;
};
struct __protocolProfile__getResponse {
  protocolProfile__ProfileContent* protocolProfile__getResponse;
};
struct __protocolProfile__addResponse {
  protocolProfile__ProfileContent* protocolProfile__addResponse;
};
struct __protocolProfile__setResponse {
  protocolProfile__ProfileContent* protocolProfile__setResponse;
};

// The operations of the profile service. Each request is the body element itself.
int __protocolProfile__create(protocolProfile__ProfileContent* protocolProfile__createRequest,
                              struct __protocolProfile__createResponse& response);
int __protocolProfile__refreshCredentials(_protocolProfile__refreshCredentialsRequest* protocolProfile__refreshCredentialsRequest,
                                          struct __protocolProfile__refreshCredentialsResponse& response);
int __protocolProfile__get(_protocolProfile__getRequest* protocolProfile__getRequest,
                           struct __protocolProfile__getResponse& response);
int __protocolProfile__add(protocolProfile__ProfileContent* protocolProfile__addRequest,
                           struct __protocolProfile__addResponse& response);
int __protocolProfile__set(protocolProfile__ProfileContent* protocolProfile__setRequest,
                           struct __protocolProfile__setResponse& response);
