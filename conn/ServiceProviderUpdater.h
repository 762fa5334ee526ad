// Keeps one service provider's location definition file (the provider file) current on disk:
// decides from the update marker in the connectivity file and the file's age whether an update
// is due, fetches the file with a conditional GET over a connectivity path to each configured
// download location in turn, unpacks a gzip file, regenerates the local copy, puts the new file
// in place with a backup and records the check.
// Thread safety: every operation of one updater runs under its own recursive lock, held for a
// whole update, so a second thread asking the same updater waits for a running download and
// then decides afresh. Different updaters of one provider's file in the process update it one
// at a time the same way; other processes exclude each other through the marker and the
// provider file's modification time, and install under the location definition file lock.
// Lock order: a caller's own locks, the updater's lock, the lock of the provider's file, then
// LocationDefinition::sLock_ with the location definition file lock, then Config::SYNCOBJ with
// the connectivity file lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "cmn/LockWrapper.h"
#include "cmn/VeskExport.h"
#include "conn/URL.h"

namespace veskl {

class Config;
class ConnectionInfoEntry;
class ConnectivityPath;
class FileReplacement;
class HttpConnect;
class HttpURLConnection;
class LocationDefinition;
class VeskException;

class VESK_EXPORT ServiceProviderUpdater {
 public:
  static const std::string CLASSNAME;
  // Prefix of the marker of an update in progress.
  static const std::string INPROGRESS;
  // Days between updates when the provider sets no interval.
  static const std::string DEFAULTINTERVAL;
  // Lifetime of the in-progress marker, in minutes.
  static int64_t inProgressInterval_;
  // Guards the table of the process-wide updaters.
  static LockWrapper instanceLock;

  // "" names the default provider. An updater of one's own shares no lock with the
  // process-wide one of the same provider.
  explicit ServiceProviderUpdater(std::string serviceProvider);
  ~ServiceProviderUpdater();
  ServiceProviderUpdater(const ServiceProviderUpdater&) = delete;
  ServiceProviderUpdater& operator=(const ServiceProviderUpdater&) = delete;

  // The process-wide updater of the provider ("" names the default one), made on first
  // request and kept until the process ends; the caller does not own it.
  static ServiceProviderUpdater* getServiceProviderUpdater(std::string serviceProvider);

  // Updates the provider file when an update is due. Every VeskException leaves as
  // ConnServiceProviderConfigTemporaryError "updateIfRequired()" with the cause nested.
  void updateIfRequired(bool force);
  // One update from locationUrl.
  void processUpdate(bool force);

  // Seconds since the epoch.
  static int64_t getCurrentTime();
  // INPROGRESS followed by the marker's expiry in seconds.
  std::string getInProgress();
  // True for an unexpired in-progress marker; an expired one is reset to "1000".
  bool isInProgress(std::string value);
  // Writes the marker from lastUpdateTime, and a changed download location; throws
  // CmnConfigInterfaceError.
  void updateConfig();
  // Fetches, unpacks, regenerates, installs and records. Lets provider-file errors (8311, 8312)
  // leave for the next location; cleans up and absorbs the others.
  void run();

  // The state the last operation left; read by the thread that ran it.
  std::string getServiceProvider() const { return serviceProvider; }
  URL getLocationUrl() const { return locationUrl; }
  std::string getLocationUrlKey() const { return locationUrlKey; }
  int64_t getLastUpdateTime() const { return lastUpdateTime; }
  bool isLocationUrlChanged() const { return locationUrlChanged; }

 private:
  struct Fetched;

  void tryLocations(Config& config, bool force);
  void tryFallbackLocation(bool force);
  // False when the location failed with a provider-file error and the next one may be tried.
  bool tryLocation(bool force);

  std::unique_ptr<Fetched> downloadSPFile();
  void moveToNextCandidate(ConnectivityPath& path);
  std::unique_ptr<Fetched> httpDownload(const ConnectivityPath& path, const HttpConnect& connection);
  std::unique_ptr<Fetched> httpDownloadImpl(HttpURLConnection& connection);
  void followRedirect(const ConnectivityPath& path, HttpURLConnection& connection, bool permanent);
  void startUnpacking(Fetched& fetched);
  static size_t downloadCallback(char* data, size_t size, size_t count, void* stream);

  void install(Fetched& fetched);
  std::unique_ptr<FileReplacement> inflateSPFile(Fetched& fetched);
  void adoptLocation(const ConnectionInfoEntry& entry);
  bool replaceUnderLocks(LocationDefinition& fresh, FileReplacement& file);
  bool replaceSPFile(FileReplacement& file);
  void recordCheck();

  static bool isProviderFileError(VeskException& e);
  std::string stem() const;
  std::string keptCompressedName() const;
  // The prefix of the records that an update due by age keeps of the provider file's time.
  std::string timeRecordPrefix() const { return stem() + "time"; }
  bool isCompressedLocation() const;

  std::string serviceProvider;
  std::string connectivityDir;
  std::string spFilePath;
  int64_t lastUpdateTime = 0;
  // The provider file's time before an update due by age touched it; 0 when none was saved.
  int64_t savedFileTime = 0;
  bool sendIfModifiedSince = false;
  bool locationUrlChanged = false;
  // The running update installed a file or found it current.
  bool fileSettled = false;
  URL locationUrl;
  LockWrapper lock;
  std::string locationUrlKey;

  static std::map<std::string, std::unique_ptr<ServiceProviderUpdater>> instances;
};

}  // namespace veskl
