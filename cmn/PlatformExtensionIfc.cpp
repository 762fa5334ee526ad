#include "cmn/PlatformExtensionIfc.h"

#include "cmn/DefaultPlatformExtension.h"
#include "cmn/VeskException.h"

namespace veskl {

// Constant-initialised with the built-in extension, so it is set before any code runs.
std::atomic<PlatformExtensionIfc*> PlatformExtensionIfc::pPlatformExtension_{&DefaultPlatformExtension::instance};

void PlatformExtensionIfc::setPlatformExtension(PlatformExtensionIfc* extension) {
  if (extension) pPlatformExtension_.store(extension);
}

PlatformExtensionIfc* PlatformExtensionIfc::getPlatformExtension() {
  PlatformExtensionIfc* current = pPlatformExtension_.load();
  if (!current) {
    const VeskMessage message(VeskMessage::GenParameterError, "PlatformExtension is NULL");
    throw VeskException(&message);
  }
  return current;
}

}  // namespace veskl
