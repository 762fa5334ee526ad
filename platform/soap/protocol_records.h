// Records of the provider's protocol: header, credentials, contacts, identities, data ports
// and the records they hold.
// Part of the service definition in vesk_service.h; read by soapcpp2 only.

// Every class of the definition, so that any file may point to any class.
class protocol__Header;
class protocol__Credentials;
class protocol__ConnectionInformation;
class protocol__DataPort;
class protocol__Contact;
class protocol__Identity;
class protocol__RecognizedSubject;
class _protocol__DeliverySupported_dataPort;
class protocol__Address;
class protocol__Attachment;
class protocol__BasicAuthentication;
class protocol__Compliance;
class protocol__CompoundTargetURI;
class protocol__CompoundURI;
class protocol__Data;
class protocol__DataPortPreference;
class protocol__DataType;
class protocol__Descriptor;
class protocol__Language;
class protocol__DeliverySupported;
class protocol__ExtendedAttributes;
class protocol__Function;
class protocol__LanguageDetail;
class protocol__LevelMetaData;
class protocol__ServiceLevelMetaData;
class protocol__VersionMetaData;
class protocol__MetaData;
class protocol__NameDateTimePair;
class protocol__NameDetails;
class protocol__NameValuePair;
class protocol__PlatformMetaData;
class protocol__ProductCollectionMetaData;
class protocol__ProductMetaData;
class protocol__ReferenceURI;
class protocol__Relationship;
class protocol__Restriction;
class protocol__Schedule;
class protocol__ServiceAgreement;
class protocol__StartStopTime;
class protocol__Telephone;
class protocol__TypeSupported;
class protocol__DataTypeSupported;
class protocol__MetaDataTypeSupported;
class protocol__Version;
class protocol__FaultDetail;
class protocol__Fault;
class protocol__Client;
class protocol__Client_x002eAuthentication;
class protocol__Client_x002eAuthentication_x002eNotAuthorized;
class protocol__Client_x002eAuthentication_x002eNotRecognized;
class protocol__Client_x002eAuthentication_x002eCredentialsExpired;
class protocol__Client_x002eAuthentication_x002eCredentialsMismatch;
class protocol__Client_x002eMalformedRequest;
class protocol__Client_x002eInvalidRequest;
class protocol__Client_x002eInvalidInformation;
class protocol__Client_x002eInvalidInformation_x002eDataSequenceError;
class protocol__Client_x002eInsufficientInformation;
class protocol__Client_x002eDataPortIncompatibility;
class protocol__Client_x002eDeliveryIncompatibility;
class protocol__Client_x002eTypeIncompatibility;
class protocol__Client_x002eLanguageIncompatibility;
class protocol__Client_x002eObjectNotFound;
class protocol__Client_x002eObjectNotAvailable;
class protocol__Client_x002eObjectNotAvailable_x002eDefective;
class protocol__Client_x002eObjectNotAvailable_x002eHeld;
class protocol__Client_x002eAccountInformation;
class protocol__Server;
class protocol__Server_x002eRedirection;
class protocol__Server_x002eServiceUnavailable;
class protocol__Server_x002eUnsupportedRequest;
class protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex;
class protocol__Server_x002eDataTooLarge;
class protocol__Server_x002eProcessing;
class protocol__Server_x002eProcessing_x002eObjectNotAvailable;
class protocol__Server_x002eSystem;
class protocol__Filter;
class protocolUpdateOrderFilter__Filter;
class protocolUpdateOrderFilter__FilterNode;
class protocolUpdateOrderFilter__LogicalOp;
class protocolUpdateOrderFilter__Comparison;
class protocolUpdateOrderFilter__LogicalOp_x002eBinary;
class protocolUpdateOrderFilter__And;
class protocolUpdateOrderFilter__Or;
class protocolUpdateOrderFilter__LogicalOp_x002eUnary;
class protocolUpdateOrderFilter__Not;
class protocolUpdateOrderFilter__StringComparison;
class protocolUpdateOrderFilter__KeyedStringComparison;
class protocolUpdateOrderFilter__KeyedDateTimeComparison;
class protocolUpdateOrderFilter__BooleanComparison;
class protocolUpdateOrderFilter__SetComparison;
class protocolUpdateOrderFilter__HierarchicalComparison;
class protocolUpdateOrderFilter__DateTimeComparison;
class protocolUpdateOrderFilter__LanguageComparison;
class protocolUpdateOrderFilter__ImplicitExclusionComparison;
class protocolUpdateOrderFilter__ProductCollectionMetaDataImplicitExclusionComparison;
class protocolUpdateOrderFilter__ProductMetaDataImplicitExclusionComparison;
class protocolUpdateOrderFilter__VersionMetaDataImplicitExclusionComparison;
class protocolUpdateOrderFilter__LevelMetaDataImplicitExclusionComparison;
class protocolUpdateOrderFilter__ServiceLevelMetaDataImplicitExclusionComparison;
class protocolUpdateOrderFilter__UpdateMetaDataImplicitExclusionComparison;
class protocolUpdateOrderFilter__UpdateMetaDataBaseComparison;
class protocolUpdateOrderFilter__UpdateMetaDataServiceComparison;
class protocolUpdateOrderFilter__RestrictionTypeSetComparison;
class protocolUpdateOrderFilter__ProductCollectionMetaDataRestrictionTypeSetComparison;
class protocolUpdateOrderFilter__ProductMetaDataRestrictionTypeSetComparison;
class protocolUpdateOrderFilter__VersionMetaDataRestrictionTypeSetComparison;
class protocolUpdateOrderFilter__LevelMetaDataRestrictionTypeSetComparison;
class protocolUpdateOrderFilter__ServiceLevelMetaDataRestrictionTypeSetComparison;
class protocolUpdateOrderFilter__UpdateMetaDataRestrictionTypeSetComparison;
class protocolUpdateOrderFilter__TextComparison;
class protocolUpdateOrderFilter__MetaDataTextComparison;
class protocolUpdateOrderFilter__ProductCollectionComparison;
class protocolUpdateOrderFilter__ProductCollectionNameComparison;
class protocolUpdateOrderFilter__ProductComparison;
class protocolUpdateOrderFilter__ProductNameComparison;
class protocolUpdateOrderFilter__ProductMetaDataProductClassComparison;
class protocolUpdateOrderFilter__ProductMetaDataAttachableToProductComparison;
class protocolUpdateOrderFilter__VersionComparison;
class protocolUpdateOrderFilter__LevelComparison;
class protocolUpdateOrderFilter__ServiceLevelComparison;
class protocolUpdateOrderFilter__PlatformComparison;
class protocolUpdateOrderFilter__PlatformNameComparison;
class protocolUpdateOrderFilter__PlatformVersionComparison;
class protocolUpdateOrderFilter__ComponentComparison;
class protocolUpdateOrderFilter__ComponentNameComparison;
class protocolUpdateOrderFilter__UpdateMetaDataVersionComparison;
class protocolUpdateOrderFilter__UpdateMetaDataLevelComparison;
class protocolUpdateOrderFilter__UpdateMetaDataServiceLevelComparison;
class protocolUpdateOrderFilter__UpdateMetaDataTypeComparison;
class protocolUpdateOrderFilter__CategoryComparison;
class protocolUpdateOrderFilter__LanguageNameComparison;
class protocolUpdateOrderFilter__AttachmentDescriptorComparison;
class protocolUpdateOrderFilter__AttachmentTypeComparison;
class protocolUpdateOrderFilter__ProductCollectionHierarchicalComparison;
class protocolUpdateOrderFilter__ReleaseDateTimeComparison;
class protocolUpdateOrderFilter__RestrictionNameValuePairComparison;
class protocolUpdateOrderFilter__NameDateTimePairComparison;
class protocolUpdateOrderFilter__AttributeComparison;
class protocolUpdateOrderFilter__UpdateMetaDataRestrictionNameValuePairComparison;
class protocolUpdateOrderFilter__ProductCollectionMetaDataNameValuePairComparison;
class protocolUpdateOrderFilter__ProductCollectionMetaDataRestrictionNameValuePairComparison;
class protocolUpdateOrderFilter__ProductMetaDataNameValuePairComparison;
class protocolUpdateOrderFilter__ProductMetaDataRestrictionNameValuePairComparison;
class protocolUpdateOrderFilter__VersionMetaDataNameValuePairComparison;
class protocolUpdateOrderFilter__VersionMetaDataRestrictionNameValuePairComparison;
class protocolUpdateOrderFilter__LevelMetaDataNameValuePairComparison;
class protocolUpdateOrderFilter__LevelMetaDataRestrictionNameValuePairComparison;
class protocolUpdateOrderFilter__ServiceLevelMetaDataNameValuePairComparison;
class protocolUpdateOrderFilter__ServiceLevelMetaDataRestrictionNameValuePairComparison;
class protocolUpdateOrderFilter__ProductMetaDataNameDateTimePairComparison;
class protocolUpdateOrderFilter__VersionMetaDataNameDateTimePairComparison;
class protocolUpdateOrderFilter__LevelMetaDataNameDateTimePairComparison;
class protocolUpdateOrderFilter__ServiceLevelMetaDataNameDateTimePairComparison;
class protocol__TransportDetail;
class protocol__ExchangeDetail;
class protocol__Exchange;
class protocolHTTP__HttpPost;
class protocolHTTP__HttpGet;
class protocolHTTP__HttpGetRequest;
class protocolHTTP__HttpGetResponse;
class protocolHTTP__HttpPostRequest;
class protocolHTTP__HttpPostResponse;
class protocolHTTP__StatusCodeInformation;
class protocolHTTP__Part;
class protocolHTTP__TextPart;
class protocolHTTP__UrlEncodedTextPart;
class protocolHTTP__FilePart;
class protocolProfile__Association;
class protocolProfile__AssociationRelationship;
class protocolProfile__ProfileContent;
class _protocolProfile__getRequest;
class _protocolProfile__refreshCredentialsRequest;
class protocolUpdateOrder__DeliveryPreference;
class protocolProblemReport__Action;
class protocolProblemReport__Answer;
class protocolProblemReport__ServiceAgreement;
class protocolProblemReport__ServiceProviderReport;
class protocolStatusReport__Reason;

// The use of a postal address.
enum protocol__AddressType {
  protocol__AddressType__home,
  protocol__AddressType__business,
  protocol__AddressType__shipping,
  protocol__AddressType__billing,
  protocol__AddressType__other
};

// Where the transfer of an attachment stands.
enum protocol__AttachmentState {
  protocol__AttachmentState__pending,
  protocol__AttachmentState__complete,
  protocol__AttachmentState__error
};

// How a data port authenticates the client.
enum protocol__Authentication {
  protocol__Authentication__none,
  protocol__Authentication__basic,
  protocol__Authentication__digest,
  protocol__Authentication__clientCertificate
};

// How a contact person prefers to be reached.
enum protocol__ContactPreference {
  protocol__ContactPreference__email,
  protocol__ContactPreference__voice,
  protocol__ContactPreference__fax,
  protocol__ContactPreference__pager,
  protocol__ContactPreference__instantMessage,
  protocol__ContactPreference__mail
};

// The standing of client credentials.
enum protocol__CredentialsState {
  protocol__CredentialsState__valid,
  protocol__CredentialsState__expired,
  protocol__CredentialsState__revoked,
  protocol__CredentialsState__pending
};

// Whether a data port takes transfers.
enum protocol__DataPortState {
  protocol__DataPortState__open,
  protocol__DataPortState__closed,
  protocol__DataPortState__suspended
};

// A day of a schedule.
enum protocol__DayOfWeek {
  protocol__DayOfWeek__sunday,
  protocol__DayOfWeek__monday,
  protocol__DayOfWeek__tuesday,
  protocol__DayOfWeek__wednesday,
  protocol__DayOfWeek__thursday,
  protocol__DayOfWeek__friday,
  protocol__DayOfWeek__saturday
};

// The direction of a transfer through a data port.
enum protocol__Direction {
  protocol__Direction__inbound,
  protocol__Direction__outbound,
  protocol__Direction__bidirectional
};

// The encoding of inline data.
enum protocol__Encoding {
  protocol__Encoding__base64,
  protocol__Encoding__hexBinary,
  protocol__Encoding__text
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

// How a delivery reaches the client.
enum protocol__Medium {
  protocol__Medium__network,
  protocol__Medium__physicalMedia,
  protocol__Medium__email
};

// The transport of a data port.
enum protocol__Transport {
  protocol__Transport__http,
  protocol__Transport__ftp,
  protocol__Transport__https
};

// The kind of address a client prefers for a data port.
enum protocol__URITypePreference {
  protocol__URITypePreference__url,
  protocol__URITypePreference__urn,
  protocol__URITypePreference__any
};

// What a request expects back.
enum protocol__Reciprocity {
  protocol__Reciprocity__request,
  protocol__Reciprocity__response,
  protocol__Reciprocity__both
};

// The protocol versions the client speaks; the first is the current one.
enum protocol__ProtocolWsdlVersion {
  protocol__ProtocolWsdlVersion__3_x002e2,
  protocol__ProtocolWsdlVersion__3_x002e1,
  protocol__ProtocolWsdlVersion__3_x002e0
};

// The protocol header every request and answer carries.
class protocol__Header {
 public:
  std::string* targetURI;
  protocol__CompoundTargetURI* compoundTargetURI;
  std::vector<protocol__Credentials*> credentials;
  std::string* transactionId;
  std::string* sequenceId;
  int* timeToLive;
  std::string* dateTime;
  std::string* priority;
  std::vector<enum protocol__Reciprocity> reciprocity;
  std::vector<protocol__Version*> version;
  protocol__ConnectionInformation* connectionInformation;
  std::vector<std::string> notes;
  std::vector<protocol__Compliance*> compliance;
  struct soap* soap;
};

// The credentials a client identifies itself with.
class protocol__Credentials {
 public:
  enum protocol__CredentialsState* state;
  std::string* name;
  protocol__NameDetails* nameDetails;
  std::string* id;
  std::vector<std::string> customerNumber;
  std::vector<std::string> entitlement;
  std::vector<protocol__ServiceAgreement*> serviceAgreement;
  std::string* country;
  std::string* username;
  std::string* password;
  std::string* domain;
  std::string* realm;
  std::string* certificate;
  std::string* certificateAuthority;
  std::string* issued;
  xsd__base64Binary* validationKey;
  xsd__base64Binary* signature;
  std::string* token;
  std::string* authority;
  std::string* expiration;
  struct soap* soap;
};

// How the client reaches the provider.
class protocol__ConnectionInformation {
 public:
  std::string* type;
  std::string* isp;
  std::string* account;
  std::string* username;
  std::string* login;
  struct soap* soap;
};

// Where and how the client transfers a file.
class protocol__DataPort {
 public:
  enum protocol__DataPortState* state;
  std::string* id;
  std::string* uri;
  std::string* description;
  int* maxSize;
  enum protocol__Direction* direction;
  enum protocol__Transport* transport;
  std::vector<protocol__TransportDetail*> transportDetails;
  protocol__BasicAuthentication* basicAuthentication;
  std::string* checksum;
  xsd__base64Binary* data;
  std::string* expiration;
  struct soap* soap;
};

// A contact person sent with the profile.
class protocol__Contact {
 public:
  std::string* name;
  protocol__NameDetails* nameDetails;
  std::string* organization;
  std::string* role;
  std::vector<protocol__Address*> address;
  std::vector<protocol__Telephone*> voice;
  std::vector<protocol__Telephone*> pager;
  std::vector<protocol__Telephone*> fax;
  std::vector<std::string> email;
  std::vector<std::string> instantMessage;
  std::vector<protocol__Language*> languagePreference;
  std::vector<enum protocol__ContactPreference> contactPreference;
  struct soap* soap;
};

// The machine, product or person a record is about.
class protocol__Identity {
 public:
  enum protocol__IdentityType* type;
  std::string* name;
  std::string* productCollection;
  protocol__ProductCollectionMetaData* productCollectionMetaData;
  std::string* product;
  std::string* productClass;
  std::string* productId;
  protocol__ProductMetaData* productMetaData;
  std::string* version;
  protocol__VersionMetaData* versionMetaData;
  std::string* level;
  protocol__LevelMetaData* levelMetaData;
  std::string* serviceLevel;
  protocol__ServiceLevelMetaData* serviceLevelMetaData;
  std::string* platform;
  std::string* platformVersion;
  std::string* platformArchitecture;
  protocol__PlatformMetaData* platformMetaData;
  int* platformBits;
  std::string* component;
  std::string* componentVersion;
  std::string* serialNumber;
  int* installedSize;
  bool* installed;
  std::string* systemName;
  std::string* hostName;
  std::string* hostAddress;
  std::string* partitionId;
  std::string* submitter;
  protocol__NameDetails* nameDetails;
  std::string* id;
  std::vector<std::string> customerNumber;
  std::vector<std::string> alias;
  std::string* country;
  std::vector<protocol__Identity*> member;
  std::string* reference;
  std::vector<protocol__Relationship*> relationship;
  std::vector<protocol__Identity*> constituent;
  struct soap* soap;
};

// An identity the provider has recognised.
class protocol__RecognizedSubject : public protocol__Identity {
 public:
  bool* authenticated;
  std::vector<protocol__Identity*> subject;
  std::vector<protocol__Identity*> delegate;
};

// The data port kinds a delivery supports.
class _protocol__DeliverySupported_dataPort {
 public:
  std::vector<enum protocol__Direction> direction;
  std::vector<enum protocol__Transport> transport;
  std::vector<enum protocol__Authentication> authentication;
};

// A postal address.
class protocol__Address {
 public:
  enum protocol__AddressType* addressType;
  std::string* localeDependentLines;
  std::string* city;
  std::string* town;
  std::string* locality;
  std::string* municipality;
  std::string* state;
  std::string* province;
  std::string* territory;
  std::string* district;
  std::string* region;
  std::string* country;
  std::string* postalCode;
  std::string* timeZone;
  protocol__Address* address;
  struct soap* soap;
};

// A file attached to a record.
class protocol__Attachment {
 public:
  std::string* id;
  enum protocol__AttachmentState* state;
  std::string* name;
  protocol__Descriptor* descriptor;
  protocol__DataType* dataType;
  std::string* size;
  std::string* checksum;
  std::vector<std::string> keyword;
  std::vector<protocol__Language*> language;
  std::vector<protocol__LanguageDetail*> languageDetail;
  protocol__ExtendedAttributes* extendedAttributes;
  std::vector<protocol__MetaData*> metaData;
  std::string* uri;
  protocol__Data* data;
  std::string* expiration;
  std::vector<protocol__DataPort*> dataPort;
  protocol__Fault* fault;
  int* sequence;
  std::vector<protocol__Attachment*> attachment;
  struct soap* soap;
};

// A user name and password for a data port.
class protocol__BasicAuthentication {
 public:
  std::string* username;
  std::string* password;
  struct soap* soap;
};

// A compliance statement of a request.
class protocol__Compliance {
 public:
  struct soap* soap;
};

// A target address with its alternatives.
class protocol__CompoundTargetURI {
 public:
  std::string* uri;
  std::vector<protocol__CompoundURI*> compoundURI;
  struct soap* soap;
};

// An address with nested alternatives.
class protocol__CompoundURI {
 public:
  std::string* uri;
  std::vector<protocol__CompoundURI*> compoundURI;
  struct soap* soap;
};

// Inline data.
class protocol__Data {
 public:
  std::string __item;
  @enum protocol__Encoding* encoding;
  struct soap* soap;
};

// The data port a client asks for.
class protocol__DataPortPreference {
 public:
  enum protocol__URITypePreference* uriType;
  std::vector<enum protocol__Direction> direction;
  std::vector<enum protocol__Transport> transport;
  std::vector<enum protocol__Authentication> authentication;
  protocol__Descriptor* descriptor;
  protocol__DataType* dataType;
  std::string* uri;
  std::string* name;
  struct soap* soap;
};

// A data type name.
class protocol__DataType {
 public:
  std::string __item;
  struct soap* soap;
};

// A descriptor text.
class protocol__Descriptor {
 public:
  std::string __item;
  struct soap* soap;
};

// A language tag.
class protocol__Language {
 public:
  std::string __item;
  struct soap* soap;
};

// A delivery form the provider supports.
class protocol__DeliverySupported {
 public:
  enum protocol__Medium* medium;
  std::string* form;
  std::string* packaging;
  std::string* format;
  _protocol__DeliverySupported_dataPort* dataPort;
  struct soap* soap;
};

// Further attributes of an attachment.
class protocol__ExtendedAttributes {
 public:
  std::string* author;
  std::string* publisher;
  std::string* title;
  std::string* subject;
  std::string* summary;
  std::string* category;
  std::string* copyright;
  std::string* license;
  std::string* origin;
  bool* hidden;
  bool* system;
  bool* archive;
  bool* readOnly;
  bool* compressed;
  std::string* owner;
  std::vector<std::string> keyword;
  std::vector<protocol__NameValuePair*> nameValuePair;
  struct soap* soap;
};

// A function a product offers.
class protocol__Function {
 public:
  std::string* name;
  std::string* description;
  std::string* uri;
  std::vector<protocol__NameValuePair*> parameter;
  struct soap* soap;
};

// A language with its description.
class protocol__LanguageDetail {
 public:
  protocol__Language* language;
  std::string* description;
  struct soap* soap;
};

// Metadata of a product level.
class protocol__LevelMetaData {
 public:
  struct soap* soap;
  std::string* name;
  std::string* description;
  std::string* releaseDate;
  bool* supported;
  bool* current;
  std::vector<protocol__Restriction*> restriction;
  std::vector<protocol__Language*> language;
  std::vector<protocol__LanguageDetail*> languageDetail;
  std::vector<protocol__ReferenceURI*> referenceURI;
  std::vector<protocol__Function*> function;
  std::vector<protocol__NameDateTimePair*> nameDateTimePair;
  std::vector<protocol__NameValuePair*> nameValuePair;
};

// Metadata of a service level.
class protocol__ServiceLevelMetaData {
 public:
  struct soap* soap;
  std::string* name;
  std::string* description;
  std::string* releaseDate;
  bool* supported;
  bool* current;
  std::vector<protocol__Restriction*> restriction;
  std::vector<protocol__Language*> language;
  std::vector<protocol__LanguageDetail*> languageDetail;
  std::vector<protocol__ReferenceURI*> referenceURI;
  std::vector<protocol__Function*> function;
  std::vector<protocol__NameDateTimePair*> nameDateTimePair;
  std::vector<protocol__NameValuePair*> nameValuePair;
};

// Metadata of a product version.
class protocol__VersionMetaData {
 public:
  struct soap* soap;
  std::string* name;
  std::string* description;
  std::string* releaseDate;
  bool* supported;
  bool* current;
  std::vector<protocol__Restriction*> restriction;
  std::vector<protocol__Language*> language;
  std::vector<protocol__LanguageDetail*> languageDetail;
  std::vector<protocol__ReferenceURI*> referenceURI;
  std::vector<protocol__Function*> function;
  std::vector<protocol__NameDateTimePair*> nameDateTimePair;
  std::vector<protocol__NameValuePair*> nameValuePair;
};

// The root of metadata records.
class protocol__MetaData {
 public:
  struct soap* soap;
};

// A named point in time.
class protocol__NameDateTimePair {
 public:
  std::string* name;
  std::string* dateTime;
  std::string* description;
  struct soap* soap;
};

// The parts of a person's name.
class protocol__NameDetails {
 public:
  std::string* prefix;
  std::string* givenName;
  std::string* middleName;
  std::string* familyName;
  std::string* suffix;
  std::string* displayName;
  struct soap* soap;
};

// A named value.
class protocol__NameValuePair {
 public:
  std::string* name;
  std::string* value;
  std::string* description;
  struct soap* soap;
};

// Metadata of a platform.
class protocol__PlatformMetaData {
 public:
  struct soap* soap;
  std::string* name;
  std::string* version;
  std::string* architecture;
  std::vector<protocol__NameValuePair*> nameValuePair;
};

// Metadata of a product collection.
class protocol__ProductCollectionMetaData {
 public:
  struct soap* soap;
  std::string* name;
  std::string* description;
  int* rank;
  bool* visible;
  std::string* vendor;
  bool* supported;
  std::vector<protocol__Restriction*> restriction;
  std::vector<protocol__ReferenceURI*> referenceURI;
  std::vector<protocol__NameValuePair*> nameValuePair;
};

// Metadata of a product.
class protocol__ProductMetaData {
 public:
  struct soap* soap;
  std::string* name;
  std::string* description;
  std::string* productClass;
  std::string* vendor;
  std::vector<std::string> attachableTo;
  int* rank;
  std::vector<protocol__Identity*> prerequisite;
  std::string* releaseDate;
  bool* supported;
  bool* current;
  std::vector<protocol__Restriction*> restriction;
  std::string* license;
  std::vector<protocol__Language*> language;
  std::vector<protocol__LanguageDetail*> languageDetail;
  std::vector<protocol__ReferenceURI*> referenceURI;
  std::vector<protocol__NameDateTimePair*> nameDateTimePair;
  std::vector<protocol__NameValuePair*> nameValuePair;
};

// An address of further information.
class protocol__ReferenceURI {
 public:
  int* order;
  std::string* uri;
  std::string* description;
  bool* primary;
  int* weight;
  struct soap* soap;
};

// How two identities relate.
class protocol__Relationship {
 public:
  std::string* type;
  struct soap* soap;
};

// A restriction of a product or level.
class protocol__Restriction {
 public:
  std::string* name;
  std::string* type;
  std::vector<protocol__NameValuePair*> nameValuePair;
  struct soap* soap;
};

// When a telephone number is staffed.
class protocol__Schedule {
 public:
  std::vector<enum protocol__DayOfWeek> dayOfWeek;
  std::vector<protocol__StartStopTime*> startStopTime;
  std::string* timeZone;
  struct soap* soap;
};

// A service agreement of the client.
class protocol__ServiceAgreement {
 public:
  std::string* id;
  std::string* type;
  std::string* expiration;
  struct soap* soap;
};

// A time span of a schedule.
class protocol__StartStopTime {
 public:
  std::string* start;
  std::string* stop;
  struct soap* soap;
};

// A telephone number.
class protocol__Telephone {
 public:
  std::string* number;
  std::string* extension;
  std::string* countryCode;
  std::vector<protocol__Schedule*> schedule;
  std::string* notes;
  struct soap* soap;
};

// The data types the provider supports.
class protocol__TypeSupported {
 public:
  std::vector<protocol__DataType*> dataType;
  struct soap* soap;
};

// The data types the provider supports for data.
class protocol__DataTypeSupported : public protocol__TypeSupported {
 public:
};

// The data types the provider supports for metadata.
class protocol__MetaDataTypeSupported : public protocol__TypeSupported {
 public:
};

// One version item of the header.
class protocol__Version {
 public:
  std::string* item;
  std::string* value;
  struct soap* soap;
};
