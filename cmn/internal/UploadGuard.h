// The failure wrapper of every upload operation, written once: a VeskException is written as
// a WARNING line and passes on, anything else becomes GenOperationFailed through
// UploadManager::returnVeskException. Stateless; safe on any thread.
#pragma once

#include <string>

#include "cmn/TraceLevel.h"
#include "cmn/UploadManager.h"
#include "cmn/VeskMessage.h"
#include "cmn/internal/ErrorPolicy.h"

namespace veskl {

template <typename Body>
auto uploadGuarded(const std::string& className, const std::string& methodName, const std::string& warning,
                   const std::string& severe, Body&& body, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE()) -> decltype(body()) {
  try {
    return traceVeskFailuresAndRethrow(TraceLevel::WARNING, className, methodName, warning, body, file, line);
  } catch (const VeskException&) {
    throw;
  } catch (...) {
    throw UploadManager::returnVeskException(className, methodName, severe, VeskMessage::GenOperationFailed,
                                             nullptr);
  }
}

}  // namespace veskl
