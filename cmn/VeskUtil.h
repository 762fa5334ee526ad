// Free utility functions shared across the library. They keep no state and may run on any
// thread; those that fail throw VeskException.
#pragma once

#include <string>

#include "cmn/VeskException.h"

namespace veskl {

// Builds the exception, writes one SEVERE line carrying it, and throws it.
[[noreturn]] void throwVeskException(const std::string& className, const std::string& methodName, int id,
                                     const std::string& text);

// For use inside catch (...): passes a VeskException on unchanged and turns anything else
// into the area's exception through throwVeskException.
[[noreturn]] void rethrowAsVesk(const std::string& className, const std::string& methodName, int id,
                                const std::string& text);

// The machine's IP address by the interface query; throws when none is found.
std::string getLocalIpAddress();
// The machine's host name.
std::string getSystemName();

}  // namespace veskl
