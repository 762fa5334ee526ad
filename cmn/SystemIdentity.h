// Plain value describing the machine; an empty text is a missing value.
#pragma once

#include <string>
#include <utility>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT SystemIdentity {
 public:
  // Fills the host name and address from the operating system; a failure leaves them empty.
  SystemIdentity();
  SystemIdentity(std::string manufacturer, std::string machineType, std::string model, std::string serialNumber,
                 std::string partitionId, std::string hostName, std::string hostAddress);
  SystemIdentity(std::string machineType, std::string serialNumber, std::string partitionId, std::string hostName,
                 std::string hostAddress);
  // Host fields as by SystemIdentity().
  SystemIdentity(std::string machineType, std::string serialNumber, std::string partitionId);

  std::string getManufacturer() const { return manufacturer; }
  std::string getMachineType() const { return machineType; }
  std::string getModel() const { return model; }
  std::string getSerialNumber() const { return serialNumber; }
  std::string getPartitionId() const { return partitionId; }
  std::string getHostName() const { return hostName; }
  std::string getHostAddress() const { return hostAddress; }
  void setManufacturer(std::string value) { manufacturer = std::move(value); }
  void setMachineType(std::string value) { machineType = std::move(value); }
  void setModel(std::string value) { model = std::move(value); }
  void setSerialNumber(std::string value) { serialNumber = std::move(value); }
  void setPartitionId(std::string value) { partitionId = std::move(value); }
  void setHostName(std::string value) { hostName = std::move(value); }
  void setHostAddress(std::string value) { hostAddress = std::move(value); }

 private:
  void fillHostFields();

  std::string manufacturer;
  std::string machineType;
  std::string model;
  std::string serialNumber;
  std::string partitionId;
  std::string hostName;
  std::string hostAddress;
};

}  // namespace veskl
