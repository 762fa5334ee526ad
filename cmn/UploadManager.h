// The base and the factory of file uploads: createUploadInstance checks a request (the file,
// the provider's data port description, a connectivity path) and returns the upload object for
// the data port's transport, which keeps its own copies of the request. The host calls
// upload() on one thread and may call cancel() from another; connectivitySetup and
// connectivityCleanup serialise on the path lock. The factory and setParameters run before
// the object is shared.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "cmn/LockWrapper.h"
#include "cmn/VeskException.h"
#include "cmn/VeskExport.h"

class protocol__DataPort;

namespace veskl {

class ConnectivityPath;

class VESK_EXPORT UploadManager {
 public:
  inline static const std::string CLASS = "veskl::UploadManager";
  // Larger files are refused.
  static constexpr long long MAX_FILE_SIZE = 262144000;

  virtual ~UploadManager();
  UploadManager(const UploadManager&) = delete;
  UploadManager& operator=(const UploadManager&) = delete;

  virtual void upload() = 0;
  virtual void cancel() = 0;

  // The caller owns the returned object.
  static UploadManager* createUploadInstance(const std::string& fileName, const std::vector<unsigned char>& data,
                                             const protocol__DataPort* dataPort, ConnectivityPath* path);
  static UploadManager* createUploadInstance(const std::string& fileName, const protocol__DataPort* dataPort,
                                             ConnectivityPath* path);

  // Keeps copies of the request; path must not be null.
  void setParameters(const std::string& fileName, const std::vector<unsigned char>& data,
                     const protocol__DataPort* dataPort, ConnectivityPath* path);

  // Builds the exception and writes its SEVERE line with message; the caller throws it.
  static VeskException returnVeskException(const std::string& className, const std::string& methodName,
                                           const std::string& message, int id, const std::string& text,
                                           const std::exception* nested);
  static VeskException returnVeskException(const std::string& className, const std::string& methodName,
                                           const std::string& message, int id, const std::exception* nested);
  static VeskException returnExceptionNullParameter(const std::string& className, const std::string& methodName,
                                                    const std::string& name);

 protected:
  UploadManager();


  // Makes host the path's destination; the text of the path's destination URL.
  std::string connectivitySetup(const std::string& host);
  // The upload opens no path of its own, so there is nothing to close.
  void connectivityCleanup();

  std::string fileName_;
  std::vector<unsigned char> data_;
  std::unique_ptr<protocol__DataPort, void (*)(protocol__DataPort*)> dataPort_;
  std::unique_ptr<ConnectivityPath> path_;
  LockWrapper pathLock_;
};

}  // namespace veskl
