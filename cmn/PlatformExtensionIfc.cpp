#include "cmn/PlatformExtensionIfc.h"

#include "cmn/VeskException.h"

namespace veskl {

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
