#include "cmn/VeskException.h"

#include <utility>

namespace veskl {
namespace {

VeskMessage messageOrDefault(const VeskMessage* message) {
  return message ? *message : VeskMessage(VeskMessage::GenOperationFailed);
}

}  // namespace

VeskException::VeskException(int id) : message(id) {}

VeskException::VeskException(int id, const std::exception* nested) : message(id) { keepCause(nested); }

VeskException::VeskException(int id, std::string text) : message(id, std::move(text)) {}

VeskException::VeskException(int id, std::string text, const std::exception* nested) : message(id, std::move(text)) {
  keepCause(nested);
}

VeskException::VeskException(std::string text) : message(VeskMessage::GenOperationFailed, std::move(text)) {}

VeskException::VeskException(std::string text, const std::exception* nested)
    : message(VeskMessage::GenOperationFailed, std::move(text)) {
  keepCause(nested);
}

VeskException::VeskException(const VeskMessage* message) : message(messageOrDefault(message)) {}

VeskException::VeskException(const VeskMessage* message, const std::exception* nested)
    : message(messageOrDefault(message)) {
  keepCause(nested);
}

VeskException::VeskException(const std::exception* nested) : message(VeskMessage::GenOperationFailed) {
  keepCause(nested);
}

VeskException::VeskException(const VeskException& other) : VeskExceptionIfc(other), message(other.message) {
  if (other.nested) nested = std::make_unique<VeskException>(*other.nested);
}

VeskException& VeskException::operator=(const VeskException& other) {
  if (this == &other) return *this;
  message = other.message;
  nested = other.nested ? std::make_unique<VeskException>(*other.nested) : nullptr;
  return *this;
}

void VeskException::keepCause(const std::exception* cause) {
  if (const auto* vesk = dynamic_cast<const VeskException*>(cause)) nested = std::make_unique<VeskException>(*vesk);
}

bool VeskException::containsErrorId(std::string name) {
  if (name.empty()) return false;
  return name == message.getId() || nestedContainsErrorId(name);
}

bool VeskException::containsErrorId(int id) { return message.getIdAsInt() == id || nestedContainsErrorId(id); }

bool VeskException::nestedContainsErrorId(int id) { return nested && nested->containsErrorId(id); }

bool VeskException::nestedContainsErrorId(const std::string& name) { return nested && nested->containsErrorId(name); }

}  // namespace veskl
