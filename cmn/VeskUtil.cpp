#include "cmn/VeskUtil.h"

#include "cmn/VeskLog.h"

namespace veskl {

void throwVeskException(const std::string& className, const std::string& methodName, int id,
                        const std::string& text) {
  const VeskMessage message(id, text);
  const VeskException exception(&message);
  VESK_TRACE(SEVERE, className, methodName, std::string(), &exception);
  throw exception;
}

void rethrowAsVesk(const std::string& className, const std::string& methodName, int id, const std::string& text) {
  try {
    throw;
  } catch (const VeskException&) {
    throw;
  } catch (...) {
    throwVeskException(className, methodName, id, text);
  }
}

}  // namespace veskl
