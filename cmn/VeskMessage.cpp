#include "cmn/VeskMessage.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "cmn/VeskResourceBundle.h"

namespace veskl {
namespace {

struct IdName {
  int id;
  const char* name;
};

// Sorted by id for a binary search.
constexpr IdName ID_NAMES[] = {
    {8000, "Gen.ParameterError"},
    {8001, "Gen.RequestCancelled"},
    {8002, "Gen.ExtensionClassNotFound"},
    {8003, "Gen.InternalError"},
    {8004, "Gen.OperationFailed"},
    {8200, "Cmn.NoRootDataDirectory"},
    {8201, "Cmn.NoConnectivityConfigDirectory"},
    {8202, "Cmn.ConfigurationFileNotFound"},
    {8203, "Cmn.ConfigInterfaceError"},
    {8204, "Cmn.ConfigFileError"},
    {8205, "Cmn.TransportUnavailable"},
    {8206, "Cmn.ContextBusy"},
    {8207, "Cmn.ContextClosed"},
    {8208, "Cmn.ConnectionError"},
    {8209, "Cmn.HTTPError"},
    {8210, "Cmn.DownloadFailed"},
    {8211, "Cmn.DownloadTimeout"},
    {8212, "Cmn.DownloadSizeExceeded"},
    {8213, "Cmn.DownloadServerUnavailable"},
    {8214, "Cmn.DownloadServerError"},
    {8215, "Cmn.DownloadConnectionError"},
    {8216, "Cmn.DownloadAuthenticationError"},
    {8217, "Cmn.DownloadFileError"},
    {8218, "Cmn.ServiceProviderError"},
    {8219, "Cmn.ServiceProviderNotAvailable"},
    {8220, "Cmn.ServiceProviderAuthorityError"},
    {8221, "Cmn.ResourceCollectionError"},
    {8222, "Cmn.ConfigFileLocked"},
    {8223, "Cmn.IllegalState"},
    {8224, "Cmn.NoUpdatesAvailableForDownload"},
    {8225, "Cmn.DownloadInterrupted"},
    {8226, "Cmn.StackTrace"},
    {8227, "Cmn.TransportNotSupported"},
    {8228, "Cmn.DownloadNotSupported"},
    {8229, "Cmn.BulkDataExceedMaximum"},
    {8300, "Conn.PathNotAvailable"},
    {8301, "Conn.DestinationNotFound"},
    {8302, "Conn.DestinationNotResolved"},
    {8303, "Conn.DestinationNotInPolicy"},
    {8304, "Conn.DestinationNotInServiceProviderPolicy"},
    {8305, "Conn.OpenTimeout"},
    {8306, "Conn.TemporaryError"},
    {8307, "Conn.PermanentError"},
    {8308, "Conn.RequiredPropertyNotFound"},
    {8309, "Conn.ServiceProviderConfigFileNotFound"},
    {8310, "Conn.ServiceProviderConfigLocationNotFound"},
    {8311, "Conn.ServiceProviderConfigTemporaryError"},
    {8312, "Conn.ServiceProviderConfigPermanentError"},
    {8313, "Conn.ServiceProviderConfigIsCurrent"},
    {8314, "Conn.ServiceProviderConfigElementNotFound"},
    {8315, "Conn.PathDestinationNotFound"},
    {8316, "Conn.PathDestinationNotResolved"},
    {8317, "Conn.PathDestinationNotAllowed"},
    {8318, "Conn.InvalidURL"},
    {8319, "Conn.ProxyCredentialsNotFound"},
    {8320, "Conn.ServerProxyCredentialsError"},
    {8321, "Conn.ProxyServerSocketOpenFailed"},
    {8322, "Conn.ProxySocketBindError"},
    {8323, "Conn.LocalHttpProxyServicesNotAllowed"},
    {8324, "Conn.LocalHttpProxyServicesNotEnabled"},
    {8325, "Conn.LocalHttpProxyPortInvalid"},
    {8326, "Conn.LocalHttpProxyIpAddressUnknown"},
    {8327, "Conn.LocalHttpProxyIpAddressPropertyNotFound"},
    {8328, "Conn.RootDirArgumentRequired"},
    {8329, "Conn.SelectorSetupError"},
    {8330, "Conn.LocalHttpProxyMaxThreadsInvalid"},
    {8331, "Conn.LocalHttpProxyTcpBufferSizeInvalid"},
    {8332, "Conn.LocalHttpProxyBacklogInvalid"},
    {8333, "Conn.PathTemporaryError"},
    {8334, "Conn.PathPermanentError"},
    {8335, "Conn.ConnKeyStoreError"},
    {8336, "Conn.DialupProfileBypassed"},
    {8339, "Conn.NullParameter"},
    {8340, "Conn.NotValidParameter"},
    {8400, "Upd.UpdateNotFound"},
    {8401, "Upd.RequisiteMissing"},
    {8402, "Upd.DeliveryUnavailable"},
    {8500, "Plat.NotSupported"},
    {8501, "Plat.InformationNotFound"},
    {8502, "Plat.NotAuthorized"},
    {8503, "Plat.OperationFailed"},
    {8504, "Plat.ParameterError"},
    {8505, "Plat.StartConnectionNotSupported"},
    {8506, "Plat.StartConnectionNotFound"},
    {8507, "Plat.StartConnectionInUse"},
    {8508, "Plat.StartConnectionNoDialTone"},
    {8509, "Plat.StartConnectionBusy"},
    {8510, "Plat.StartConnectionInvalidConfig"},
    {8511, "Plat.StartConnectionP1Error"},
    {8512, "Plat.StartConnectionP2Error"},
    {8513, "Plat.StartConnectionAuthenticationError"},
    {8514, "Plat.StartConnectionIPAddressError"},
    {8515, "Plat.StartConnectionNotAuthorized"},
    {8516, "Plat.StartConnectionTemporaryError"},
    {8517, "Plat.StartConnectionPermanentError"},
    {8518, "Plat.EndConnectionNotSupported"},
    {8519, "Plat.EndConnectionNotFound"},
    {8520, "Plat.EndConnectionInactive"},
    {8521, "Plat.EndConnectionNotAuthorized"},
    {8522, "Plat.EndConnectionTemporaryError"},
    {8523, "Plat.EndConnectionPermanentError"},
    {8524, "Plat.AddRouteNotSupported"},
    {8525, "Plat.AddRouteProfileNotFound"},
    {8526, "Plat.AddRouteProfileInactive"},
    {8527, "Plat.AddRouteInvalidRoute"},
    {8528, "Plat.AddRouteNotAuthorized"},
    {8529, "Plat.AddRouteTemporaryError"},
    {8530, "Plat.AddRoutePermanentError"},
    {8531, "Plat.RemoveRouteNotSupported"},
    {8532, "Plat.RemoveRouteProfileNotFound"},
    {8533, "Plat.RemoveRouteProfileInactive"},
    {8534, "Plat.RemoveRouteNotFound"},
    {8535, "Plat.RemoveRouteInvalidRoute"},
    {8536, "Plat.RemoveRouteNotAuthorized"},
    {8537, "Plat.RemoveRouteTemporaryError"},
    {8538, "Plat.RemoveRoutePermanentError"},
    {8539, "Plat.ProfileActiveNotSupported"},
    {8540, "Plat.ProfileActiveProfileNotFound"},
    {8541, "Plat.ProfileActiveNotAuthorized"},
    {8542, "Plat.ProfileActiveTemporaryError"},
    {8543, "Plat.ProfileActivePermanentError"},
    {8544, "Plat.UpdateConfigNotSupported"},
    {8545, "Plat.UpdateConfigDialConfigError"},
    {8546, "Plat.UpdateConfigDialAuthenticationError"},
    {8547, "Plat.UpdateConfigVPNConfigError"},
    {8548, "Plat.UpdateConfigVPNAuthenticationError"},
    {8549, "Plat.UpdateConfigNotAuthorized"},
    {8550, "Plat.UpdateConfigError"},
    {8600, "PrsNullPrsUriClose"},
    {8602, "PrsIllegalState"},
    {8603, "PrsContextClosed"},
    {8604, "PrsNullPrsUriRefresh"},
    {8605, "PrsParameterError"},
    {8606, "PrsOperationFailed"},
    {8607, "PrsInternalError"},
    {8608, "PrsTier3FileExceedMaximum"},
    {8609, "PrsTier3FileNotExist"},
    {8610, "PrsKAVTFault"},
    {8611, "PrsUploadFailed"},
    {8700, "Sts.FileError"},
    {8701, "Sts.StatusReportNotFound"},
    {8702, "Cmn.ContextCompleted"},
    {8800, "Inv.InventoryReportNotFound"},
    {8801, "Inv.DataCompressError"},
};

}  // namespace

VeskResourceBundle* const VeskMessage::RESOURCE_BUNDLE = VeskResourceBundle::getBundle();

VeskMessage::VeskMessage(int id, std::string text) : id(id), text(std::move(text)) {}

VeskMessage::VeskMessage(int id) : id(id) {}

std::string VeskMessage::toString() const { return getId() + ": " + text; }

std::string VeskMessage::convertIdToString(int id) {
  const IdName* first = std::begin(ID_NAMES);
  const IdName* last = std::end(ID_NAMES);
  const IdName* found =
      std::lower_bound(first, last, id, [](const IdName& entry, int value) { return entry.id < value; });
  if (found != last && found->id == id) return found->name;
  return "MessageID = " + std::to_string(id);
}

std::string VeskMessage::getString(const std::string& key) { return VeskResourceBundle::getString(key); }

std::string VeskMessage::getString(int id) { return VeskResourceBundle::getString(convertIdToString(id)); }

}  // namespace veskl
