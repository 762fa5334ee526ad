// The failure convention of the service layer's public operations, written once: a
// VeskException is noted at WARNING with the operation's phrase and a full stop and passes on;
// anything else becomes GenOperationFailed, whose SEVERE line shows the phrase and a colon.
// Stateless; safe on any number of threads.
#pragma once

#include <string>

#include "cmn/Service.h"
#include "cmn/VeskMessage.h"
#include "cmn/internal/ErrorPolicy.h"

namespace veskl {

// The foreign exception is built by Service::returnVeskException (an empty text).
template <typename Body>
auto runServiceOperation(const std::string& methodName, const std::string& phrase, Body&& body,
                         const char* file = __builtin_FILE(), int line = __builtin_LINE()) -> decltype(body()) {
  try {
    return noteVeskFailuresAndRethrow(TraceLevel::WARNING, Service::CLASS, methodName, phrase + ".", body, file, line);
  } catch (const VeskException&) {
    throw;
  } catch (...) {
    throw Service::returnVeskException(Service::CLASS, methodName, phrase + ":", VeskMessage::GenOperationFailed,
                                       nullptr);
  }
}

// The same with the foreign exception raised by throwVeskException (the phrase as its text).
template <typename Body>
auto runServiceStep(const std::string& methodName, const std::string& phrase, Body&& body,
                    const char* file = __builtin_FILE(), int line = __builtin_LINE()) -> decltype(body()) {
  return mapForeignExceptions(Service::CLASS, methodName, VeskMessage::GenOperationFailed, phrase + ":", [&] {
    return noteVeskFailuresAndRethrow(TraceLevel::WARNING, Service::CLASS, methodName, phrase + ".", body, file, line);
  });
}

// The profile classes' form of the same, under their own class name; the WARNING line carries
// the exception when attach is true.
template <typename Body>
auto runProfileOperation(const std::string& className, const std::string& methodName, const std::string& phrase,
                         bool attach, Body&& body, const char* file = __builtin_FILE(), int line = __builtin_LINE())
    -> decltype(body()) {
  try {
    return attach
               ? traceVeskFailuresAndRethrow(TraceLevel::WARNING, className, methodName, phrase + ".", body, file, line)
               : noteVeskFailuresAndRethrow(TraceLevel::WARNING, className, methodName, phrase + ".", body, file, line);
  } catch (const VeskException&) {
    throw;
  } catch (...) {
    throw Service::returnVeskException(className, methodName, phrase + ":", VeskMessage::GenOperationFailed, nullptr);
  }
}

}  // namespace veskl
