// The generated protocol classes with the members the copies handle, in declared order. One
// list drives the copy and release functions and their tests, so the two cannot drift apart;
// it must follow the service definition in platform/soap member for member (a test checks the
// generated layout against it).
//
// VESK_PROTOCOL_CLASSES(X) calls X(class, base) for every class; a root names itself as base.
// VESK_MEMBERS_<class>(M, N) names the class's own members in declared order: M(member) for
// those the copies handle, N(member) for the further ones they leave alone.
#pragma once

// One line a class keeps the table readable and its diffs small.
// clang-format off

#define VESK_PROTOCOL_CLASSES(X) \
  X(protocol__Header, protocol__Header) \
  X(protocol__Credentials, protocol__Credentials) \
  X(protocol__ConnectionInformation, protocol__ConnectionInformation) \
  X(protocol__DataPort, protocol__DataPort) \
  X(protocol__Contact, protocol__Contact) \
  X(protocol__Identity, protocol__Identity) \
  X(protocol__RecognizedSubject, protocol__Identity) \
  X(_protocol__DeliverySupported_dataPort, _protocol__DeliverySupported_dataPort) \
  X(protocol__Address, protocol__Address) \
  X(protocol__Attachment, protocol__Attachment) \
  X(protocol__BasicAuthentication, protocol__BasicAuthentication) \
  X(protocol__Compliance, protocol__Compliance) \
  X(protocol__CompoundTargetURI, protocol__CompoundTargetURI) \
  X(protocol__CompoundURI, protocol__CompoundURI) \
  X(protocol__Data, protocol__Data) \
  X(protocol__DataPortPreference, protocol__DataPortPreference) \
  X(protocol__DataType, protocol__DataType) \
  X(protocol__Descriptor, protocol__Descriptor) \
  X(protocol__Language, protocol__Language) \
  X(protocol__DeliverySupported, protocol__DeliverySupported) \
  X(protocol__ExtendedAttributes, protocol__ExtendedAttributes) \
  X(protocol__Function, protocol__Function) \
  X(protocol__LanguageDetail, protocol__LanguageDetail) \
  X(protocol__LevelMetaData, protocol__LevelMetaData) \
  X(protocol__ServiceLevelMetaData, protocol__ServiceLevelMetaData) \
  X(protocol__VersionMetaData, protocol__VersionMetaData) \
  X(protocol__MetaData, protocol__MetaData) \
  X(protocol__NameDateTimePair, protocol__NameDateTimePair) \
  X(protocol__NameDetails, protocol__NameDetails) \
  X(protocol__NameValuePair, protocol__NameValuePair) \
  X(protocol__PlatformMetaData, protocol__PlatformMetaData) \
  X(protocol__ProductCollectionMetaData, protocol__ProductCollectionMetaData) \
  X(protocol__ProductMetaData, protocol__ProductMetaData) \
  X(protocol__ReferenceURI, protocol__ReferenceURI) \
  X(protocol__Relationship, protocol__Relationship) \
  X(protocol__Restriction, protocol__Restriction) \
  X(protocol__Schedule, protocol__Schedule) \
  X(protocol__ServiceAgreement, protocol__ServiceAgreement) \
  X(protocol__StartStopTime, protocol__StartStopTime) \
  X(protocol__Telephone, protocol__Telephone) \
  X(protocol__TypeSupported, protocol__TypeSupported) \
  X(protocol__DataTypeSupported, protocol__TypeSupported) \
  X(protocol__MetaDataTypeSupported, protocol__TypeSupported) \
  X(protocol__Version, protocol__Version) \
  X(protocol__FaultDetail, protocol__FaultDetail) \
  X(protocol__Fault, protocol__Fault) \
  X(protocol__Client, protocol__Fault) \
  X(protocol__Client_x002eAuthentication, protocol__Fault) \
  X(protocol__Client_x002eAuthentication_x002eNotAuthorized, protocol__Fault) \
  X(protocol__Client_x002eAuthentication_x002eNotRecognized, protocol__Fault) \
  X(protocol__Client_x002eAuthentication_x002eCredentialsExpired, protocol__Fault) \
  X(protocol__Client_x002eAuthentication_x002eCredentialsMismatch, protocol__Fault) \
  X(protocol__Client_x002eMalformedRequest, protocol__Fault) \
  X(protocol__Client_x002eInvalidRequest, protocol__Fault) \
  X(protocol__Client_x002eInvalidInformation, protocol__Fault) \
  X(protocol__Client_x002eInvalidInformation_x002eDataSequenceError, protocol__Fault) \
  X(protocol__Client_x002eInsufficientInformation, protocol__Fault) \
  X(protocol__Client_x002eDataPortIncompatibility, protocol__Fault) \
  X(protocol__Client_x002eDeliveryIncompatibility, protocol__Fault) \
  X(protocol__Client_x002eTypeIncompatibility, protocol__Fault) \
  X(protocol__Client_x002eLanguageIncompatibility, protocol__Fault) \
  X(protocol__Client_x002eObjectNotFound, protocol__Fault) \
  X(protocol__Client_x002eObjectNotAvailable, protocol__Fault) \
  X(protocol__Client_x002eObjectNotAvailable_x002eDefective, protocol__Fault) \
  X(protocol__Client_x002eObjectNotAvailable_x002eHeld, protocol__Fault) \
  X(protocol__Client_x002eAccountInformation, protocol__Fault) \
  X(protocol__Server, protocol__Fault) \
  X(protocol__Server_x002eRedirection, protocol__Fault) \
  X(protocol__Server_x002eServiceUnavailable, protocol__Fault) \
  X(protocol__Server_x002eUnsupportedRequest, protocol__Fault) \
  X(protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex, protocol__Fault) \
  X(protocol__Server_x002eDataTooLarge, protocol__Fault) \
  X(protocol__Server_x002eProcessing, protocol__Fault) \
  X(protocol__Server_x002eProcessing_x002eObjectNotAvailable, protocol__Fault) \
  X(protocol__Server_x002eSystem, protocol__Fault) \
  X(protocol__Filter, protocol__Filter) \
  X(protocolUpdateOrderFilter__Filter, protocol__Filter) \
  X(protocolUpdateOrderFilter__FilterNode, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LogicalOp, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__Comparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LogicalOp_x002eBinary, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__And, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__Or, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LogicalOp_x002eUnary, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__Not, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__StringComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__KeyedStringComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__KeyedDateTimeComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__BooleanComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__SetComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__HierarchicalComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__DateTimeComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LanguageComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ImplicitExclusionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductCollectionMetaDataImplicitExclusionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductMetaDataImplicitExclusionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__VersionMetaDataImplicitExclusionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LevelMetaDataImplicitExclusionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ServiceLevelMetaDataImplicitExclusionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__UpdateMetaDataImplicitExclusionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__UpdateMetaDataBaseComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__UpdateMetaDataServiceComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__RestrictionTypeSetComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductCollectionMetaDataRestrictionTypeSetComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductMetaDataRestrictionTypeSetComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__VersionMetaDataRestrictionTypeSetComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LevelMetaDataRestrictionTypeSetComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ServiceLevelMetaDataRestrictionTypeSetComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__UpdateMetaDataRestrictionTypeSetComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__TextComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__MetaDataTextComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductCollectionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductCollectionNameComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductNameComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductMetaDataProductClassComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductMetaDataAttachableToProductComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__VersionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LevelComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ServiceLevelComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__PlatformComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__PlatformNameComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__PlatformVersionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ComponentComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ComponentNameComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__UpdateMetaDataVersionComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__UpdateMetaDataLevelComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__UpdateMetaDataServiceLevelComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__UpdateMetaDataTypeComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__CategoryComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LanguageNameComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__AttachmentDescriptorComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__AttachmentTypeComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductCollectionHierarchicalComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ReleaseDateTimeComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__RestrictionNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__NameDateTimePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__AttributeComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__UpdateMetaDataRestrictionNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductCollectionMetaDataNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductCollectionMetaDataRestrictionNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductMetaDataNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductMetaDataRestrictionNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__VersionMetaDataNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__VersionMetaDataRestrictionNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LevelMetaDataNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LevelMetaDataRestrictionNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ServiceLevelMetaDataNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ServiceLevelMetaDataRestrictionNameValuePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ProductMetaDataNameDateTimePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__VersionMetaDataNameDateTimePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__LevelMetaDataNameDateTimePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocolUpdateOrderFilter__ServiceLevelMetaDataNameDateTimePairComparison, protocolUpdateOrderFilter__FilterNode) \
  X(protocol__TransportDetail, protocol__TransportDetail) \
  X(protocol__ExchangeDetail, protocol__TransportDetail) \
  X(protocol__Exchange, protocol__Exchange) \
  X(protocolHTTP__HttpPost, protocol__Exchange) \
  X(protocolHTTP__HttpGet, protocol__Exchange) \
  X(protocolHTTP__HttpGetRequest, protocolHTTP__HttpGetRequest) \
  X(protocolHTTP__HttpGetResponse, protocolHTTP__HttpGetResponse) \
  X(protocolHTTP__HttpPostRequest, protocolHTTP__HttpPostRequest) \
  X(protocolHTTP__HttpPostResponse, protocolHTTP__HttpPostResponse) \
  X(protocolHTTP__StatusCodeInformation, protocolHTTP__StatusCodeInformation) \
  X(protocolHTTP__Part, protocolHTTP__Part) \
  X(protocolHTTP__TextPart, protocolHTTP__Part) \
  X(protocolHTTP__UrlEncodedTextPart, protocolHTTP__Part) \
  X(protocolHTTP__FilePart, protocolHTTP__Part) \
  X(protocolProfile__Association, protocolProfile__Association) \
  X(protocolProfile__AssociationRelationship, protocolProfile__AssociationRelationship) \
  X(protocolProfile__ProfileContent, protocolProfile__ProfileContent) \
  X(_protocolProfile__getRequest, _protocolProfile__getRequest) \
  X(_protocolProfile__refreshCredentialsRequest, _protocolProfile__refreshCredentialsRequest) \
  X(protocolUpdateOrder__DeliveryPreference, protocolUpdateOrder__DeliveryPreference) \
  X(protocolProblemReport__Action, protocolProblemReport__Action) \
  X(protocolProblemReport__Answer, protocolProblemReport__Answer) \
  X(protocolProblemReport__ServiceAgreement, protocolProblemReport__ServiceAgreement) \
  X(protocolProblemReport__ServiceProviderReport, protocolProblemReport__ServiceProviderReport) \
  X(protocolStatusReport__Reason, protocolStatusReport__Reason)

#define VESK_MEMBERS_protocol__Header(M, N) M(targetURI) M(compoundTargetURI) M(credentials) M(transactionId) M(sequenceId) N(timeToLive) M(dateTime) M(priority) M(reciprocity) M(version) M(connectionInformation) M(notes) M(compliance) M(soap)
#define VESK_MEMBERS_protocol__Credentials(M, N) M(state) M(name) M(nameDetails) M(id) M(customerNumber) M(entitlement) M(serviceAgreement) M(country) M(username) M(password) M(domain) M(realm) M(certificate) M(certificateAuthority) M(issued) M(validationKey) M(signature) M(token) M(authority) M(expiration) M(soap)
#define VESK_MEMBERS_protocol__ConnectionInformation(M, N) M(type) M(isp) M(account) M(username) M(login) M(soap)
#define VESK_MEMBERS_protocol__DataPort(M, N) M(state) M(id) M(uri) M(description) N(maxSize) M(direction) M(transport) M(transportDetails) M(basicAuthentication) M(checksum) M(data) M(expiration) M(soap)
#define VESK_MEMBERS_protocol__Contact(M, N) M(name) M(nameDetails) M(organization) M(role) M(address) M(voice) M(pager) M(fax) M(email) M(instantMessage) M(languagePreference) M(contactPreference) M(soap)
#define VESK_MEMBERS_protocol__Identity(M, N) M(type) M(name) M(productCollection) M(productCollectionMetaData) M(product) M(productClass) M(productId) M(productMetaData) M(version) M(versionMetaData) M(level) M(levelMetaData) M(serviceLevel) M(serviceLevelMetaData) M(platform) M(platformVersion) M(platformArchitecture) M(platformMetaData) N(platformBits) M(component) M(componentVersion) M(serialNumber) N(installedSize) N(installed) M(systemName) M(hostName) M(hostAddress) M(partitionId) M(submitter) M(nameDetails) M(id) M(customerNumber) M(alias) M(country) M(member) M(reference) M(relationship) M(constituent) M(soap)
#define VESK_MEMBERS_protocol__RecognizedSubject(M, N) M(authenticated) M(subject) M(delegate)
#define VESK_MEMBERS__protocol__DeliverySupported_dataPort(M, N) M(direction) M(transport) M(authentication)
#define VESK_MEMBERS_protocol__Address(M, N) M(addressType) M(localeDependentLines) M(city) M(town) M(locality) M(municipality) M(state) M(province) M(territory) M(district) M(region) M(country) M(postalCode) M(timeZone) M(address) M(soap)
#define VESK_MEMBERS_protocol__Attachment(M, N) M(id) M(state) M(name) M(descriptor) M(dataType) M(size) M(checksum) M(keyword) M(language) M(languageDetail) M(extendedAttributes) M(metaData) M(uri) M(data) M(expiration) M(dataPort) M(fault) N(sequence) M(attachment) M(soap)
#define VESK_MEMBERS_protocol__BasicAuthentication(M, N) M(username) M(password) M(soap)
#define VESK_MEMBERS_protocol__Compliance(M, N) M(soap)
#define VESK_MEMBERS_protocol__CompoundTargetURI(M, N) M(uri) M(compoundURI) M(soap)
#define VESK_MEMBERS_protocol__CompoundURI(M, N) M(uri) M(compoundURI) M(soap)
#define VESK_MEMBERS_protocol__Data(M, N) M(__item) M(encoding) M(soap)
#define VESK_MEMBERS_protocol__DataPortPreference(M, N) M(uriType) M(direction) M(transport) M(authentication) M(descriptor) M(dataType) M(uri) M(name) M(soap)
#define VESK_MEMBERS_protocol__DataType(M, N) M(__item) M(soap)
#define VESK_MEMBERS_protocol__Descriptor(M, N) M(__item) M(soap)
#define VESK_MEMBERS_protocol__Language(M, N) M(__item) M(soap)
#define VESK_MEMBERS_protocol__DeliverySupported(M, N) M(medium) M(form) M(packaging) M(format) M(dataPort) M(soap)
#define VESK_MEMBERS_protocol__ExtendedAttributes(M, N) M(author) M(publisher) M(title) M(subject) M(summary) M(category) M(copyright) M(license) M(origin) M(hidden) M(system) M(archive) M(readOnly) M(compressed) M(owner) M(keyword) M(nameValuePair) M(soap)
#define VESK_MEMBERS_protocol__Function(M, N) M(name) M(description) M(uri) M(parameter) M(soap)
#define VESK_MEMBERS_protocol__LanguageDetail(M, N) M(language) M(description) M(soap)
#define VESK_MEMBERS_protocol__LevelMetaData(M, N) M(soap) M(name) M(description) M(releaseDate) M(supported) M(current) M(restriction) M(language) M(languageDetail) M(referenceURI) M(function) M(nameDateTimePair) M(nameValuePair)
#define VESK_MEMBERS_protocol__ServiceLevelMetaData(M, N) M(soap) M(name) M(description) M(releaseDate) M(supported) M(current) M(restriction) M(language) M(languageDetail) M(referenceURI) M(function) M(nameDateTimePair) M(nameValuePair)
#define VESK_MEMBERS_protocol__VersionMetaData(M, N) M(soap) M(name) M(description) M(releaseDate) M(supported) M(current) M(restriction) M(language) M(languageDetail) M(referenceURI) M(function) M(nameDateTimePair) M(nameValuePair)
#define VESK_MEMBERS_protocol__MetaData(M, N) M(soap)
#define VESK_MEMBERS_protocol__NameDateTimePair(M, N) M(name) M(dateTime) M(description) M(soap)
#define VESK_MEMBERS_protocol__NameDetails(M, N) M(prefix) M(givenName) M(middleName) M(familyName) M(suffix) M(displayName) M(soap)
#define VESK_MEMBERS_protocol__NameValuePair(M, N) M(name) M(value) M(description) M(soap)
#define VESK_MEMBERS_protocol__PlatformMetaData(M, N) M(soap) M(name) M(version) M(architecture) M(nameValuePair)
#define VESK_MEMBERS_protocol__ProductCollectionMetaData(M, N) M(soap) M(name) M(description) N(rank) N(visible) M(vendor) M(supported) M(restriction) M(referenceURI) M(nameValuePair)
#define VESK_MEMBERS_protocol__ProductMetaData(M, N) M(soap) M(name) M(description) M(productClass) M(vendor) M(attachableTo) N(rank) M(prerequisite) M(releaseDate) M(supported) M(current) M(restriction) M(license) M(language) M(languageDetail) M(referenceURI) M(nameDateTimePair) M(nameValuePair)
#define VESK_MEMBERS_protocol__ReferenceURI(M, N) N(order) M(uri) M(description) N(primary) N(weight) M(soap)
#define VESK_MEMBERS_protocol__Relationship(M, N) M(type) M(soap)
#define VESK_MEMBERS_protocol__Restriction(M, N) M(name) M(type) M(nameValuePair) M(soap)
#define VESK_MEMBERS_protocol__Schedule(M, N) M(dayOfWeek) M(startStopTime) M(timeZone) M(soap)
#define VESK_MEMBERS_protocol__ServiceAgreement(M, N) M(id) M(type) M(expiration) M(soap)
#define VESK_MEMBERS_protocol__StartStopTime(M, N) M(start) M(stop) M(soap)
#define VESK_MEMBERS_protocol__Telephone(M, N) M(number) M(extension) M(countryCode) M(schedule) M(notes) M(soap)
#define VESK_MEMBERS_protocol__TypeSupported(M, N) M(dataType) M(soap)
#define VESK_MEMBERS_protocol__DataTypeSupported(M, N)
#define VESK_MEMBERS_protocol__MetaDataTypeSupported(M, N)
#define VESK_MEMBERS_protocol__Version(M, N) M(item) M(value) M(soap)
#define VESK_MEMBERS_protocol__FaultDetail(M, N) M(originator) M(transactionId) M(dateTime) M(extendedData) N(severity) M(fault) M(soap)
#define VESK_MEMBERS_protocol__Fault(M, N) M(subcode) M(description) M(detail) M(soap)
#define VESK_MEMBERS_protocol__Client(M, N)
#define VESK_MEMBERS_protocol__Client_x002eAuthentication(M, N) M(credentials)
#define VESK_MEMBERS_protocol__Client_x002eAuthentication_x002eNotAuthorized(M, N) M(credentials) N(retryLimit) N(locked)
#define VESK_MEMBERS_protocol__Client_x002eAuthentication_x002eNotRecognized(M, N) M(credentials)
#define VESK_MEMBERS_protocol__Client_x002eAuthentication_x002eCredentialsExpired(M, N) M(credentials)
#define VESK_MEMBERS_protocol__Client_x002eAuthentication_x002eCredentialsMismatch(M, N) M(credentials)
#define VESK_MEMBERS_protocol__Client_x002eMalformedRequest(M, N)
#define VESK_MEMBERS_protocol__Client_x002eInvalidRequest(M, N)
#define VESK_MEMBERS_protocol__Client_x002eInvalidInformation(M, N)
#define VESK_MEMBERS_protocol__Client_x002eInvalidInformation_x002eDataSequenceError(M, N) M(uri)
#define VESK_MEMBERS_protocol__Client_x002eInsufficientInformation(M, N)
#define VESK_MEMBERS_protocol__Client_x002eDataPortIncompatibility(M, N) M(direction) M(transport) M(authentication)
#define VESK_MEMBERS_protocol__Client_x002eDeliveryIncompatibility(M, N) M(deliverySupported)
#define VESK_MEMBERS_protocol__Client_x002eTypeIncompatibility(M, N) M(typeSupported)
#define VESK_MEMBERS_protocol__Client_x002eLanguageIncompatibility(M, N) M(languageSupported)
#define VESK_MEMBERS_protocol__Client_x002eObjectNotFound(M, N) M(uri)
#define VESK_MEMBERS_protocol__Client_x002eObjectNotAvailable(M, N) M(uri)
#define VESK_MEMBERS_protocol__Client_x002eObjectNotAvailable_x002eDefective(M, N) M(uri)
#define VESK_MEMBERS_protocol__Client_x002eObjectNotAvailable_x002eHeld(M, N) M(uri)
#define VESK_MEMBERS_protocol__Client_x002eAccountInformation(M, N)
#define VESK_MEMBERS_protocol__Server(M, N)
#define VESK_MEMBERS_protocol__Server_x002eRedirection(M, N) M(uri) M(term)
#define VESK_MEMBERS_protocol__Server_x002eServiceUnavailable(M, N) M(retryAfter)
#define VESK_MEMBERS_protocol__Server_x002eUnsupportedRequest(M, N)
#define VESK_MEMBERS_protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex(M, N)
#define VESK_MEMBERS_protocol__Server_x002eDataTooLarge(M, N) M(resultSize) M(maxSize)
#define VESK_MEMBERS_protocol__Server_x002eProcessing(M, N)
#define VESK_MEMBERS_protocol__Server_x002eProcessing_x002eObjectNotAvailable(M, N) M(uri)
#define VESK_MEMBERS_protocol__Server_x002eSystem(M, N)
#define VESK_MEMBERS_protocol__Filter(M, N) M(soap)
#define VESK_MEMBERS_protocolUpdateOrderFilter__Filter(M, N) M(scope) M(expression)
#define VESK_MEMBERS_protocolUpdateOrderFilter__FilterNode(M, N) M(soap)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LogicalOp(M, N)
#define VESK_MEMBERS_protocolUpdateOrderFilter__Comparison(M, N)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LogicalOp_x002eBinary(M, N) M(operand)
#define VESK_MEMBERS_protocolUpdateOrderFilter__And(M, N) M(operand)
#define VESK_MEMBERS_protocolUpdateOrderFilter__Or(M, N) M(operand)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LogicalOp_x002eUnary(M, N) M(operand)
#define VESK_MEMBERS_protocolUpdateOrderFilter__Not(M, N) M(operand)
#define VESK_MEMBERS_protocolUpdateOrderFilter__StringComparison(M, N) M(op)
#define VESK_MEMBERS_protocolUpdateOrderFilter__KeyedStringComparison(M, N) M(op)
#define VESK_MEMBERS_protocolUpdateOrderFilter__KeyedDateTimeComparison(M, N) M(op)
#define VESK_MEMBERS_protocolUpdateOrderFilter__BooleanComparison(M, N) M(op)
#define VESK_MEMBERS_protocolUpdateOrderFilter__SetComparison(M, N) M(op)
#define VESK_MEMBERS_protocolUpdateOrderFilter__HierarchicalComparison(M, N) M(op)
#define VESK_MEMBERS_protocolUpdateOrderFilter__DateTimeComparison(M, N) M(op)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LanguageComparison(M, N) M(op) M(language)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ImplicitExclusionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductCollectionMetaDataImplicitExclusionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductMetaDataImplicitExclusionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__VersionMetaDataImplicitExclusionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LevelMetaDataImplicitExclusionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ServiceLevelMetaDataImplicitExclusionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__UpdateMetaDataImplicitExclusionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__UpdateMetaDataBaseComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__UpdateMetaDataServiceComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__RestrictionTypeSetComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductCollectionMetaDataRestrictionTypeSetComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductMetaDataRestrictionTypeSetComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__VersionMetaDataRestrictionTypeSetComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LevelMetaDataRestrictionTypeSetComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ServiceLevelMetaDataRestrictionTypeSetComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__UpdateMetaDataRestrictionTypeSetComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__TextComparison(M, N) M(caseSensitive) M(op)
#define VESK_MEMBERS_protocolUpdateOrderFilter__MetaDataTextComparison(M, N) M(caseSensitive) M(op) M(name)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductCollectionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductCollectionNameComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductNameComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductMetaDataProductClassComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductMetaDataAttachableToProductComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__VersionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LevelComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ServiceLevelComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__PlatformComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__PlatformNameComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__PlatformVersionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ComponentComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ComponentNameComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__UpdateMetaDataVersionComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__UpdateMetaDataLevelComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__UpdateMetaDataServiceLevelComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__UpdateMetaDataTypeComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__CategoryComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LanguageNameComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__AttachmentDescriptorComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__AttachmentTypeComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductCollectionHierarchicalComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ReleaseDateTimeComparison(M, N) M(op) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__RestrictionNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__NameDateTimePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__AttributeComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__UpdateMetaDataRestrictionNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductCollectionMetaDataNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductCollectionMetaDataRestrictionNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductMetaDataNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductMetaDataRestrictionNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__VersionMetaDataNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__VersionMetaDataRestrictionNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LevelMetaDataNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LevelMetaDataRestrictionNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ServiceLevelMetaDataNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ServiceLevelMetaDataRestrictionNameValuePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ProductMetaDataNameDateTimePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__VersionMetaDataNameDateTimePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__LevelMetaDataNameDateTimePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocolUpdateOrderFilter__ServiceLevelMetaDataNameDateTimePairComparison(M, N) M(op) M(name) M(value)
#define VESK_MEMBERS_protocol__TransportDetail(M, N) M(soap)
#define VESK_MEMBERS_protocol__ExchangeDetail(M, N) M(exchanges)
#define VESK_MEMBERS_protocol__Exchange(M, N) M(soap)
#define VESK_MEMBERS_protocolHTTP__HttpPost(M, N) M(request) M(response)
#define VESK_MEMBERS_protocolHTTP__HttpGet(M, N) M(request) M(response)
#define VESK_MEMBERS_protocolHTTP__HttpGetRequest(M, N) M(host) M(path) M(query) M(userAgent) M(soap)
#define VESK_MEMBERS_protocolHTTP__HttpGetResponse(M, N) M(statusCodes) M(soap)
#define VESK_MEMBERS_protocolHTTP__HttpPostRequest(M, N) M(host) M(path) M(query) M(userAgent) M(contentType) M(parts) M(soap)
#define VESK_MEMBERS_protocolHTTP__HttpPostResponse(M, N) M(statusCodes) M(soap)
#define VESK_MEMBERS_protocolHTTP__StatusCodeInformation(M, N) M(code) M(interpretation) M(directive) M(soap)
#define VESK_MEMBERS_protocolHTTP__Part(M, N) M(name) M(contentType) M(soap)
#define VESK_MEMBERS_protocolHTTP__TextPart(M, N) M(text)
#define VESK_MEMBERS_protocolHTTP__UrlEncodedTextPart(M, N) M(pairs)
#define VESK_MEMBERS_protocolHTTP__FilePart(M, N) M(fileName)
#define VESK_MEMBERS_protocolProfile__Association(M, N) M(id) M(authority) M(name) M(scope) M(relationship) M(soap)
#define VESK_MEMBERS_protocolProfile__AssociationRelationship(M, N) M(type) M(soap)
#define VESK_MEMBERS_protocolProfile__ProfileContent(M, N) M(thisURI) M(state) M(authority) M(identity) M(contact) M(credentials) M(association) M(soap)
#define VESK_MEMBERS__protocolProfile__getRequest(M, N) M(select) M(soap)
#define VESK_MEMBERS__protocolProfile__refreshCredentialsRequest(M, N) M(reason) M(soap)
#define VESK_MEMBERS_protocolUpdateOrder__DeliveryPreference(M, N) M(medium) M(form) M(packaging) M(format) M(uri) M(name) M(split) M(collections) M(dataPortPreference) M(soap)
#define VESK_MEMBERS_protocolProblemReport__Action(M, N) M(id) M(description) M(timing) M(intention) M(result) M(answer) M(comment) M(performed) M(soap)
#define VESK_MEMBERS_protocolProblemReport__Answer(M, N) M(text) M(soap)
#define VESK_MEMBERS_protocolProblemReport__ServiceAgreement(M, N) M(id) M(type) M(expiration) M(soap)
#define VESK_MEMBERS_protocolProblemReport__ServiceProviderReport(M, N) M(id) M(status) M(description) M(soap)
#define VESK_MEMBERS_protocolStatusReport__Reason(M, N) M(code) M(detail) M(soap)
// clang-format on
