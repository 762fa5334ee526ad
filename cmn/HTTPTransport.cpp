#include "cmn/HTTPTransport.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "cmn/Config.h"
#include "cmn/FileHandles.h"
#include "cmn/Guard.h"
#include "cmn/HttpURLConnection.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/CurlHolder.h"
#include "cmn/internal/FileReplacement.h"
#include "cmn/internal/WorkerConnections.h"
#include "conn/ConnectivityPath.h"
#include "conn/HttpConnect.h"
#include "conn/URL.h"

namespace veskl {

const std::string HTTPTransport::CLASS = "veskl::HTTPTransport";
const std::string HTTPTransport::LOCATION = "location";

struct HTTPTransport::DownloadStreamContext {
  HTTPTransport* transport;
  FileReplacement* file;
  int index;
  std::string fileName;
  HttpURLConnection* connection;
  std::string errorText;
  // The answer of the streaming request refused by its status, to fail the attempt with.
  std::optional<VeskException> refusal;
};

namespace {

constexpr std::size_t PEEK_SIZE = 100;
constexpr int MAX_WORKERS = 5;
const std::string CALLBACK = "downloadCallback";

void* const WORKER_FAILED = reinterpret_cast<void*>(static_cast<std::uintptr_t>(1));

std::string systemText(int error) { return std::generic_category().message(error); }

// A failure of the package file names the file and the cause.
std::string fileErrorText(const std::string& path, const std::string& cause) {
  return VeskMessage::getString("errorWriting") + " " + path + ": " + cause;
}

bool isSuccess(long status) { return status >= 100 && status <= 299; }

// Directory components without empty and "." ones, so that "/a//b/" and "/a/./b" name one
// place; ".." is kept, as a symbolic link may stand before it.
std::string normalisedDirectory(const std::string& dir) {
  std::string result = dir.compare(0, 1, "/") == 0 ? "/" : "";
  std::size_t start = 0;
  while (start <= dir.size()) {
    std::size_t end = dir.find('/', start);
    if (end == std::string::npos) end = dir.size();
    const std::string part = dir.substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!result.empty() && result.back() != '/') result += '/';
      result += part;
    }
    start = end + 1;
  }
  return result;
}

// Whether the first bytes of an existing file equal the first bytes of the answer.
bool sameStart(const std::string& path, const char* start, std::size_t count) {
  const UniqueFile file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  char existing[PEEK_SIZE] = {};
  if (std::fread(existing, 1, count, file.get()) != count) return false;
  return std::memcmp(existing, start, count) == 0;
}

int milliseconds(int seconds) {
  const long long value = static_cast<long long>(seconds) * 1000;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Writes a trace line without letting a failure of the trace end the caller.
template <typename Write>
void traceQuietly(Write&& write) {
  try {
    write();
  } catch (...) {
  }
}

}  // namespace

HTTPTransport::HTTPTransport(std::vector<DownloadPackage*> packages, const DownloadCriteria* criteria,
                             std::string location, const ConnectivityPath* path)
    : TransportManager(std::move(packages), criteria, std::move(location), path) {
  static const std::string METHOD = "HTTPTransport";
  VESK_ENTRY(CLASS, METHOD);
  VESK_EXIT(CLASS, METHOD);
}

HTTPTransport::~HTTPTransport() = default;

void HTTPTransport::download() {
  static const std::string METHOD = "download";
  VESK_ENTRY(CLASS, METHOD);
  checkInputParams(downloadPackages_, criteria_.get(), location_, path_.get());
  checkTargets();
  if (criteria_) {
    if (maxSizeExceeded(criteria_->getMaxSize()) != MAXSIZEOK) {
      const VeskException exceeded(
          VeskMessage::CmnDownloadSizeExceeded,
          VeskMessage::getString("transferSizeExceeded") + " " + std::to_string(criteria_->getMaxSize()));
      VESK_TRACE(SEVERE, CLASS, METHOD, std::string(), &exceeded);
      stopped_ = true;
      throw exceeded;
    }
    // Held at LONG_MAX: a limit beyond it is no limit in practice.
    const long now = static_cast<long>(std::time(nullptr));
    deadline_ = criteria_->getMaxTime() > LONG_MAX - now ? LONG_MAX : now + criteria_->getMaxTime();
  }
  if (!location_.empty()) checkPath(location_);
  removeStaleTemporaries();
  const int workers = workerCount();
  if (workers == 0) {
    runSequentially();
  } else {
    runWorkers(workers);
  }
  stopped_ = true;
  VESK_EXIT(CLASS, METHOD);
}

// Before any request: every package needs a usable file name of its own, as an empty, "." or
// ".." name would make the target a directory, and two packages with one target would
// overwrite each other.
void HTTPTransport::checkTargets() const {
  std::set<std::string> targets;
  for (std::size_t i = 0; i < downloadPackages_.size(); ++i) {
    const std::string name = getDLFileName(static_cast<int>(i));
    if (name.empty() || name == "." || name == "..")
      throw VeskException(VeskMessage::GenParameterError,
                          VeskMessage::getString("urlIncomplete") + " " + downloadPackages_[i]->getDownloadURL());
    const std::string target = normalisedDirectory(targetDirectory(static_cast<int>(i))) + "/" + name;
    if (!targets.insert(target).second)
      throw VeskException(VeskMessage::GenParameterError, VeskMessage::getString("duplicateFileName") + " " + target);
  }
}

// What processes that died while writing these targets left goes first, in one pass over
// each directory rather than one per package.
void HTTPTransport::removeStaleTemporaries() const {
  std::vector<std::string> targets;
  for (std::size_t i = 0; i < downloadPackages_.size(); ++i)
    targets.push_back(freshPrefixOf(targetDirectory(static_cast<int>(i)) + "/" + getDLFileName(static_cast<int>(i))));
  removeAbandonedFiles(targets);
}

int HTTPTransport::workerCount() {
  static const std::string METHOD = "workerCount";
  try {
    Config base(Config::BASE);
    const std::string text = base.getProperty(Config::DOWNLOAD_CONCURRENT_TASKS_NUM);
    if (text.empty()) return 1;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value >= 0 && value < MAX_WORKERS ? static_cast<int>(value) : MAX_WORKERS;
  } catch (...) {
    VESK_TRACE(SEVERE, CLASS, METHOD, "Error retrieving property: " + Config::DOWNLOAD_CONCURRENT_TASKS_NUM, nullptr);
    return 1;
  }
}

void HTTPTransport::runSequentially() {
  WorkerConnections connections;
  for (std::size_t i = 0; i < downloadPackages_.size() && !stopped_; ++i) {
    if (location_.empty()) checkPath(downloadPackages_[i]->getDownloadPathname());
    downloadFile(static_cast<int>(i), nullptr, &connections);
  }
}

void HTTPTransport::runWorkers(int count) {
  static const std::string METHOD = "download";
  std::vector<DownloadThreadContext> contexts;
  for (int k = 0; k < count; ++k)
    contexts.push_back({this, VeskException(VeskMessage::GenOperationFailed, std::string()), k, count});
  std::vector<void*> results(static_cast<std::size_t>(count), nullptr);
  bool started = true;
  {
    std::vector<std::thread> threads;
    try {
      for (int k = 0; k < count; ++k)
        threads.emplace_back([&contexts, &results, k] { results[k] = downloadPackageThread(&contexts[k]); });
    } catch (...) {
      // Whatever stopped a start (no thread, no memory), the threads started must be joined.
      started = false;
    }
    for (std::thread& thread : threads) thread.join();
  }
  if (!started) throwVeskException(CLASS, METHOD, VeskMessage::GenOperationFailed, "Cannot create download thread");
  for (int k = 0; k < count; ++k) {
    if (results[k] == nullptr) continue;
    const VeskMessage message = contexts[k].error.getVeskMessage();
    throw VeskException(&message);
  }
}

void* downloadPackageThread(void* context) {
  static const std::string METHOD = "downloadPackageThread";
  auto* work = static_cast<DownloadThreadContext*>(context);
  HTTPTransport* transport = work->transport;
  VESK_ENTRY(HTTPTransport::CLASS, METHOD);
  const int total = static_cast<int>(transport->downloadPackages_.size());
  HTTPTransport::OwnPath ownPath;
  WorkerConnections connections;
  try {
    for (int k = work->index; k < total && !transport->stopped_; k += work->count) {
      if (transport->location_.empty()) transport->checkPath(transport->downloadPackages_[k]->getDownloadPathname());
      transport->downloadFile(k, &ownPath, &connections);
    }
  } catch (const VeskException& e) {
    work->error = e;
    return WORKER_FAILED;
  } catch (const std::exception& e) {
    work->error = VeskException(&e);
    return WORKER_FAILED;
  } catch (...) {
    work->error = VeskException(VeskMessage::CmnDownloadFailed, "Multi-Thread downloading UNKNOWN exception");
    return WORKER_FAILED;
  }
  VESK_EXIT(HTTPTransport::CLASS, METHOD);
  return nullptr;
}

void HTTPTransport::checkPath(std::string dir) {
  static const std::string METHOD = "checkPath";
  VESK_ENTRY(CLASS, METHOD);
  if (!isDirectoryExist(dir)) {
    if (!createDirectory(dir)) {
      const VeskException failed(VeskMessage::CmnDownloadFileError,
                                 VeskMessage::getString("createDirFailed") + " " + dir);
      VESK_TRACE(SEVERE, CLASS, METHOD, std::string(), &failed);
      stopped_ = true;
      throw failed;
    }
    VESK_TRACE(INFO, CLASS, METHOD, "Directory " + dir + " created.", nullptr);
    VESK_EXIT(CLASS, METHOD);
    return;
  }
  if (!isDirectoryRW(dir)) {
    const VeskException failed(VeskMessage::CmnDownloadFileError, "Cannot write to directory " + dir);
    VESK_TRACE(SEVERE, CLASS, METHOD, std::string(), &failed);
    stopped_ = true;
    throw failed;
  }
  VESK_EXIT(CLASS, METHOD);
}

HttpConnect HTTPTransport::connectivitySetup(std::string url) { return connectivitySetup(url, nullptr); }

HttpConnect HTTPTransport::connectivitySetup(const std::string& url, OwnPath* ownPath) {
  static const std::string METHOD = "connectivitySetup";
  VESK_ENTRY(CLASS, METHOD);
  ConnectivityPath* path = path_.get();
  LockWrapper* lock = &pathLock_;
  if (ownPath != nullptr) {
    if (!*ownPath) {
      const Guard guard(&pathLock_);
      ownPath->emplace(*path_);
    }
    path = &**ownPath;
    lock = nullptr;
  }
  const Guard guard(lock);
  try {
    path->addDestination(URL(url));
  } catch (const VeskException& e) {
    VESK_TRACE(WARNING, CLASS, METHOD, "Exception on addDestination", &e);
    VESK_TRACE(SEVERE, CLASS, METHOD, std::string(), &e);
    stopped_ = true;
    throw;
  } catch (...) {
    VESK_TRACE(SEVERE, CLASS, METHOD, "Exception on addDestination", nullptr);
    stopped_ = true;
    throwVeskException(CLASS, METHOD, VeskMessage::CmnDownloadFailed, std::string());
  }
  VESK_TRACE(INFO, CLASS, METHOD, "Calling prepareHttpTransport with URL: " + path->getURL().toString(), nullptr);
  // The current destination, just resolved by addDestination: handing its URL text back would
  // parse the provider file and resolve the host once more for every attempt.
  HttpConnect connect = path->prepareHttpTransport(std::string());
  VESK_EXIT(CLASS, METHOD);
  return connect;
}

std::string HTTPTransport::getDLFileName(int index) const {
  static const std::string METHOD = "getDLFileName";
  VESK_ENTRY(CLASS, METHOD);
  const std::string url = downloadPackages_[index]->getDownloadURL();
  const std::size_t slash = url.rfind('/');
  VESK_EXIT(CLASS, METHOD);
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string HTTPTransport::targetDirectory(int index) const {
  return location_.empty() ? downloadPackages_[index]->getDownloadPathname() : location_;
}

void HTTPTransport::downloadFile(int index) {
  WorkerConnections connections;
  downloadFile(index, nullptr, &connections);
}

void HTTPTransport::downloadFile(int index, OwnPath* ownPath, WorkerConnections* connections) {
  static const std::string METHOD = "downloadFile";
  VESK_ENTRY(CLASS, METHOD);
  DownloadPackage* package = downloadPackages_[index];
  std::string currentURL = package->getDownloadURL();
  const std::string fileName = getDLFileName(index);
  // Read once per download: a property load per package would hold up the other workers.
  if (retryWaitMs_ == -1) {
    Config base(Config::BASE);
    retryWaitMs_ = milliseconds(readInt(Config::DOWNLOAD_RETRY_WAIT_TIME, DFTRETRYWAITTIME, &base));
  }
  for (int attempt = 0; attempt <= maxRetries_; ++attempt) {
    if (currentURL.empty()) currentURL = package->getDownloadURL();
    if (runAttempt(index, fileName, attempt, &currentURL, ownPath, connections)) {
      VESK_EXIT(CLASS, METHOD);
      return;
    }
  }
  failAfterRetries(index);
}

// One attempt; true when the package is in place. A failure that leaves room for another
// attempt returns false after the wait, with currentURL set for the next attempt.
bool HTTPTransport::runAttempt(int index, const std::string& fileName, int attempt, std::string* currentURL,
                               OwnPath* ownPath, WorkerConnections* connections) {
  static const std::string METHOD = "downloadFile";
  DownloadPackage* package = downloadPackages_[index];
  const HttpConnect connect = setUpAttempt(index, *currentURL, ownPath);
  HttpURLConnection connection = connect.getHttpURLConnection();
  std::optional<FileReplacement> file;
  const auto partialFile = [&file] { return file ? file->temporaryName() : std::string(); };
  try {
    connections->prepare(&connection);
    connection.setInstanceFollowRedirects(false);
    const long status = connection.getResponseCode();
    VESK_TRACE(INFO, CLASS, METHOD, "HTTP GET status code = " + std::to_string(status), nullptr);
    const std::string location = throwExceptionIfFatalError(status, index, &connection, CLASS, METHOD);
    if (!location.empty()) {
      *currentURL = redirectTarget(index, *currentURL, location);
      return false;
    }
    package->setState(DownloadPackage::DOWNLOADING);
    file.emplace(targetDirectory(index) + "/" + fileName);
    if (storeFile(index, &connection, &*file)) return true;
    throw VeskException(VeskMessage::CmnDownloadFileError, VeskMessage::getString("downloadFailed"));
  } catch (const VeskException& e) {
    const int errorNum = connection.getErrorNum();
    if (errorNum == VeskMessage::CmnDownloadTimeout || errorNum == VeskMessage::CmnDownloadInterrupted || stopped_)
      fatalError(index, &e, partialFile());
    if (attempt >= maxRetries_) fatalError(index, &e, partialFile());
    vesksleep(std::max(0, retryWaitMs_.load() / 1000));
  } catch (const std::exception& e) {
    const VeskException cause(VeskMessage::CmnDownloadFileError, fileErrorText(partialFile(), e.what()));
    fatalError(index, &cause, partialFile());
  } catch (...) {
    const VeskException cause(VeskMessage::CmnDownloadFileError, fileErrorText(partialFile(), "unknown exception"));
    fatalError(index, &cause, partialFile());
  }
  // After a failure in the file phase the package's own URL is asked again.
  if (file) *currentURL = package->getDownloadURL();
  return false;
}

// The file phase of an attempt: true when the existing file or the new one checks out and
// stands as the package.
bool HTTPTransport::storeFile(int index, HttpURLConnection* connection, FileReplacement* file) {
  static const std::string METHOD = "downloadFile";
  DownloadPackage* package = downloadPackages_[index];
  const std::string destFile = file->target();
  const bool existing = setStream(index, destFile, connection, file);
  if (!existing) {
    downloadFileImpl(index, connection, file);
    finishFile(file);
  }
  const int64_t fileSize = getFileSize(existing ? destFile : file->temporaryName());
  const long serverSize = package->getSize();
  VESK_TRACE(WARNING, CLASS, METHOD, "downloadPackages_[idx]->getSize() = " + std::to_string(serverSize), nullptr);
  VESK_TRACE(WARNING, CLASS, METHOD, "veskl::getFileSize(destFile) = " + std::to_string(fileSize), nullptr);
  VESK_TRACE(WARNING, CLASS, METHOD,
             std::string("downloadPackages_[idx]->isCompareSizeEnabled() = ") +
                 (package->isCompareSizeEnabled() ? "true" : "false"),
             nullptr);
  if (package->getState() == DownloadPackage::DOWNLOADING && fileSize != -1 &&
      (!package->isCompareSizeEnabled() || serverSize == fileSize)) {
    if (!existing) commitFile(file);
    package->setState(DownloadPackage::DOWNLOADED);
    return true;
  }
  VESK_TRACE(WARNING, CLASS, METHOD,
             "Download problem. State=" + std::to_string(package->getState()) +
                 ",Client size=" + std::to_string(fileSize) + ",Server size=" + std::to_string(serverSize),
             nullptr);
  return false;
}

// A path that cannot be set up for the package ends the package like any fatal error.
HttpConnect HTTPTransport::setUpAttempt(int index, const std::string& url, OwnPath* ownPath) {
  try {
    return connectivitySetup(url, ownPath);
  } catch (const VeskException& e) {
    fatalError(index, &e, std::string());
  } catch (...) {
    const VeskException cause(VeskMessage::CmnDownloadFailed);
    fatalError(index, &cause, std::string());
  }
}

// A relative Location is taken relative to the URL that answered; a redirect may not leave
// https for another scheme.
std::string HTTPTransport::redirectTarget(int index, const std::string& currentURL, const std::string& location) {
  static const std::string METHOD = "redirectTarget";
  const std::string target = resolveUrlReference(currentURL, location);
  if (target.empty()) {
    const VeskException cause(VeskMessage::CmnDownloadServerError, "The redirect URL is not valid: " + location);
    fatalError(index, &cause, std::string());
  }
  if (isHttpsUrl(currentURL) && !isHttpsUrl(target)) {
    const VeskException cause(VeskMessage::CmnDownloadServerError,
                              "A redirect from https to another scheme is refused: " + target);
    fatalError(index, &cause, std::string());
  }
  VESK_TRACE(INFO, CLASS, METHOD, "Redirected to " + target, nullptr);
  return target;
}

void HTTPTransport::failAfterRetries(int index) {
  int id = 0;
  std::string cause;
  {
    const Guard guard(&retryLock_);
    id = lastErrorId_;
    cause = lastRetryCause_;
  }
  const VeskException failure(
      id, VeskMessage::getString("maxRetries") + "  " + VeskMessage::getString("retryCause") + " " + cause);
  fatalError(index, &failure, std::string());
}

std::string HTTPTransport::throwExceptionIfFatalError(long status, int index, HttpURLConnection* connection,
                                                      const std::string& className, const std::string& methodName) {
  const auto fatal = [this, index](int id, const std::string& text) {
    const VeskException cause(id, text);
    fatalError(index, &cause, std::string());
  };
  const auto retryable = [this](int id, const std::string& text) {
    {
      const Guard guard(&retryLock_);
      lastErrorId_ = id;
      lastRetryCause_ = text;
    }
    throw VeskException(id, text);
  };
  const std::string httpError = VeskMessage::getString("httpError") + " " + std::to_string(status);
  if (isSuccess(status)) return "";
  if (status == 404) fatal(VeskMessage::CmnDownloadFileError, VeskMessage::getString("httpFileNotFound"));
  if (status > 404) {
    if (status == 407) {
      VESK_TRACE(SEVERE, className, methodName, "Invalid Proxy Configuration", nullptr);
      retryable(VeskMessage::CmnDownloadAuthenticationError, httpError);
    }
    if (status == 408) retryable(VeskMessage::CmnDownloadServerUnavailable, httpError);
    if (status == 500) fatal(VeskMessage::CmnDownloadServerError, VeskMessage::getString("httpServerError"));
    fatal(VeskMessage::CmnDownloadFailed, httpError);
  }
  if (status == 301 || status == 302) {
    const std::string location = connection->getLocation();
    if (!location.empty()) return location;
    fatal(VeskMessage::CmnDownloadServerError, VeskMessage::getString("nullRedirect"));
  }
  fatal(VeskMessage::CmnDownloadFailed, httpError);
  return "";
}

void HTTPTransport::fatalError(int index, const VeskException* cause, std::string partialFile) {
  static const std::string METHOD = "fatalError";
  traceQuietly([] { VESK_ENTRY(CLASS, METHOD); });
  // unlink, never remove(): the name must not take a directory with it.
  if (!partialFile.empty() && ::unlink(partialFile.c_str()) != 0)
    traceQuietly([&partialFile] {
      VESK_TRACE(INFO, CLASS, METHOD, "Delete of partial file " + partialFile + " attempted but failed.", nullptr);
    });
  DownloadPackage* package = downloadPackages_[index];
  package->setState(DownloadPackage::DOWNLOAD_ERROR);
  package->setDownloadedBytes(0);
  stopped_ = true;
  traceQuietly([cause] { VESK_TRACE(SEVERE, CLASS, METHOD, std::string(), cause); });
  throw VeskException(*cause);
}

bool HTTPTransport::checkEarlyEnd(int index, std::string partialFile) {
  if (interruptRequested_) {
    const VeskException cause(VeskMessage::CmnDownloadInterrupted, VeskMessage::getString("downloadInterrupted"));
    fatalError(index, &cause, partialFile);
  }
  if (maxTimeExceeded(deadline_) != 0) {
    const VeskException cause(VeskMessage::CmnDownloadTimeout, timeoutText());
    fatalError(index, &cause, partialFile);
  }
  return false;
}

std::string HTTPTransport::timeoutText() const {
  return VeskMessage::getString("downloadTimeout") + " " + std::to_string(criteria_ ? criteria_->getMaxTime() : 0);
}

bool HTTPTransport::setStream(int index, const std::string& destFile, HttpURLConnection* connection,
                              FileReplacement* file) {
  static const std::string METHOD = "setStream";
  VESK_ENTRY(CLASS, METHOD);
  DownloadPackage* package = downloadPackages_[index];
  char peek[PEEK_SIZE] = {};
  int count = 0;
  try {
    count = connection->read(peek, static_cast<int>(PEEK_SIZE));
  } catch (...) {
    const VeskException cause(VeskMessage::CmnDownloadFailed);
    fatalError(index, &cause, file->temporaryName());
  }
  try {
    const int64_t existingSize = getFileSize(destFile);
    VESK_TRACE(INFO, CLASS, METHOD, "destFile is " + destFile, nullptr);
    VESK_TRACE(INFO, CLASS, METHOD, "destFile size is " + std::to_string(existingSize), nullptr);
    VESK_TRACE(INFO, CLASS, METHOD, "downloadPackageLength is " + std::to_string(package->getSize()), nullptr);
    // The size first: it was read already, and a missing file costs no open then.
    if (existingSize == package->getSize() && isFileExist(destFile)) {
      VESK_TRACE(INFO, CLASS, METHOD,
                 " enter if (veskl::isFileExist(destFile) && veskl::getFileSize(destFile) == "
                 "downloadPackages_[idx]->getSize())",
                 nullptr);
      if (sameStart(destFile, peek, static_cast<std::size_t>(count))) {
        package->setDownloadedBytes(package->getSize());
        VESK_TRACE(INFO, CLASS, METHOD, "File " + destFile + " requested for download but already exists.", nullptr);
        VESK_EXIT(CLASS, METHOD);
        return true;
      }
      const std::string overwrite = "File " + destFile + " already exists but is different from the requested" +
                                    " download file so will be overwritten.";
      VESK_TRACE(WARNING, CLASS, METHOD, overwrite, nullptr);
      VESK_TRACE(INFO, CLASS, METHOD, overwrite, nullptr);
    }
    // The body goes to a temporary file beside the target: the peeked bytes come again with
    // the complete request, and an older file stays whole until the new one is complete.
    if (const int error = file->open(true))
      throw VeskException(VeskMessage::CmnDownloadFileError, fileErrorText(file->temporaryName(), systemText(error)));
    package->addDownloadedBytes(count);
  } catch (const VeskException& e) {
    const VeskException cause(VeskMessage::CmnDownloadFileError, e.getVeskMessage().getText());
    fatalError(index, &cause, file->temporaryName());
  } catch (const std::exception& e) {
    const VeskException cause(VeskMessage::CmnDownloadFileError, fileErrorText(destFile, e.what()));
    fatalError(index, &cause, file->temporaryName());
  } catch (...) {
    const VeskException cause(VeskMessage::CmnDownloadFileError, fileErrorText(destFile, "unknown exception"));
    fatalError(index, &cause, file->temporaryName());
  }
  VESK_EXIT(CLASS, METHOD);
  return false;
}

void HTTPTransport::downloadFileImpl(int index, HttpURLConnection* connection, FileReplacement* file) {
  downloadPackages_[index]->setDownloadedBytes(0);
  DownloadStreamContext context{this, file, index, file->temporaryName(), connection, std::string(), std::nullopt};
  if (connection->download(&HTTPTransport::downloadCallback, &context)) {
    // A body without any byte never reached the callback's status check.
    checkStreamStatus(index, connection);
    return;
  }
  const int errorNum = connection->getErrorNum();
  if (errorNum == VeskMessage::CmnDownloadInterrupted)
    throw VeskException(VeskMessage::CmnDownloadInterrupted, VeskMessage::getString("downloadInterrupted"));
  if (errorNum == VeskMessage::CmnDownloadTimeout) throw VeskException(VeskMessage::CmnDownloadTimeout, timeoutText());
  if (errorNum == VeskMessage::CmnDownloadFileError && !context.errorText.empty()) {
    stopped_ = true;
    throw VeskException(VeskMessage::CmnDownloadFileError, context.errorText);
  }
  // A refused status fails the attempt; after a fatal one the package is already marked and
  // the size test ends it.
  if (context.refusal && downloadPackages_[index]->getState() != DownloadPackage::DOWNLOAD_ERROR)
    throw *context.refusal;
}

void HTTPTransport::checkStreamStatus(int index, HttpURLConnection* connection) {
  const long status = connection->getResponseCode();
  if (isSuccess(status)) return;
  throwExceptionIfFatalError(status, index, connection, CALLBACK, CALLBACK);
  // A redirect answer is no package body either.
  throw VeskException(VeskMessage::CmnDownloadFailed,
                      VeskMessage::getString("httpError") + " " + std::to_string(status));
}

void HTTPTransport::finishFile(FileReplacement* file) {
  if (const int error = file->finish()) {
    stopped_ = true;
    throw VeskException(VeskMessage::CmnDownloadFileError, systemText(error));
  }
}

void HTTPTransport::commitFile(FileReplacement* file) {
  if (const int error = file->commit()) {
    stopped_ = true;
    throw VeskException(VeskMessage::CmnDownloadFileError, systemText(error));
  }
}

// Checks the status before a byte is stored, so that no answer but a success becomes the
// package; then writes, counts, and checks the interrupt request and the deadline.
size_t HTTPTransport::downloadCallback(char* data, size_t size, size_t count, void* context) {
  const size_t total = size * count;
  auto* stream = static_cast<DownloadStreamContext*>(context);
  if (stream == nullptr) return total;
  if (stream->file == nullptr || stream->transport == nullptr || stream->connection == nullptr) return total;
  try {
    stream->transport->checkStreamStatus(stream->index, stream->connection);
  } catch (const VeskException& e) {
    stream->refusal = e;
    stream->connection->setErrorNum(e.getVeskMessage().getIdAsInt());
    return 0;
  } catch (...) {
    return total;
  }
  try {
    if (const int error = stream->file->write(data, total)) {
      stream->errorText = systemText(error);
      throw VeskException(VeskMessage::CmnDownloadFileError, stream->errorText);
    }
    stream->transport->downloadPackages_[stream->index]->addDownloadedBytes(static_cast<long>(total));
    stream->transport->checkEarlyEnd(stream->index, stream->fileName);
  } catch (const VeskException& e) {
    stream->connection->setErrorNum(e.getVeskMessage().getIdAsInt());
    return 0;
  } catch (...) {
    return total;
  }
  return total;
}

}  // namespace veskl
