// A message id with the detail text of one occurrence, and the names of the ids.
// Immutable tables; any number of threads may use them at once.
#pragma once

#include <string>

#include "cmn/VeskExport.h"

namespace veskl {

class VeskResourceBundle;

class VESK_EXPORT VeskMessage {
 public:
  static constexpr int GenParameterError = 8000;
  static constexpr int GenRequestCancelled = 8001;
  static constexpr int GenExtensionClassNotFound = 8002;
  static constexpr int GenInternalError = 8003;
  static constexpr int GenOperationFailed = 8004;
  static constexpr int CmnNoRootDataDirectory = 8200;
  static constexpr int CmnNoConnectivityConfigDirectory = 8201;
  static constexpr int CmnConfigurationFileNotFound = 8202;
  static constexpr int CmnConfigInterfaceError = 8203;
  static constexpr int CmnConfigFileError = 8204;
  static constexpr int CmnTransportUnavailable = 8205;
  static constexpr int CmnContextBusy = 8206;
  static constexpr int CmnContextClosed = 8207;
  static constexpr int CmnConnectionError = 8208;
  static constexpr int CmnHTTPError = 8209;
  static constexpr int CmnDownloadFailed = 8210;
  static constexpr int CmnDownloadTimeout = 8211;
  static constexpr int CmnDownloadSizeExceeded = 8212;
  static constexpr int CmnDownloadServerUnavailable = 8213;
  static constexpr int CmnDownloadServerError = 8214;
  static constexpr int CmnDownloadConnectionError = 8215;
  static constexpr int CmnDownloadAuthenticationError = 8216;
  static constexpr int CmnDownloadFileError = 8217;
  static constexpr int CmnServiceProviderError = 8218;
  static constexpr int CmnServiceProviderNotAvailable = 8219;
  static constexpr int CmnServiceProviderAuthorityError = 8220;
  static constexpr int CmnResourceCollectionError = 8221;
  static constexpr int CmnConfigFileLocked = 8222;
  static constexpr int CmnIllegalState = 8223;
  static constexpr int CmnNoUpdatesAvailableForDownload = 8224;
  static constexpr int CmnDownloadInterrupted = 8225;
  static constexpr int CmnStackTrace = 8226;
  static constexpr int CmnTransportNotSupported = 8227;
  static constexpr int CmnDownloadNotSupported = 8228;
  static constexpr int CmnBulkDataExceedMaximum = 8229;
  static constexpr int CmnContextCompleted = 8702;
  static constexpr int ConnPathNotAvailable = 8300;
  static constexpr int ConnDestinationNotFound = 8301;
  static constexpr int ConnDestinationNotResolved = 8302;
  static constexpr int ConnDestinationNotInPolicy = 8303;
  static constexpr int ConnDestinationNotInServiceProviderPolicy = 8304;
  static constexpr int ConnOpenTimeout = 8305;
  static constexpr int ConnTemporaryError = 8306;
  static constexpr int ConnPermanentError = 8307;
  static constexpr int ConnRequiredPropertyNotFound = 8308;
  static constexpr int ConnServiceProviderConfigFileNotFound = 8309;
  static constexpr int ConnServiceProviderConfigLocationNotFound = 8310;
  static constexpr int ConnServiceProviderConfigTemporaryError = 8311;
  static constexpr int ConnServiceProviderConfigPermanentError = 8312;
  static constexpr int ConnServiceProviderConfigIsCurrent = 8313;
  static constexpr int ConnServiceProviderConfigElementNotFound = 8314;
  static constexpr int ConnPathDestinationNotFound = 8315;
  static constexpr int ConnPathDestinationNotResolved = 8316;
  static constexpr int ConnPathDestinationNotAllowed = 8317;
  static constexpr int ConnInvalidURL = 8318;
  static constexpr int ConnProxyCredentialsNotFound = 8319;
  static constexpr int ConnServerProxyCredentialsError = 8320;
  static constexpr int ConnProxyServerSocketOpenFailed = 8321;
  static constexpr int ConnProxySocketBindError = 8322;
  static constexpr int ConnLocalHttpProxyServicesNotAllowed = 8323;
  static constexpr int ConnLocalHttpProxyServicesNotEnabled = 8324;
  static constexpr int ConnLocalHttpProxyPortInvalid = 8325;
  static constexpr int ConnLocalHttpProxyIpAddressUnknown = 8326;
  static constexpr int ConnLocalHttpProxyIpAddressPropertyNotFound = 8327;
  static constexpr int ConnRootDirArgumentRequired = 8328;
  static constexpr int ConnSelectorSetupError = 8329;
  static constexpr int ConnLocalHttpProxyMaxThreadsInvalid = 8330;
  static constexpr int ConnLocalHttpProxyTcpBufferSizeInvalid = 8331;
  static constexpr int ConnLocalHttpProxyBacklogInvalid = 8332;
  static constexpr int ConnPathTemporaryError = 8333;
  static constexpr int ConnPathPermanentError = 8334;
  static constexpr int ConnKeyStoreError = 8335;
  static constexpr int ConnDialupProfileBypassed = 8336;
  static constexpr int ConnVpnNotAllowedForDestination = 8337;
  static constexpr int ConnVpnGatewaysDoNotMatch = 8338;
  static constexpr int ConnNullParameter = 8339;
  static constexpr int ConnNotValidParameter = 8340;
  static constexpr int UpdUpdateNotFound = 8400;
  static constexpr int UpdRequisiteMissing = 8401;
  static constexpr int UpdDeliveryUnavaiable = 8402;
  static constexpr int PlatNotSupported = 8500;
  static constexpr int PlatInformationNotFound = 8501;
  static constexpr int PlatNotAuthorized = 8502;
  static constexpr int PlatOperationFailed = 8503;
  static constexpr int PlatParameterError = 8504;
  static constexpr int PlatStartConnectionNotSupported = 8505;
  static constexpr int PlatStartConnectionNotFound = 8506;
  static constexpr int PlatStartConnectionInUse = 8507;
  static constexpr int PlatStartConnectionNoDialTone = 8508;
  static constexpr int PlatStartConnectionBusy = 8509;
  static constexpr int PlatStartConnectionInvalidConfig = 8510;
  static constexpr int PlatStartConnectionP1Error = 8511;
  static constexpr int PlatStartConnectionP2Error = 8512;
  static constexpr int PlatStartConnectionAuthenticationError = 8513;
  static constexpr int PlatStartConnectionIPAddressError = 8514;
  static constexpr int PlatStartConnectionNotAuthorized = 8515;
  static constexpr int PlatStartConnectionTemporaryError = 8516;
  static constexpr int PlatStartConnectionPermanentError = 8517;
  static constexpr int PlatEndConnectionNotSupported = 8518;
  static constexpr int PlatEndConnectionNotFound = 8519;
  static constexpr int PlatEndConnectionInactive = 8520;
  static constexpr int PlatEndConnectionNotAuthorized = 8521;
  static constexpr int PlatEndConnectionTemporaryError = 8522;
  static constexpr int PlatEndConnectionPermanentError = 8523;
  static constexpr int PlatAddRouteNotSupported = 8524;
  static constexpr int PlatAddRouteProfileNotFound = 8525;
  static constexpr int PlatAddRouteProfileInactive = 8526;
  static constexpr int PlatAddRouteInvalidRoute = 8527;
  static constexpr int PlatAddRouteNotAuthorized = 8528;
  static constexpr int PlatAddRouteTemporaryError = 8529;
  static constexpr int PlatAddRoutePermanentError = 8530;
  static constexpr int PlatRemoveRouteNotSupported = 8531;
  static constexpr int PlatRemoveRouteProfileNotFound = 8532;
  static constexpr int PlatRemoveRouteProfileInactive = 8533;
  static constexpr int PlatRemoveRouteNotFound = 8534;
  static constexpr int PlatRemoveRouteInvalidRoute = 8535;
  static constexpr int PlatRemoveRouteNotAuthorized = 8536;
  static constexpr int PlatRemoveRouteTemporaryError = 8537;
  static constexpr int PlatRemoveRoutePermanentError = 8538;
  static constexpr int PlatProfileActiveNotSupported = 8539;
  static constexpr int PlatProfileActiveProfileNotFound = 8540;
  static constexpr int PlatProfileActiveNotAuthorized = 8541;
  static constexpr int PlatProfileActiveTemporaryError = 8542;
  static constexpr int PlatProfileActivePermanentError = 8543;
  static constexpr int PlatUpdateConfigNotSupported = 8544;
  static constexpr int PlatUpdateConfigDialConfigError = 8545;
  static constexpr int PlatUpdateConfigDialAuthenticationError = 8546;
  static constexpr int PlatUpdateConfigVPNConfigError = 8547;
  static constexpr int PlatUpdateConfigVPNAuthenticationError = 8548;
  static constexpr int PlatUpdateConfigNotAuthorized = 8549;
  static constexpr int PlatUpdateConfigError = 8550;
  static constexpr int PrsNullPrsUriClose = 8600;
  static constexpr int PrsNullPrsUriCancel = 8601;
  static constexpr int PrsIllegalState = 8602;
  static constexpr int PrsContextClosed = 8603;
  static constexpr int PrsNullPrsUriRefresh = 8604;
  static constexpr int PrsParameterError = 8605;
  static constexpr int PrsOperationFailed = 8606;
  static constexpr int PrsInternalError = 8607;
  static constexpr int PrsBulkFileExceedMaximum = 8608;
  static constexpr int PrsBulkFileNotExist = 8609;
  static constexpr int PrsServiceProviderFault = 8610;
  static constexpr int PrsUploadFailed = 8611;
  static constexpr int StsFileError = 8700;
  static constexpr int StsReportNotFound = 8701;
  static constexpr int InvReportNotFound = 8800;
  static constexpr int InvDataCompressError = 8801;

  VeskMessage(int id, std::string text);
  explicit VeskMessage(int id);
  VeskMessage(const VeskMessage&) = default;
  VeskMessage& operator=(const VeskMessage&) = default;
  virtual ~VeskMessage() = default;

  int getIdAsInt() const { return id; }
  // The id's name, such as "Cmn.ConfigFileLocked".
  std::string getId() const { return convertIdToString(id); }
  std::string getText() const { return text; }
  bool getTraced() const { return traced; }
  void setTraced(bool value) { traced = value; }
  // The id's name, ": " and the text.
  std::string toString() const;

  // "MessageID = " and the number for an id without a name.
  static std::string convertIdToString(int id);
  static std::string getString(const std::string& key);
  static std::string getString(int id);

  static VeskResourceBundle* const RESOURCE_BUNDLE;

 private:
  int id;
  std::string text;
  bool traced = false;
};

}  // namespace veskl
