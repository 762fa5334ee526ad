#include "cmn/UploadManager.h"

#include "cmn/Guard.h"
#include "cmn/HTTPClientUpload.h"
#include "cmn/VeskCopy.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/UploadGuard.h"
#include "conn/ConnectivityPath.h"
#include "conn/URL.h"

namespace veskl {
namespace {

void destroyDataPort(protocol__DataPort* dataPort) { veskDestroy(dataPort); }

// protocol__Transport values that go over HTTP.
bool httpTransport(const protocol__DataPort* dataPort) {
  return dataPort->transport != nullptr && (*dataPort->transport == 0 || *dataPort->transport == 2);
}

std::string transportText(const protocol__DataPort* dataPort) {
  return dataPort->transport == nullptr ? std::string("none") : std::to_string(*dataPort->transport);
}

}  // namespace

UploadManager::UploadManager() : dataPort_(nullptr, destroyDataPort) {}

UploadManager::~UploadManager() = default;

UploadManager* UploadManager::createUploadInstance(const std::string& fileName,
                                                   const std::vector<unsigned char>& data,
                                                   const protocol__DataPort* dataPort, ConnectivityPath* path) {
  const std::string method = "createUploadInstance";
  VESK_ENTRY(CLASS, method);
  UploadManager* created = uploadGuarded(CLASS, method, "Error creating upload instance.",
                                         "Error creating upload instance:", [&]() -> UploadManager* {
    if (fileName.empty() && data.empty()) throw returnExceptionNullParameter(CLASS, method, "data");
    if (dataPort == nullptr) throw returnExceptionNullParameter(CLASS, method, "dataPort");
    if (path == nullptr) throw returnExceptionNullParameter(CLASS, method, "path");
    const int64_t size = getFileSize(fileName);
    if (size > MAX_FILE_SIZE)
      throw returnVeskException(CLASS, method, "Tire3 file size exceeds 250M", VeskMessage::PrsBulkFileExceedMaximum,
                                fileName, nullptr);
    if (size < 0)
      throw returnVeskException(CLASS, method, "Tire3 file does not exist", VeskMessage::PrsBulkFileNotExist,
                                fileName, nullptr);
    if (!httpTransport(dataPort))
      throw returnVeskException(CLASS, method, "Unexpected transport: " + transportText(dataPort),
                                VeskMessage::CmnTransportNotSupported, nullptr);
    std::unique_ptr<HTTPClientUpload> upload(new HTTPClientUpload());
    upload->setParameters(fileName, data, dataPort, path);
    return upload.release();
  });
  VESK_EXIT(CLASS, method);
  return created;
}

UploadManager* UploadManager::createUploadInstance(const std::string& fileName, const protocol__DataPort* dataPort,
                                                   ConnectivityPath* path) {
  return createUploadInstance(fileName, std::vector<unsigned char>(), dataPort, path);
}

void UploadManager::setParameters(const std::string& fileName, const std::vector<unsigned char>& data,
                                  const protocol__DataPort* dataPort, ConnectivityPath* path) {
  fileName_ = fileName;
  data_ = data;
  dataPort_.reset(veskCreate(dataPort));
  path_ = std::make_unique<ConnectivityPath>(*path);
}

std::string UploadManager::connectivitySetup(const std::string& host) {
  const std::string method = "connectivitySetup";
  Guard hold(&pathLock_);
  return uploadGuarded(CLASS, method, "Error performing connectivity setup.", "Error performing connectivity setup:",
                       [&] {
    VESK_ENTRY(CLASS, method);
    const URL destination(host);
    traceVeskFailuresAndRethrow(TraceLevel::WARNING, CLASS, method, "Exception on addDestination:",
                                [&] { path_->addDestination(destination); });
    std::string url = path_->getURL().toString();
    VESK_EXIT(CLASS, method);
    return url;
  });
}

void UploadManager::connectivityCleanup() {
  const std::string method = "connectivityCleanup";
  Guard hold(&pathLock_);
  uploadGuarded(CLASS, method, "Error in connectivity cleanup.", "Error in connectivity cleanup:", [&] {
    VESK_ENTRY(CLASS, method);
    VESK_EXIT(CLASS, method);
  });
}

VeskException UploadManager::returnVeskException(const std::string& className, const std::string& methodName,
                                                 const std::string& message, int id, const std::string& text,
                                                 const std::exception* nested) {
  VeskException failure(id, text, nested);
  VESK_TRACE(SEVERE, className, methodName, message, &failure);
  return failure;
}

VeskException UploadManager::returnVeskException(const std::string& className, const std::string& methodName,
                                                 const std::string& message, int id, const std::exception* nested) {
  return returnVeskException(className, methodName, message, id, std::string(), nested);
}

VeskException UploadManager::returnExceptionNullParameter(const std::string& className,
                                                          const std::string& methodName, const std::string& name) {
  return returnVeskException(className, methodName, "Null parameter detected:", VeskMessage::GenParameterError,
                             name + " (null)", nullptr);
}

}  // namespace veskl
