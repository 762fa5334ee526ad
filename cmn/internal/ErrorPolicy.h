// How an area turns failures into its own exceptions or trace lines, written once: run a body,
// pass a VeskException on, map anything else to the area's id, or write the failure as a trace
// line and go on. Stateless; safe on any number of threads. Trace lines carry the caller's
// source file and line.
#pragma once

#include <string>

#include "cmn/TraceLevel.h"
#include "cmn/VeskException.h"
#include "cmn/VeskLog.h"

namespace veskl {

// Runs body; a VeskException passes on unchanged, anything else becomes id with text through
// throwVeskException (one SEVERE line).
template <typename Body>
auto mapForeignExceptions(const std::string& className, const std::string& methodName, int id, const std::string& text,
                          Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    rethrowAsVesk(className, methodName, id, text);
  }
}

// As above; onFailure runs first for any exception that leaves body. An exception of onFailure
// itself passes on in place of the first one.
template <typename Body, typename OnFailure>
auto mapForeignExceptions(const std::string& className, const std::string& methodName, int id, const std::string& text,
                          Body&& body, OnFailure&& onFailure) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    onFailure();
    rethrowAsVesk(className, methodName, id, text);
  }
}

// Runs body; a VeskException passes on unchanged, anything else becomes id with text, without
// a trace line.
template <typename Body>
auto mapForeignExceptionsUntraced(int id, const std::string& text, Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const VeskException&) {
    throw;
  } catch (...) {
    throw VeskException(id, text);
  }
}

// Runs body; any exception at all, a VeskException too, becomes id with text through
// throwVeskException.
template <typename Body>
auto mapAllExceptions(const std::string& className, const std::string& methodName, int id, const std::string& text,
                      Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    throwVeskException(className, methodName, id, text);
  }
}

// Runs body; a VeskException leaving it is written as one line of level with text, carrying
// the exception, and passes on.
template <typename Body>
auto traceVeskFailuresAndRethrow(const TraceLevel& level, const std::string& className, const std::string& methodName,
                                 const std::string& text, Body&& body, const char* file = __builtin_FILE(),
                                 int line = __builtin_LINE()) -> decltype(body()) {
  try {
    return body();
  } catch (const VeskException& e) {
    if (traceEnabled(level)) writeTrace(level, file, line, className, methodName, text, &e);
    throw;
  }
}

// Runs body; a VeskException leaving it is written as one line of level with text alone (the
// exception's own text is not shown) and passes on.
template <typename Body>
auto noteVeskFailuresAndRethrow(const TraceLevel& level, const std::string& className, const std::string& methodName,
                                const std::string& text, Body&& body, const char* file = __builtin_FILE(),
                                int line = __builtin_LINE()) -> decltype(body()) {
  try {
    return body();
  } catch (const VeskException&) {
    if (traceEnabled(level)) writeTrace(level, file, line, className, methodName, text, nullptr);
    throw;
  }
}

// Runs body; a VeskException leaving it is written as one SEVERE line carrying it and passes
// on, anything else becomes id with text through throwVeskException (one SEVERE line).
template <typename Body>
auto traceAndMapForeignExceptions(const std::string& className, const std::string& methodName, int id,
                                  const std::string& text, Body&& body, const char* file = __builtin_FILE(),
                                  int line = __builtin_LINE()) -> decltype(body()) {
  return mapForeignExceptions(className, methodName, id, text, [&] {
    return traceVeskFailuresAndRethrow(TraceLevel::SEVERE, className, methodName, std::string(), body, file, line);
  });
}

// Runs body; a VeskException leaving it is written as one line of level with text, carrying
// the exception, and goes no further. Other exceptions pass on. True when body completed.
template <typename Body>
bool traceVeskFailures(const TraceLevel& level, const std::string& className, const std::string& methodName,
                       const std::string& text, Body&& body, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE()) {
  try {
    body();
    return true;
  } catch (const VeskException& e) {
    if (traceEnabled(level)) writeTrace(level, file, line, className, methodName, text, &e);
    return false;
  }
}

// As traceVeskFailures, and any other exception is written too (without one to carry) and
// goes no further.
template <typename Body>
bool traceFailures(const TraceLevel& level, const std::string& className, const std::string& methodName,
                   const std::string& text, Body&& body, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE()) {
  try {
    return traceVeskFailures(level, className, methodName, text, body, file, line);
  } catch (...) {
    if (traceEnabled(level)) writeTrace(level, file, line, className, methodName, text, nullptr);
  }
  return false;
}

}  // namespace veskl
