// A system context whose identity values come from system properties (key=value pairs) that
// the platform class fills at construction, typically from a system-information program.
// After construction the getters only read, on any number of threads.
#pragma once

#include <string>

#include "cmn/SystemContext.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT IntelSystemContext : public SystemContext {
 public:
  explicit IntelSystemContext(Properties properties);

  std::string getOperatingSystemType() const override;
  std::string getOperatingSystemVersion() const override;
  // The first four characters of the product's type-and-model text.
  std::string getMachineType() const override;
  std::string getManufacturer() const override;
  // The last three characters of the type-and-model text, or all of it.
  std::string getModelNumber() const override;
  std::string getSerialNumber() const override;
  // In lower case.
  std::string getSystemUUID() const override;
  // Without leading and trailing white space.
  std::string getSystemProduct() const;

  // The path of the system-information program.
  virtual std::string getExecCommandString() = 0;
  // Fills the system properties; this class's own definition does nothing.
  virtual void retrieveProperties() = 0;

  static bool endsWith(std::string text, std::string ending);

  static const std::string SYSTEM_PRODUCT;
  static const std::string SYSTEM_MANUFACTURER;
  static const std::string SYSTEM_SERIALNUMBER;
  static const std::string SYSTEM_UUID;
  static const std::string SYSTEM_OS_TYPE;
  static const std::string SYSTEM_OS_VERSION;
  static const std::string SYSTEM_PRIMARYOWNERCONTACT;
  static const std::string SYSTEM_PRIMARYOWNERNAME;
  static const std::string SYSTEM_ARCHITECTURE;
  static const std::string BIN_DIRECTORY;
  static const std::string CONFIG_LOCATION;
  static const std::string OUTPUT_FILE;

 protected:
  Properties systemProps_;

 private:
  // The value of a present key, else the VALUE_NOTFOUND failure naming the key.
  std::string presentValue(const std::string& key) const;
  // The product text cut to what stands between "-[" and "]-".
  std::string typeAndModel(const std::string& failureName) const;
  // Seven characters without a blank: four of machine type, three of model.
  static bool isTypeAndModel(const std::string& text);
};

}  // namespace veskl
