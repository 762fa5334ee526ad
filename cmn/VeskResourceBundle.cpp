#include "cmn/VeskResourceBundle.h"

#include "cmn/internal/MessageTable.h"

namespace veskl {

VeskResourceBundle VeskResourceBundle::instance;

const std::vector<std::pair<std::string, std::string>> VeskResourceBundle::contents = messageRows(
    SYSTEM_CONTEXT_TEXTS,
    {
        {"dataportClosed",
         "The file is unavailable for download because the data port is closed, no data port was returned, or the "
         "attachment state is pending."},
        {"errorReading", "An error occurred when reading file "},
        {"errorWriting", "An error occurred when writing to file "},
        {"configNotLoaded",
         "An attempt was made to access properties in the configuration file without first loading the file."},
        {"configNotConn",
         "An attempt was made to access a service provider property from the base configuration file."},
        {"contextBusy", "The context is in use. The current state of the context is "},
        {"contextStateNotValid",
         "The context is not in a valid state for the operation requested. The current state of the context is "},
        {"packageStateNotValid",
         "The package is not in a valid state for the operation requested. The current state of the package is "},
        {"packagesDownloading", "The operation is not allowed because packages are being downloaded."},
        {"inventoryNotSet", "The inventory data is not specified."},
        {"inventoryNoCriteria", "The inventory criteria are not specified."},
        {"inventoryNoCriteriaId", "The inventory criteria identifiers are not specified."},
        {"parentNotExist", "The parent directory for the inventory file does not exist."},
        {"criteriaNotSet", "The inventory collection criteria are not set."},
        {"collectionNotEnabled", "The collection of inventory data is not enabled."},
        {"unexpectedState", "An unexpected state was returned from the service provider. The state returned is "},
        {"serviceProviderError", "The service provider detects an error."},
        {"nullParameter", "A null parameter is specified. The parameter is "},
        {"didNotCollect", "An error occurred collecting the inventory data."},
        {"duplicateFileName", "The download is not allowed because duplicate file names exist in the update packages."},
        {"noPackages", "The download failed because there are no packages to download."},
        {"differentTransport",
         "The download failed because multiple transport protocols are not allowed in the same download request."},
        {"noTransports",
         "The download failed because there are no transport protocols that match the selection criteria."},
        {"ftpNotSupported", "Downloading using FTP is not supported."},
        {"zupNotSupported", "Downloading using ZUP is not supported."},
        {"notDownloadedState", "The state of the package is not correct after the download."},
        {"failedDownload", "At least one update package failed to download."},
        {"actionNotSpecified", "The operation failed because an action is not specified."},
        {"actionUnrecognized",
         "The operation failed because an unknown action is specified. The action specified was "},
        {"actionNotValid", "The operation failed because the action is invalid. The action specified was "},
        {"destNull", "The operation failed because the service destination parameter is not specified."},
        {"actionInEffect", "The operation failed because there is currently an action in effect."},
        {"transportNotSupported", "The download transport is not supported. The transport specified is "},
        {"downloadInterrupted", "The download operation is interrupted. "},
        {"downloadTimeout", "The download operation timed out. The time out value specified is "},
        {"dlCollectionNotSupported", "Downloading an updates collection is not allowed."},
        {"dlRestrictedNotSupported", "Downloading a restricted update package is not allowed."},
        {"maxSizeNotValid",
         "The maximum size specified in the download criteria is not valid. The value specified is "},
        {"maxTimeNotValid",
         "The maximum time specified in the download criteria is not valid. The value specified is "},
        {"createDirFailed", "An error occurred creating directory "},
        {"nullItem", "A null item is in the request."},
        {"transferSizeExceeded", "The maximum transfer size is exceeded. The size specified is "},
        {"nullRedirect", "The redirect URL from the HTTP server is null."},
        {"httpError", "Received HTTP error code "},
        {"downloadFailed",
         "The file failed to download through HTTP.  The connection was closed but the file download did not "
         "complete."},
        {"httpServerError", "An HTTP server error occurred."},
        {"httpFileNotFound", "The file was not found on the HTTP server."},
        {"maxRetries", "The maximum number of retries is exceeded. The error that caused the last retry is "},
        {"retryCause", "Error that caused the last retry:"},
        {"noRootDir", "The root data directory is not set."},
        {"incompleteRootDir", "The root data directory path is incomplete."},
        {"urlIncomplete", "The URL in the download package is incomplete."},
        {"fileNotFound", "The data file specified is not found."},
        {"configFileLockedThread", "The configuration file is in use by thread "},
        {"configfileLockedObject", "The configuration file is locked within the same thread."},
        {"configfileLockedProcess", "The configuration file is locked by another process."},
        {"requestingLock", "Requesting exclusive lock:"},
        {"noZupProfile", "No ZUP profile is specified."},
        {"tqErrorCode", "The ZUP request to add the URI failed with error code "},
        {"cannotStore", "Cannot store to an unlocked configuration file. Lock the configuration file during the load."},
        {"dirNotFound", "The directory is not found."},
        {"configFileMustUnlock", "Unlock the configuration file before loading file "},
        {"noZupFile", "The requested file is not on the ZUP server."},
    });

VeskResourceBundle* VeskResourceBundle::getBundle() { return &instance; }

std::string VeskResourceBundle::getString(const std::string& key) { return findMessage(contents, key, key); }

}  // namespace veskl
