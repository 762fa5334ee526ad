// The provider file's way from the server to its place: the conditional download over a
// connectivity path, the unpacking, the regeneration of the local copy and the installation.
#include <cstdio>
#include <memory>

#include "HostProcess.h"
#include "cmn/FileLock.h"
#include "cmn/Guard.h"
#include "cmn/HttpURLConnection.h"
#include "cmn/VeskException.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "cmn/internal/FileLockHold.h"
#include "cmn/internal/FileReplacement.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "conn/HttpConnect.h"
#include "conn/LocationDefinition.h"
#include "conn/ServiceProviderUpdater.h"
#include "conn/StreamInflater.h"

namespace veskl {

// A completely fetched body, not yet in place, and the server's time of it (-1 when none).
// The body of a compressed location is unpacked as it arrives, so that it is read only once.
struct ServiceProviderUpdater::Fetched {
  std::unique_ptr<FileReplacement> file;
  std::unique_ptr<FileReplacement> unpacked;
  std::unique_ptr<StreamInflater> inflater;
  bool unpackedOpened = false;
  int64_t lastModified = -1;

  // False when the body could not be stored; a failure of the unpacking shows later.
  bool take(const char* data, std::size_t size) {
    if (file->write(data, size) != 0) return false;
    if (inflater) inflater->feed(data, size);
    return true;
  }
};

namespace {

constexpr int ATTEMPTS = 5;
constexpr std::size_t UNPACK_CHUNK = 10240;
const std::string HTTP = "http";
const std::string HTTPS = "https";
const std::string GZIP = "gzip";

bool isHttps(const URL& url) { return stringEqualsIgnoreCase(url.getProtocol(), HTTPS); }

}  // namespace

bool ServiceProviderUpdater::isProviderFileError(VeskException& e) {
  return e.containsErrorId(VeskMessage::ConnServiceProviderConfigTemporaryError) ||
         e.containsErrorId(VeskMessage::ConnServiceProviderConfigPermanentError);
}

std::string ServiceProviderUpdater::stem() const {
  return spFilePath.size() < 3 ? spFilePath : spFilePath.substr(0, spFilePath.size() - 3);
}

bool ServiceProviderUpdater::isCompressedLocation() const {
  const std::string path = locationUrl.getPath();
  return path.size() >= GZIP.size() && path.compare(path.size() - GZIP.size(), GZIP.size(), GZIP) == 0;
}

// The unpacked file's name up to its last "." and ".gzip": stem + "gzip" for the usual name.
std::string ServiceProviderUpdater::keptCompressedName() const {
  const std::string unpacked = stem() + "tmp2";
  const std::size_t dot = unpacked.rfind('.');
  return (dot == std::string::npos ? unpacked : unpacked.substr(0, dot)) + "." + GZIP;
}

void ServiceProviderUpdater::run() {
  static const std::string METHOD = "run()";
  Guard hold(&lock);
  VESK_ENTRY(CLASSNAME, METHOD);
  try {
    const std::unique_ptr<Fetched> fetched = downloadSPFile();
    if (fetched) install(*fetched);
  } catch (VeskException& e) {
    VESK_TRACE(SEVERE, CLASSNAME, METHOD, std::string(), &e);
    if (isProviderFileError(e)) {
      VESK_TRACE(INFO, CLASSNAME, METHOD, "SP Downloading is failed: " + locationUrl.toString() + ".", nullptr);
      throw;
    }
    // The fetched files went with their owners; the check is recorded below.
  }
  recordCheck();
  VESK_EXIT(CLASSNAME, METHOD);
}

void ServiceProviderUpdater::recordCheck() {
  static const std::string METHOD = "run()";
  if (lastUpdateTime == 0) lastUpdateTime = 1;
  traceVeskFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, "UPDATE FAILED", [&] { updateConfig(); });
}

std::unique_ptr<ServiceProviderUpdater::Fetched> ServiceProviderUpdater::downloadSPFile() {
  static const std::string METHOD = "downloadSPFile()";
  VESK_ENTRY(CLASSNAME, METHOD);
  std::unique_ptr<Fetched> result;
  traceVeskFailuresAndRethrow(TraceLevel::SEVERE, CLASSNAME, METHOD, "openPath Exception", [&] {
    ConnectivityPath path = ConnectivityService::openPath(serviceProvider, locationUrl, false);
    bool current = false;
    for (int attempt = 0; attempt < ATTEMPTS && !current && !result; ++attempt) {
      try {
        // Taken afresh: a redirect of the previous attempt takes effect here.
        const HttpConnect connection = path.prepareHttpTransport(locationUrl.toString());
        result = httpDownload(path, connection);
      } catch (VeskException& e) {
        VESK_TRACE(SEVERE, CLASSNAME, METHOD, std::string(), &e);
        if (e.containsErrorId(VeskMessage::ConnServiceProviderConfigIsCurrent)) {
          current = true;
        } else if (e.containsErrorId(VeskMessage::ConnServiceProviderConfigPermanentError)) {
          ConnectivityService::closePath(&path);
          throw;
        } else {
          moveToNextCandidate(path);
        }
      } catch (...) {
        VESK_TRACE(SEVERE, CLASSNAME, METHOD, "Download Exception", nullptr);
        moveToNextCandidate(path);
      }
    }
    ConnectivityService::closePath(&path);
    fileSettled = fileSettled || current;
    // Redirects or failures used up every attempt: nothing is known about the file.
    if (!result && !current)
      throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError, "downloadSPFile( )");
  });
  VESK_EXIT(CLASSNAME, METHOD);
  return result;
}

void ServiceProviderUpdater::moveToNextCandidate(ConnectivityPath& path) {
  static const std::string METHOD = "downloadSPFile()";
  try {
    path.getNextAvailablePath(true, 0);
  } catch (const VeskException& e) {
    VESK_TRACE(SEVERE, CLASSNAME, METHOD, "getNextAvailablePath Exception", &e);
    ConnectivityService::closePath(&path);
    throw VeskException(VeskMessage::ConnServiceProviderConfigTemporaryError, "downloadSPFile( )", &e);
  }
}

std::unique_ptr<ServiceProviderUpdater::Fetched> ServiceProviderUpdater::httpDownload(const ConnectivityPath& path,
                                                                                      const HttpConnect& connect) {
  static const std::string METHOD = "httpDownload()";
  VESK_ENTRY(CLASSNAME, METHOD);
  HttpURLConnection connection = connect.getHttpURLConnection();
  std::unique_ptr<Fetched> result;
  int failure = 0;
  mapForeignExceptions(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError, "Unknow error", [&] {
    if (sendIfModifiedSince) connection.setIfModifiedSince(static_cast<long>(lastUpdateTime));
    connection.setInstanceFollowRedirects(false);
    const long status = connection.getResponseCode();
    VESK_TRACE(INFO, CLASSNAME, METHOD, "HTTP GET STATUS CODE = " + std::to_string(status), nullptr);
    switch (status) {
      case 200:
        result = httpDownloadImpl(connection);
        VESK_TRACE(SEVERE, CLASSNAME, METHOD, "DOWNLOADED SERVICE PROVIDER FILE " + result->file->temporaryName(),
                   nullptr);
        break;
      case 304:
        setFileLastModifiedTime(spFilePath, 0);
        VESK_TRACE(SEVERE, CLASSNAME, METHOD, "SERVICE PROVIDER FILE IS CURRENT", nullptr);
        failure = VeskMessage::ConnServiceProviderConfigIsCurrent;
        break;
      case 301:
      case 302:
        followRedirect(path, connection, status == 301);
        break;
      case 401:
      case 407:
        VESK_TRACE(SEVERE, CLASSNAME, METHOD, "INVALID PROXY CONFIGURATION", nullptr);
        failure = VeskMessage::ConnServiceProviderConfigTemporaryError;
        break;
      case 408:
        failure = VeskMessage::ConnServiceProviderConfigTemporaryError;
        break;
      default:
        VESK_TRACE(SEVERE, CLASSNAME, METHOD, "Http response status code is " + std::to_string(status), nullptr);
        failure = VeskMessage::ConnServiceProviderConfigPermanentError;
    }
  });
  if (failure != 0) throw VeskException(failure, "httpDownload( )");
  VESK_EXIT(CLASSNAME, METHOD);
  return result;
}

// Only http and https are followed, and never from https to http: the provider file decides
// where every later request of the library goes.
void ServiceProviderUpdater::followRedirect(const ConnectivityPath& path, HttpURLConnection& connection,
                                            bool permanent) {
  static const std::string METHOD = "httpDownload()";
  const std::string location = connection.getLocation();
  if (location.empty()) {
    if (permanent) locationUrlChanged = true;
    return;
  }
  const URL target(location);
  const bool allowed =
      isHttps(target) ? true : stringEqualsIgnoreCase(target.getProtocol(), HTTP) && !isHttps(locationUrl);
  if (!allowed)
    throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigPermanentError,
                       "Redirect refused: " + location);
  if (permanent) locationUrlChanged = true;
  locationUrl = target;
  // Resolves the new host over a copy; the caller's path stays as it is.
  ConnectivityPath attempt(path);
  attempt.addDestination(target);
}

std::unique_ptr<ServiceProviderUpdater::Fetched> ServiceProviderUpdater::httpDownloadImpl(
    HttpURLConnection& connection) {
  auto fetched = std::make_unique<Fetched>();
  const bool compressed = isCompressedLocation();
  // Names of this download alone: another updater or process may fetch the same file now.
  fetched->file = std::make_unique<FileReplacement>(compressed ? keptCompressedName() : spFilePath,
                                                    FileReplacement::FreshName{stem() + "tmp."});
  if (fetched->file->open(false) != 0) throw VeskException(VeskMessage::CmnDownloadFileError);
  if (compressed) startUnpacking(*fetched);
  // A short write stops the transfer; the file is then incomplete and is removed with its owner.
  if (!connection.download(&ServiceProviderUpdater::downloadCallback, fetched.get()))
    throw VeskException(VeskMessage::CmnDownloadFileError, "write failed");
  const long status = connection.getResponseCode();
  if (status != 200)
    throw VeskException(VeskMessage::CmnDownloadFileError,
                        "HTTP status " + std::to_string(status) + " on the download");
  if (fetched->inflater) fetched->inflater->end();
  // On its way to the disk while the file is read; waited for before it is put in place.
  fetched->file->startFlush();
  if (fetched->unpacked) fetched->unpacked->startFlush();
  // The time of the body that arrived, kept aside until the file is in place.
  fetched->lastModified = connection.getLastModified();
  return fetched;
}

void ServiceProviderUpdater::startUnpacking(Fetched& fetched) {
  fetched.unpacked = std::make_unique<FileReplacement>(spFilePath, FileReplacement::FreshName{stem() + "tmp2."});
  fetched.unpackedOpened = fetched.unpacked->open(false) == 0;
  if (!fetched.unpackedOpened) return;
  FileReplacement* unpacked = fetched.unpacked.get();
  fetched.inflater = std::make_unique<StreamInflater>(
      [unpacked](const char* data, std::size_t size) { return unpacked->write(data, size) == 0; }, UNPACK_CHUNK);
}

size_t ServiceProviderUpdater::downloadCallback(char* data, size_t size, size_t count, void* stream) {
  const size_t bytes = size * count;
  if (stream == nullptr) return bytes;
  return static_cast<Fetched*>(stream)->take(data, bytes) ? bytes : 0;
}

void ServiceProviderUpdater::install(Fetched& fetched) {
  static const std::string METHOD = "run()";
  FileReplacement* candidate = fetched.file.get();
  std::unique_ptr<FileReplacement> unpacked;
  if (fetched.unpacked) {
    unpacked = inflateSPFile(fetched);
    candidate = unpacked.get();
  }
  LocationDefinition fresh(serviceProvider, candidate->temporaryName());
  adoptLocation(fresh.createLocationFileAndFind(ConnectivityService::SP_Config_1));
  // The flush started with the download; it must be complete before the file takes its place.
  if (candidate->finish() != 0)
    throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError, "write failed");
  if (!replaceUnderLocks(fresh, *candidate)) return;
  fileSettled = true;
  if (fetched.lastModified > 0) lastUpdateTime = fetched.lastModified;
}

// The body was unpacked as it arrived; what is left is to see that it unpacked whole and to
// keep the compressed file.
std::unique_ptr<FileReplacement> ServiceProviderUpdater::inflateSPFile(Fetched& fetched) {
  static const std::string METHOD = "inflateSPFile()";
  VESK_ENTRY(CLASSNAME, METHOD);
  const auto fail = [](const std::string& text) {
    throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError, text);
  };
  FileReplacement& download = *fetched.file;
  std::unique_ptr<FileReplacement> out =
      mapForeignExceptions(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError, "", [&] {
        if (!fetched.unpackedOpened) fail("Can't open" + fetched.unpacked->temporaryName());
        if (fetched.inflater->damaged()) fail("gzread failed!");
        if (fetched.inflater->writeFailed()) fail("write failed");
        if (download.finish() != 0) fail("write failed");
        return std::move(fetched.unpacked);
      });
  const std::string kept = download.target();
  if (isFileExist(kept)) VESK_TRACE(INFO, CLASSNAME, METHOD, "DELETING BACKUP FILE " + kept, nullptr);
  if (download.commit() == 0) {
    VESK_TRACE(INFO, CLASSNAME, METHOD, "SAVING NEW GZIP FILE " + kept, nullptr);
    setFileLastModifiedTime(kept, 0);
  }
  VESK_TRACE(INFO, CLASSNAME, METHOD, "INFLATED FILE = " + out->temporaryName() + " DEFLATED FILE = " + kept, nullptr);
  VESK_EXIT(CLASSNAME, METHOD);
  return out;
}

void ServiceProviderUpdater::adoptLocation(const ConnectionInfoEntry& entry) {
  if (entry == ConnectionInfoEntry()) return;
  bool https = false;
  for (const std::string& transport : entry.getXSupportedTransports()) {
    if (stringEqualsIgnoreCase(transport, HTTPS)) {
      https = true;
      break;
    }
  }
  const URL announced = entry.getURL(https ? HTTPS : HTTP);
  // A location configured as an address is never replaced by the file, and a file fetched
  // over https never sends the next fetch out in clear.
  if (announced == URL() || announced == locationUrl || IsIPAddr(locationUrl.getHost().c_str())) return;
  if (isHttps(locationUrl) && !isHttps(announced)) return;
  locationUrl = announced;
  locationUrlChanged = true;
}

bool ServiceProviderUpdater::replaceUnderLocks(LocationDefinition& fresh, FileReplacement& file) {
  static const std::string METHOD = "run()";
  Guard hold(&LocationDefinition::sLock_);
  const FileLockHold fileHold(
      FileLock::getFileLock(fresh.getConnectivityConfigDir() + fresh.getLocationSubsetName() + "lck"), true, true);
  bool replaced = false;
  if (!traceFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, "EXCEPTION REPLACING FILE " + file.temporaryName(),
                     [&] { replaced = replaceSPFile(file); }))
    return false;
  if (!replaced)
    VESK_TRACE(SEVERE, CLASSNAME, METHOD, "Service Provider file not replaced: " + file.temporaryName(), nullptr);
  return replaced;
}

bool ServiceProviderUpdater::replaceSPFile(FileReplacement& file) {
  static const std::string METHOD = "replaceSPFile()";
  const std::string backup = stem() + "bak";
  if (std::remove(backup.c_str()) == 0) VESK_TRACE(INFO, CLASSNAME, METHOD, "DELETING BACKUP FILE " + backup, nullptr);
  // A link: the provider file stays in place until the rename below replaces it.
  if (file.keepBackup(backup)) VESK_TRACE(INFO, CLASSNAME, METHOD, "DELETING CURRENT FILE " + spFilePath, nullptr);
  if (file.commit() != 0) return false;
  VESK_TRACE(INFO, CLASSNAME, METHOD, "REPLACING CURRENT FILE WITH " + file.temporaryName(), nullptr);
  return true;
}

}  // namespace veskl
