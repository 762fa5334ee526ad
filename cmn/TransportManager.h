// The abstract base of the download transports: one download request (the host's package
// records, a copy of its limits, the common target directory, a copy of its connectivity
// path), its validation, the retry count, the limit tests and the host's interrupt entry.
// download() runs on one host thread; interruptDownload may come from another host thread at
// the same time. The stop and interrupt flags are atomic; the last retryable error is read and
// written under retryLock_, which is taken alone (nothing is locked inside it).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "cmn/DownloadCriteria.h"
#include "cmn/DownloadPackage.h"
#include "cmn/LockWrapper.h"
#include "cmn/VeskExport.h"

namespace veskl {

class Config;
class ConnectivityPath;

class VESK_EXPORT TransportManager {
 public:
  static constexpr int DFTMAXRETRIES = 2;
  // Seconds.
  static constexpr int DFTRETRYWAITTIME = 1;
  static constexpr long MAXSIZEOK = -1;
  static constexpr long MAXSIZEIGNORE = 0;
  static constexpr long MINMAXSIZE = 0;
  static constexpr long MINMAXTIME = 0;
  static constexpr long MAXTIMEIGNORE = 0;
  static const std::string CLASS;

  TransportManager(const TransportManager&) = delete;
  TransportManager& operator=(const TransportManager&) = delete;
  // Leaves the packages alone; they stay the host's.
  virtual ~TransportManager();

  // Throws VeskException; each package's outcome is in its record.
  virtual void download() = 0;
  // Asks the running download to end and waits up to seconds for it to stop; the download
  // notices the request at its next block of data.
  virtual void interruptDownload(int seconds);
  // A download opens no path of its own: nothing to close.
  void closeNewPath();

  // GenParameterError with the text of the last rule that failed.
  void checkInputParams(std::vector<DownloadPackage*> packages, const DownloadCriteria* criteria, std::string location,
                        const ConnectivityPath* path) const;
  // The sum of the expected sizes when it exceeds maxSize, else MAXSIZEOK; LONG_MAX when the
  // sum is beyond long or a size is negative.
  long maxSizeExceeded(long maxSize) const;
  // The current time when a time limit applies and deadline has passed, else 0.
  long maxTimeExceeded(long deadline);
  // The key's value as a decimal integer up to its first non-digit; defaultValue when empty.
  int readInt(std::string key, int defaultValue, Config* config);

 protected:
  // Validates first; copies the list, the criteria and the path; reads DOWNLOAD_MAX_RETRIES.
  TransportManager(std::vector<DownloadPackage*> packages, const DownloadCriteria* criteria, std::string location,
                   const ConnectivityPath* path);

  std::atomic<bool> stopped_{false};
  std::atomic<bool> interruptRequested_{false};
  std::vector<DownloadPackage*> downloadPackages_;
  std::unique_ptr<DownloadCriteria> criteria_;
  std::string location_;
  std::unique_ptr<ConnectivityPath> path_;
  int maxRetries_ = DFTMAXRETRIES;
  int lastErrorId_ = 0;
  std::string lastRetryCause_;
  LockWrapper retryLock_;
};

}  // namespace veskl
