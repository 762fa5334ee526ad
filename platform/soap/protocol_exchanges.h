// Transport details and HTTP exchanges of data ports, the profile records, update-order
// delivery preferences, problem and status reports.
// Part of the service definition in vesk_service.h; read by soapcpp2 only.

// What an HTTP status code of an answer means.
enum protocolHTTP__StatusCodeInterpretation {
  protocolHTTP__StatusCodeInterpretation__informational,
  protocolHTTP__StatusCodeInterpretation__success,
  protocolHTTP__StatusCodeInterpretation__failure
};

// What the client does on an HTTP status code.
enum protocolHTTP__StatusCodeDirective {
  protocolHTTP__StatusCodeDirective__proceed,
  protocolHTTP__StatusCodeDirective__complete,
  protocolHTTP__StatusCodeDirective__redirect,
  protocolHTTP__StatusCodeDirective__abandon,
  protocolHTTP__StatusCodeDirective__repeat
};

// Which product collections an update order selects.
enum protocolUpdateOrder__SelectCollections {
  protocolUpdateOrder__SelectCollections__all,
  protocolUpdateOrder__SelectCollections__installed,
  protocolUpdateOrder__SelectCollections__none
};

// Whether conditional replacements are selected.
enum protocolUpdateOrder__SelectConditionalReplacements {
  protocolUpdateOrder__SelectConditionalReplacements__include,
  protocolUpdateOrder__SelectConditionalReplacements__exclude
};

// Which requisites are selected.
enum protocolUpdateOrder__SelectRequisites {
  protocolUpdateOrder__SelectRequisites__all,
  protocolUpdateOrder__SelectRequisites__missing,
  protocolUpdateOrder__SelectRequisites__none
};

// Which superseding updates are selected.
enum protocolUpdateOrder__SelectSupersedes {
  protocolUpdateOrder__SelectSupersedes__latest,
  protocolUpdateOrder__SelectSupersedes__all,
  protocolUpdateOrder__SelectSupersedes__none
};

// What an action on a problem is meant to do.
enum protocolProblemReport__ActionIntention {
  protocolProblemReport__ActionIntention__diagnose,
  protocolProblemReport__ActionIntention__resolve,
  protocolProblemReport__ActionIntention__inform,
  protocolProblemReport__ActionIntention__collect
};

// What an action on a problem achieved.
enum protocolProblemReport__ActionResult {
  protocolProblemReport__ActionResult__succeeded,
  protocolProblemReport__ActionResult__failed,
  protocolProblemReport__ActionResult__partial,
  protocolProblemReport__ActionResult__unknown
};

// When an action on a problem is taken.
enum protocolProblemReport__ActionTiming {
  protocolProblemReport__ActionTiming__immediate,
  protocolProblemReport__ActionTiming__scheduled,
  protocolProblemReport__ActionTiming__deferred
};

// The standing of a profile.
enum protocolProfile__ProfileState {
  protocolProfile__ProfileState__active,
  protocolProfile__ProfileState__inactive,
  protocolProfile__ProfileState__inactive_USCOREsuspended,
  protocolProfile__ProfileState__inactive_USCORErevoked,
  protocolProfile__ProfileState__closed
};

// Where an update order stands.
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

// The root of the transport details of a data port.
class protocol__TransportDetail {
 public:
  struct soap* soap;
};

// The exchanges of a transfer.
class protocol__ExchangeDetail : public protocol__TransportDetail {
 public:
  std::vector<protocol__Exchange*> exchanges;
};

// The root of the exchanges of a transfer.
class protocol__Exchange {
 public:
  struct soap* soap;
};

// An HTTP POST exchange.
class protocolHTTP__HttpPost : public protocol__Exchange {
 public:
  protocolHTTP__HttpPostRequest* request;
  protocolHTTP__HttpPostResponse* response;
};

// An HTTP GET exchange.
class protocolHTTP__HttpGet : public protocol__Exchange {
 public:
  protocolHTTP__HttpGetRequest* request;
  protocolHTTP__HttpGetResponse* response;
};

// The request of an HTTP GET exchange.
class protocolHTTP__HttpGetRequest {
 public:
  std::string* host;
  std::string* path;
  std::string* query;
  std::string* userAgent;
  struct soap* soap;
};

// The answers an HTTP GET expects.
class protocolHTTP__HttpGetResponse {
 public:
  std::vector<protocolHTTP__StatusCodeInformation*> statusCodes;
  struct soap* soap;
};

// The request of an HTTP POST exchange.
class protocolHTTP__HttpPostRequest {
 public:
  std::string* host;
  std::string* path;
  std::string* query;
  std::string* userAgent;
  std::string* contentType;
  std::vector<protocolHTTP__Part*> parts;
  struct soap* soap;
};

// The answers an HTTP POST expects.
class protocolHTTP__HttpPostResponse {
 public:
  std::vector<protocolHTTP__StatusCodeInformation*> statusCodes;
  struct soap* soap;
};

// One expected HTTP status code.
class protocolHTTP__StatusCodeInformation {
 public:
  int* code;
  enum protocolHTTP__StatusCodeInterpretation* interpretation;
  enum protocolHTTP__StatusCodeDirective* directive;
  struct soap* soap;
};

// The root of the parts of a multipart POST.
class protocolHTTP__Part {
 public:
  std::string* name;
  std::string* contentType;
  struct soap* soap;
};

// A text part.
class protocolHTTP__TextPart : public protocolHTTP__Part {
 public:
  std::string* text;
};

// A part of URL-encoded name-value pairs.
class protocolHTTP__UrlEncodedTextPart : public protocolHTTP__Part {
 public:
  std::vector<protocol__NameValuePair*> pairs;
};

// The part that carries the file.
class protocolHTTP__FilePart : public protocolHTTP__Part {
 public:
  std::string* fileName;
};

// An association of the profile with another record.
class protocolProfile__Association {
 public:
  std::string* id;
  std::string* authority;
  std::string* name;
  std::string* scope;
  protocolProfile__AssociationRelationship* relationship;
  struct soap* soap;
};

// How an association relates.
class protocolProfile__AssociationRelationship {
 public:
  std::string* type;
  struct soap* soap;
};

// The profile record of the profile service.
class protocolProfile__ProfileContent {
 public:
  std::vector<std::string> thisURI;
  enum protocolProfile__ProfileState* state;
  std::string* authority;
  protocol__Identity* identity;
  std::vector<protocol__Contact*> contact;
  std::vector<protocol__Credentials*> credentials;
  std::vector<protocolProfile__Association*> association;
  struct soap* soap;
};

// The request of the profile service's get operation.
class _protocolProfile__getRequest {
 public:
  std::vector<std::string> select;
  struct soap* soap;
};

// The request of the profile service's refreshCredentials operation.
class _protocolProfile__refreshCredentialsRequest {
 public:
  std::string* reason;
  struct soap* soap;
};

// How the client wants an update order delivered.
class protocolUpdateOrder__DeliveryPreference {
 public:
  enum protocol__Medium* medium;
  std::string* form;
  std::string* packaging;
  std::string* format;
  std::string* uri;
  std::string* name;
  bool* split;
  enum protocolUpdateOrder__SelectCollections* collections;
  protocol__DataPortPreference* dataPortPreference;
  struct soap* soap;
};

// An action taken on a problem.
class protocolProblemReport__Action {
 public:
  std::string* id;
  std::string* description;
  enum protocolProblemReport__ActionTiming* timing;
  std::vector<enum protocolProblemReport__ActionIntention> intention;
  std::vector<enum protocolProblemReport__ActionResult> result;
  protocolProblemReport__Answer* answer;
  std::string* comment;
  std::string* performed;
  struct soap* soap;
};

// The answer to an action.
class protocolProblemReport__Answer {
 public:
  std::string* text;
  struct soap* soap;
};

// The service agreement a problem report is made under.
class protocolProblemReport__ServiceAgreement {
 public:
  std::string* id;
  std::string* type;
  std::string* expiration;
  struct soap* soap;
};

// The provider's report on a problem.
class protocolProblemReport__ServiceProviderReport {
 public:
  std::string* id;
  std::string* status;
  std::string* description;
  struct soap* soap;
};

// The reason of a status report.
class protocolStatusReport__Reason {
 public:
  std::string* code;
  std::vector<std::string> detail;
  struct soap* soap;
};
