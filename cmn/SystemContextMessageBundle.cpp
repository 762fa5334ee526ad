#include "cmn/SystemContextMessageBundle.h"

#include "cmn/internal/MessageTable.h"

namespace veskl {

const std::vector<std::pair<std::string, std::string>> SystemContextMessageBundle::contents = {
    {"SystemContext.GenericFailed", "Generic failure: %s"},
    {"SystemContext.StaticInitFailed", "Static initialization of class %s failed."},
    {"SystemContext.MethodNotSupported", "Method %s not supported by class %s."},
    {"SystemContext.MethodNotValid", "Method %s currently is not valid on object of class %s."},
    {"SystemContext.MethodNoAccess", "A security error occurred while accessing method %s on class %s."},
    {"SystemContext.MethodInvokeFailed", "Method %s on class %s could not be completed successfully."},
    {"SystemContext.MethodIllegalParm", "Parameter number %s with value of %s on method %s of class %s is not valid."},
    {"SystemContext.ValueNotFound", "Cannot retrieve value for %s."},
    {"SystemContext.NullPointer", "Parameter %s contained a null value when a non-null value was expected."},
    {"SystemContext.FileNotFound", "File %s, or a directory in the file path, could not be found."},
};

std::string SystemContextMessageBundle::getMessageResource(const std::string& id) {
  static const std::string NONE;
  return findMessage(contents, id, NONE);
}

}  // namespace veskl
