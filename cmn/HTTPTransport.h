// The download transport the host uses: fetches the packages of one request over HTTP through
// the request's connectivity path, on the calling thread or in up to five worker threads, with
// the size and time limits, retries, redirects followed by hand and status codes sorted into
// success, retryable and fatal. Each package file is written under a temporary name beside its
// target and renamed over it once complete, so an older complete file stays until then.
// download() runs on one host thread; interruptDownload may be called from another. Each
// package is handled by one thread only. The transport's connectivity path is used under
// pathLock_, which nests outside the locks of the connectivity services and is never held
// while data moves; each worker thread sets its attempts up on a copy of its own, so that the
// workers do not wait for each other there.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cmn/LockWrapper.h"
#include "cmn/TransportManager.h"
#include "cmn/VeskException.h"
#include "cmn/VeskExport.h"

namespace veskl {

class ConnectivityPath;
class FileReplacement;
class HttpConnect;
class HttpURLConnection;
class HTTPTransport;
class WorkerConnections;

// What download() hands to one worker: it handles packages index, index + count, ...
struct VESK_EXPORT DownloadThreadContext {
  HTTPTransport* transport;
  VeskException error;
  int index;
  int count;
};

// The body of a worker thread; null when its packages went through, non-null on failure (the
// failure is in the context's error).
VESK_EXPORT void* downloadPackageThread(void* context);

class VESK_EXPORT HTTPTransport : public TransportManager {
 public:
  static const std::string CLASS;
  static const std::string LOCATION;
  static constexpr int DLBUFSIZE = 8192;

  // location "" sends each package to its own directory. Throws VeskException.
  HTTPTransport(std::vector<DownloadPackage*> packages, const DownloadCriteria* criteria, std::string location,
                const ConnectivityPath* path);
  ~HTTPTransport() override;

  // Throws the failure of the first package that failed (the lowest-numbered worker's).
  void download() override;

  // Creates a missing directory; fails when an existing one is not readable and writable.
  void checkPath(std::string dir);
#ifdef VESK_INTERNAL_API
  // Points the path at url and prepares a connection for the path's current destination.
  HttpConnect connectivitySetup(std::string url);
#endif
  // The text of the package's URL after its last "/".
  std::string getDLFileName(int index) const;
  // One package with its retries; throws VeskException when it cannot be downloaded.
  void downloadFile(int index);

 private:
  // A worker's own copy of the path, made at its first attempt; none: the transport's path.
  using OwnPath = std::optional<ConnectivityPath>;
  struct DownloadStreamContext;
  friend void* downloadPackageThread(void* context);

  void checkTargets() const;
  void removeStaleTemporaries() const;
  int workerCount();
  void runSequentially();
  void runWorkers(int count);
  std::string targetDirectory(int index) const;

  // connections: what the thread keeps from one of its requests to the next.
  void downloadFile(int index, OwnPath* ownPath, WorkerConnections* connections);
  HttpConnect connectivitySetup(const std::string& url, OwnPath* ownPath);
  bool runAttempt(int index, const std::string& fileName, int attempt, std::string* currentURL, OwnPath* ownPath,
                  WorkerConnections* connections);
  HttpConnect setUpAttempt(int index, const std::string& url, OwnPath* ownPath);
  bool storeFile(int index, HttpURLConnection* connection, FileReplacement* file);
  std::string redirectTarget(int index, const std::string& currentURL, const std::string& location);
  [[noreturn]] void failAfterRetries(int index);
  // "" for a success status, the Location of a redirect; throws otherwise.
  std::string throwExceptionIfFatalError(long status, int index, HttpURLConnection* connection,
                                         const std::string& className, const std::string& methodName);
  // Removes the partial file, marks the package failed, stops the download, throws the cause.
  [[noreturn]] void fatalError(int index, const VeskException* cause, std::string partialFile);
  // false when the download may go on; throws on an interrupt request or a passed deadline.
  bool checkEarlyEnd(int index, std::string partialFile);
  std::string timeoutText() const;

  // true when the existing target stands for the package; otherwise file is ready for the body.
  bool setStream(int index, const std::string& destFile, HttpURLConnection* connection, FileReplacement* file);
  void downloadFileImpl(int index, HttpURLConnection* connection, FileReplacement* file);
  // Throws unless the connection's latest status is a success.
  void checkStreamStatus(int index, HttpURLConnection* connection);
  void finishFile(FileReplacement* file);
  void commitFile(FileReplacement* file);
  static size_t downloadCallback(char* data, size_t size, size_t count, void* context);

  long deadline_ = 0;
  std::atomic<int> retryWaitMs_{-1};
  LockWrapper pathLock_;
};

}  // namespace veskl
