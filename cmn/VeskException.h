// The exception every public operation throws: one message (id and text) and, when the cause
// was itself a VeskException, a copy of that cause. A value owned by the thread handling it.
#pragma once

#include <memory>
#include <string>

#include "cmn/VeskExceptionIfc.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT VeskException : public VeskExceptionIfc {
 public:
  explicit VeskException(int id);
  VeskException(int id, const std::exception* nested);
  VeskException(int id, std::string text);
  VeskException(int id, std::string text, const std::exception* nested);
  explicit VeskException(std::string text);
  VeskException(std::string text, const std::exception* nested);
  explicit VeskException(const VeskMessage* message);
  VeskException(const VeskMessage* message, const std::exception* nested);
  explicit VeskException(const std::exception* nested);
  VeskException(const VeskException& other);
  VeskException& operator=(const VeskException& other);
  ~VeskException() override = default;

  // Asks this message first, then the chain of causes, outermost first.
  bool containsErrorId(std::string name) override;
  bool containsErrorId(int id) override;
  bool nestedContainsErrorId(int id);
  bool nestedContainsErrorId(const std::string& name);

  VeskMessage getVeskMessage() const override { return message; }
  // The id's name, ": " and the text; the cause is not shown.
  std::string toString() const override { return message.toString(); }

 private:
  void keepCause(const std::exception* cause);

  VeskMessage message;
  std::unique_ptr<VeskException> nested;
};

// Builds the exception, writes one SEVERE line carrying it, and throws it. Defined with the
// utilities (cmn/VeskUtil.cpp), whose file name its trace lines have always carried.
[[noreturn]] VESK_EXPORT void throwVeskException(const std::string& className, const std::string& methodName, int id,
                                                 const std::string& text);

// For use inside catch (...): passes a VeskException on unchanged and turns anything else
// into the area's exception through throwVeskException.
[[noreturn]] VESK_EXPORT void rethrowAsVesk(const std::string& className, const std::string& methodName, int id,
                                            const std::string& text);

}  // namespace veskl
