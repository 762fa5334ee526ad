// The format of every trace line and the one path by which the library writes it through the
// host's logging class. Stateless; safe on any number of threads.
#pragma once

#include <string>

#include "cmn/TraceLevel.h"
#include "cmn/VeskException.h"

// "vesk:[LEVEL]", then " msg:" + msg when msg is not empty, then " exception:" + its toString().
// className and methodName are accepted for the callers' symmetry and not written.
std::string vesk_log_format(const std::string& className, const std::string& methodName, const veskl::TraceLevel* level,
                            const std::string& msg, const veskl::VeskException* exception);

namespace veskl {

// The host level a trace level is written at (4, 2 or 1); 0 for OFF.
unsigned int hostLevelOf(const TraceLevel& level);
// Whether the host's threshold admits a line of this level.
bool traceEnabled(const TraceLevel& level);
// Formats the line, masks the user information of every URL in it (maskUrlUserInfo) and
// inserts it into one host record; callers test traceEnabled first.
void writeTrace(const TraceLevel& level, const char* file, int line, const std::string& className,
                const std::string& methodName, const std::string& msg, const VeskException* exception);

}  // namespace veskl

// The threshold is tested before the text is built, so a disabled line costs one call.
#define VESK_TRACE(LEVEL, CLS, METHOD, MSG, EXC)                                                  \
  do {                                                                                            \
    if (::veskl::traceEnabled(::veskl::TraceLevel::LEVEL))                                        \
      ::veskl::writeTrace(::veskl::TraceLevel::LEVEL, __FILE__, __LINE__, CLS, METHOD, MSG, EXC); \
  } while (0)

#define VESK_ENTRY(CLS, METHOD) VESK_TRACE(ENTRY, CLS, METHOD, std::string(), nullptr)
#define VESK_EXIT(CLS, METHOD) VESK_TRACE(EXIT, CLS, METHOD, std::string(), nullptr)
