// The faults the provider reports in the detail of a SOAP fault.
// Part of the service definition in vesk_service.h; read by soapcpp2 only.

// What the provider adds to every fault.
class protocol__FaultDetail {
 public:
  // A null pointer means that the element was absent; the same holds for the other pointer fields
  // of the faults.
  std::string* originator;
  std::string* transactionId;
  std::string* dateTime;
  std::vector<std::string> extendedData;
  int* severity;
  // The fault's own detail points back to this type, so details and faults can nest; a walk down
  // the chain ends at a null pointer.
  protocol__Fault* fault;
  struct soap* soap;
};

// The root of the faults the provider reports in a SOAP fault's detail.
class protocol__Fault {
 public:
  std::string* subcode;
  std::string* description;
  protocol__FaultDetail* detail;
  struct soap* soap;
};

// The double underscore parts the namespace prefix from the name, and _x002e is gSOAP's spelling
// of a dot: protocol__Client_x002eAuthentication is protocol:Client.Authentication in XML.
class protocol__Client : public protocol__Fault {
 public:
};

// The dotted names suggest a hierarchy that the classes do not have: the Client.Authentication.*
// faults derive from protocol__Fault directly, so a cast to this type does not match them, and
// each declares credentials again.
class protocol__Client_x002eAuthentication : public protocol__Fault {
 public:
  std::vector<protocol__Credentials*> credentials;
};

class protocol__Client_x002eAuthentication_x002eNotAuthorized : public protocol__Fault {
 public:
  std::vector<protocol__Credentials*> credentials;
  int* retryLimit;
  // A null pointer says that the lock state was not reported, which differs from false.
  bool* locked;
};

class protocol__Client_x002eAuthentication_x002eNotRecognized : public protocol__Fault {
 public:
  std::vector<protocol__Credentials*> credentials;
};

class protocol__Client_x002eAuthentication_x002eCredentialsExpired : public protocol__Fault {
 public:
  std::vector<protocol__Credentials*> credentials;
};

class protocol__Client_x002eAuthentication_x002eCredentialsMismatch : public protocol__Fault {
 public:
  std::vector<protocol__Credentials*> credentials;
};

class protocol__Client_x002eMalformedRequest : public protocol__Fault {
 public:
};

class protocol__Client_x002eInvalidRequest : public protocol__Fault {
 public:
};

class protocol__Client_x002eInvalidInformation : public protocol__Fault {
 public:
};

class protocol__Client_x002eInvalidInformation_x002eDataSequenceError : public protocol__Fault {
 public:
  std::vector<std::string> uri;
};

class protocol__Client_x002eInsufficientInformation : public protocol__Fault {
 public:
};

class protocol__Client_x002eDataPortIncompatibility : public protocol__Fault {
 public:
  // Three separate lists, not triples: the type does not tie entries at the same index together,
  // and the lengths can differ.
  std::vector<enum protocol__Direction> direction;
  std::vector<enum protocol__Transport> transport;
  std::vector<enum protocol__Authentication> authentication;
};

class protocol__Client_x002eDeliveryIncompatibility : public protocol__Fault {
 public:
  std::vector<protocol__DeliverySupported*> deliverySupported;
};

class protocol__Client_x002eTypeIncompatibility : public protocol__Fault {
 public:
  std::vector<protocol__TypeSupported*> typeSupported;
};

class protocol__Client_x002eLanguageIncompatibility : public protocol__Fault {
 public:
  std::vector<protocol__Language*> languageSupported;
};

class protocol__Client_x002eObjectNotFound : public protocol__Fault {
 public:
  std::vector<std::string> uri;
};

class protocol__Client_x002eObjectNotAvailable : public protocol__Fault {
 public:
  std::vector<std::string> uri;
};

class protocol__Client_x002eObjectNotAvailable_x002eDefective : public protocol__Fault {
 public:
  std::vector<std::string> uri;
};

class protocol__Client_x002eObjectNotAvailable_x002eHeld : public protocol__Fault {
 public:
  std::vector<std::string> uri;
};

class protocol__Client_x002eAccountInformation : public protocol__Fault {
 public:
};

class protocol__Server : public protocol__Fault {
 public:
};

class protocol__Server_x002eRedirection : public protocol__Fault {
 public:
  // uri and term are held by value, unlike the optional scalars of the other faults, so an element
  // missing from a non-strict read leaves a default value instead of a null pointer.
  std::string uri;
  int term;
};

class protocol__Server_x002eServiceUnavailable : public protocol__Fault {
 public:
  // Held as text, so the type does not fix a format and a reader has to parse it.
  std::string* retryAfter;
};

class protocol__Server_x002eUnsupportedRequest : public protocol__Fault {
 public:
};

class protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex : public protocol__Fault {
 public:
};

class protocol__Server_x002eDataTooLarge : public protocol__Fault {
 public:
  // Both sizes are optional text, so they have to be checked for null and converted before they
  // can be compared as numbers.
  std::string* resultSize;
  std::string* maxSize;
};

class protocol__Server_x002eProcessing : public protocol__Fault {
 public:
};

class protocol__Server_x002eProcessing_x002eObjectNotAvailable : public protocol__Fault {
 public:
  std::vector<std::string> uri;
};

class protocol__Server_x002eSystem : public protocol__Fault {
 public:
};
