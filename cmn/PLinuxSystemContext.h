// A system context for Linux on ppc64: the identity from the kernel's information files
// (partition, system id, model) instead of a program. getContext never chooses it; a host may
// build one. All values are read by the constructor; afterwards the getters only read.
#pragma once

#include <string>

#include "cmn/SystemContext.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT PLinuxSystemContext : public SystemContext {
 public:
  explicit PLinuxSystemContext(Properties properties);
  // Reads the information files under rootPrefix instead of "/" (tests point it at a fake tree).
  PLinuxSystemContext(Properties properties, std::string rootPrefix);

  void retrieveOSProperties();
  // Fails when the partition or model file cannot be opened; a missing system-id file is no failure.
  void retrieveSystemInfo();
  // The text without its trailing NUL characters.
  static std::string stripNulls(std::string text);

  std::string getOperatingSystemType() const override;
  std::string getOperatingSystemVersion() const override;
  int getSystemArchitecture() const override;
  std::string getMachineType() const override;
  // Always "Dravik".
  std::string getManufacturer() const override;
  std::string getModelNumber() const override;
  std::string getSerialNumber() const override;
  std::string getPartitionId() const override;
  // Always "".
  std::string getSystemUUID() const override;
  std::string getLocalDateTime() override;

 private:
  void readPartitionId();
  void readSerialNumber();
  void readModel();
  // The field, or the VALUE_NOTFOUND failure naming it when it is empty.
  static std::string required(const std::string& value, const std::string& name);

  std::string rootPrefix_;
  std::string machineType;
  std::string modelNumber;
  std::string serialNumber;
  std::string partitionId;
  std::string osType;
  std::string osRelease;
  std::string machine;
};

}  // namespace veskl
