#include "cmn/IntelSystemContext.h"

#include <cctype>
#include <locale>
#include <utility>

#include "cmn/SystemContextException.h"
#include "cmn/TextUtil.h"

namespace veskl {

const std::string IntelSystemContext::SYSTEM_PRODUCT = "SystemProduct";
const std::string IntelSystemContext::SYSTEM_MANUFACTURER = "SystemManufacturer";
const std::string IntelSystemContext::SYSTEM_SERIALNUMBER = "SystemSerialNumber";
const std::string IntelSystemContext::SYSTEM_UUID = "SystemUUID";
const std::string IntelSystemContext::SYSTEM_OS_TYPE = "OperatingSystemType";
const std::string IntelSystemContext::SYSTEM_OS_VERSION = "OperatingSystemVersion";
const std::string IntelSystemContext::SYSTEM_PRIMARYOWNERCONTACT = "PrimaryOwnerContact";
const std::string IntelSystemContext::SYSTEM_PRIMARYOWNERNAME = "PrimaryOwnerName";
const std::string IntelSystemContext::SYSTEM_ARCHITECTURE = "SystemArchitecture";
const std::string IntelSystemContext::BIN_DIRECTORY = "BinDirectory";
const std::string IntelSystemContext::CONFIG_LOCATION = "ConfigLocation";
const std::string IntelSystemContext::OUTPUT_FILE = "output.properties";

IntelSystemContext::IntelSystemContext(Properties properties) : SystemContext(std::move(properties)) {}

void IntelSystemContext::retrieveProperties() {}

std::string IntelSystemContext::presentValue(const std::string& key) const {
  if (!systemProps_.hasProperty(key)) valueNotFound(key);
  return systemProps_.getProperty(key);
}

std::string IntelSystemContext::getOperatingSystemType() const { return presentValue(SYSTEM_OS_TYPE); }

std::string IntelSystemContext::getOperatingSystemVersion() const { return versionOf(presentValue(SYSTEM_OS_VERSION)); }

std::string IntelSystemContext::getManufacturer() const { return presentValue(SYSTEM_MANUFACTURER); }

std::string IntelSystemContext::getSerialNumber() const { return presentValue(SYSTEM_SERIALNUMBER); }

std::string IntelSystemContext::getSystemUUID() const { return toLowerAscii(presentValue(SYSTEM_UUID)); }

std::string IntelSystemContext::getSystemProduct() const {
  const std::string product = presentValue(SYSTEM_PRODUCT);
  const std::locale global;
  auto isSpace = [&global](char c) { return std::isspace(c, global); };
  size_t first = 0;
  while (first < product.size() && isSpace(product[first])) ++first;
  size_t last = product.size();
  while (last > first && isSpace(product[last - 1])) --last;
  return product.substr(first, last - first);
}

std::string IntelSystemContext::typeAndModel(const std::string& failureName) const {
  std::string product;
  try {
    product = getSystemProduct();
  } catch (...) {
    valueNotFound(failureName);
  }
  const size_t open = product.find("-[");
  const size_t close = product.find("]-");
  if (open != std::string::npos && open > 0 && (close == std::string::npos || close > open))
    product = product.substr(open + 2, close == std::string::npos ? std::string::npos : close - open - 2);
  return product;
}

bool IntelSystemContext::isTypeAndModel(const std::string& text) {
  return text.size() == 7 && text.find(' ') == std::string::npos;
}

std::string IntelSystemContext::getMachineType() const {
  const std::string text = typeAndModel("MachintType");
  if (!isTypeAndModel(text)) throw SystemContextException(std::string("MachineType does not exist"));
  return text.substr(0, 4);
}

std::string IntelSystemContext::getModelNumber() const {
  const std::string text = typeAndModel("ModelNumber");
  return isTypeAndModel(text) ? text.substr(4) : text;
}

bool IntelSystemContext::endsWith(std::string text, std::string ending) { return veskl::endsWith(text, ending); }

}  // namespace veskl
