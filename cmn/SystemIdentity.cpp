#include "cmn/SystemIdentity.h"

#include "cmn/VeskLog.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"

namespace veskl {
namespace {

const std::string CLASS = "veskl::SystemIdentity";

}  // namespace

SystemIdentity::SystemIdentity() { fillHostFields(); }

SystemIdentity::SystemIdentity(std::string manufacturer, std::string machineType, std::string model,
                               std::string serialNumber, std::string partitionId, std::string hostName,
                               std::string hostAddress)
    : manufacturer(std::move(manufacturer)),
      machineType(std::move(machineType)),
      model(std::move(model)),
      serialNumber(std::move(serialNumber)),
      partitionId(std::move(partitionId)),
      hostName(std::move(hostName)),
      hostAddress(std::move(hostAddress)) {}

SystemIdentity::SystemIdentity(std::string machineType, std::string serialNumber, std::string partitionId,
                               std::string hostName, std::string hostAddress)
    : machineType(std::move(machineType)),
      serialNumber(std::move(serialNumber)),
      partitionId(std::move(partitionId)),
      hostName(std::move(hostName)),
      hostAddress(std::move(hostAddress)) {}

SystemIdentity::SystemIdentity(std::string machineType, std::string serialNumber, std::string partitionId)
    : machineType(std::move(machineType)), serialNumber(std::move(serialNumber)), partitionId(std::move(partitionId)) {
  fillHostFields();
}

void SystemIdentity::fillHostFields() {
  static const std::string METHOD = "SystemIdentity";
  traceVeskFailures(TraceLevel::WARNING, CLASS, METHOD, "SystemIdentity() failed", [&] {
    hostAddress = getLocalIpAddress();
    hostName = getSystemName();
  });
}

}  // namespace veskl
