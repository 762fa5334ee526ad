#include "cmn/DefaultPlatformExtension.h"

#include <cstdint>

#include "cmn/Config.h"
#include "cmn/DefaultRecursiveLock.h"
#include "cmn/Guard.h"
#include "cmn/SystemContext.h"
#include "cmn/SystemContextException.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskSoapUtil.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "soapH.h"

namespace veskl {
namespace {

const std::string UNEXPECTED = "Unexpected exception";

LockWrapper& identityLock() {
  static LockWrapper lock;
  return lock;
}

LockWrapper& storeLock() {
  static LockWrapper lock;
  return lock;
}

using ContextGetter = std::string (SystemContext::*)() const;

// One identity value on its own: a failure of the context leaves it empty, with a warning.
std::string identityValue(const SystemContext& context, ContextGetter getter, const std::string& warning) {
  static const std::string METHOD = "retrieveSystemIdentityInfo()";
  try {
    return (context.*getter)();
  } catch (const SystemContextException&) {
    VESK_TRACE(WARNING, DefaultPlatformExtension::CLASS, METHOD, warning, nullptr);
    return "";
  }
}

void requireId(const std::string& id, const std::string& method) {
  if (id.empty())
    throwVeskException(DefaultPlatformExtension::CLASS, method, VeskMessage::GenParameterError, "id (\"\")");
}

}  // namespace

const std::string DefaultPlatformExtension::CLASS = "veskl::DefaultPlatformExtension";
const std::string DefaultPlatformExtension::CONTACTNAME = "Not Provided";
const std::string DefaultPlatformExtension::YOQFILE = "veskReq";
const std::string DefaultPlatformExtension::IDPREFIX = "vesk";
const std::string DefaultPlatformExtension::NEWLINE = "\n";
std::map<std::string, std::string> DefaultPlatformExtension::SECUREINFOMAP;

DefaultPlatformExtension DefaultPlatformExtension::instance;

// The registry's first extension: constant-initialised with the built-in one, so it is set
// before any code runs.
std::atomic<PlatformExtensionIfc*> PlatformExtensionIfc::pPlatformExtension_{&DefaultPlatformExtension::instance};

// Reads no other static data, so the built-in object can be made at load in any order.
DefaultPlatformExtension::DefaultPlatformExtension() : defaultContact(new protocol__Contact()) {
  defaultContact->name = new std::string("Not Provided");
}

DefaultPlatformExtension::~DefaultPlatformExtension() {
  delete defaultContact->name;
  defaultContact->name = nullptr;
}

SystemIdentity DefaultPlatformExtension::retrieveSystemIdentityInfo() {
  static const std::string METHOD = "retrieveSystemIdentityInfo()";
  VESK_ENTRY(CLASS, METHOD);
  return mapForeignExceptions(CLASS, METHOD, VeskMessage::GenOperationFailed, UNEXPECTED, [&] {
    try {
      Guard hold(&identityLock());
      const SystemContext& context = *SystemContext::getContext(getConfigurationProperties());
      const std::string partitionId = identityValue(context, &SystemContext::getPartitionId, "getPartitionId() failed");
      const std::string machineType = identityValue(context, &SystemContext::getMachineType, "getMachineType() failed");
      const std::string serialNumber =
          identityValue(context, &SystemContext::getSerialNumber, "getSerialNumber() failed");
      const std::string manufacturer =
          identityValue(context, &SystemContext::getManufacturer, "getManufacturer() failed");
      const std::string model = identityValue(context, &SystemContext::getModelNumber, "getModelNumber() failed");
      SystemIdentity identity;
      identity.setPartitionId(partitionId);
      identity.setMachineType(machineType);
      identity.setSerialNumber(serialNumber);
      identity.setManufacturer(manufacturer);
      identity.setModel(model);
      VESK_EXIT(CLASS, METHOD);
      return identity;
    } catch (const SystemContextException& e) {
      throwVeskException(CLASS, METHOD, VeskMessage::GenOperationFailed, e.getDefinedMessage().getMessageText());
    }
  });
}

SystemInformation DefaultPlatformExtension::retrieveSystemInfo() {
  static const std::string METHOD = "retrieveSystemInfo()";
  VESK_ENTRY(CLASS, METHOD);
  return SystemInformation(INITIPLCNT);
}

SystemLocale DefaultPlatformExtension::retrieveSystemLocaleInfo() {
  static const std::string METHOD = "retrieveSystemLocaleInfo()";
  return mapForeignExceptions(CLASS, METHOD, VeskMessage::GenOperationFailed, UNEXPECTED, [&] {
    std::string country;
    std::string state;
    try {
      Config connect(Config::CONNECT);
      country = connect.getProperty(Config::COUNTRY_REGION);
      state = connect.getProperty(Config::STATE_PROVINCE);
    } catch (const VeskException&) {
      VESK_TRACE(WARNING, CLASS, METHOD, "Unable to retrieve connectivity properties.", nullptr);
    }
    if (country.empty()) country = getCountryCode();
    return SystemLocale(country, state);
  });
}

std::vector<protocol__Contact*> DefaultPlatformExtension::retrieveContactInfo() {
  static const std::string METHOD = "retrieveContactInfo()";
  VESK_ENTRY(CLASS, METHOD);
  return mapAllExceptions(CLASS, METHOD, VeskMessage::GenOperationFailed, UNEXPECTED,
                          [&] { return std::vector<protocol__Contact*>{defaultContact.get()}; });
}

void DefaultPlatformExtension::storeSecurely(std::string data, std::string id) {
  static const std::string METHOD = "storeSecurely()";
  mapForeignExceptions(CLASS, METHOD, VeskMessage::GenOperationFailed, UNEXPECTED, [&] {
    Guard hold(&storeLock());
    VESK_ENTRY(CLASS, METHOD);
    requireId(id, METHOD);
    if (data.empty()) throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, "data (\"\")");
    SECUREINFOMAP[id] = data;
    VESK_EXIT(CLASS, METHOD);
  });
}

std::string DefaultPlatformExtension::retrieveSecurely(std::string id) {
  static const std::string METHOD = "retrieveSecurely()";
  return mapForeignExceptions(CLASS, METHOD, VeskMessage::GenOperationFailed, UNEXPECTED, [&] {
    Guard hold(&storeLock());
    VESK_ENTRY(CLASS, METHOD);
    requireId(id, METHOD);
    const auto found = SECUREINFOMAP.find(id);
    std::string value = found == SECUREINFOMAP.end() ? std::string() : found->second;
    VESK_EXIT(CLASS, METHOD);
    return value;
  });
}

RecursiveLock* DefaultPlatformExtension::createThreadLock() { return new DefaultRecursiveLock(); }

std::string DefaultPlatformExtension::getCSTDateTime() {
  std::string text = localAsctimeText();
  if (text.empty() || text.back() != '\n') text += NEWLINE;
  return text;
}

std::vector<size_t> DefaultPlatformExtension::occurrences(const std::string& text, const std::string& separator) {
  std::vector<size_t> found;
  if (text.empty() || separator.empty()) return found;
  for (size_t p = text.find(separator); p != std::string::npos; p = text.find(separator, p + 1)) found.push_back(p);
  return found;
}

int DefaultPlatformExtension::getSepStringCount(std::string text, std::string separator) {
  if (text.empty() || separator.empty()) return 0;
  return 1 + static_cast<int>(occurrences(text, separator).size());
}

std::string DefaultPlatformExtension::getSepStringItem(std::string text, std::string separator, int index) {
  if (text.empty() || separator.empty() || index < 1) return "";
  const std::vector<size_t> found = occurrences(text, separator);
  const size_t item = static_cast<size_t>(index);
  if (item > found.size() + 1) return "";
  const size_t begin = item == 1 ? 0 : found[item - 2];
  const size_t end = item <= found.size() ? found[item - 1] : text.size();
  return text.substr(begin, end - begin);
}

int DefaultPlatformExtension::getHashCode(const char* text) {
  static const std::string METHOD = "getHashCode()";
  VESK_ENTRY(CLASS, METHOD);
  uint32_t hash = 0;
  for (const char* c = text; *c != '\0'; ++c)
    hash = 31u * hash + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
  return static_cast<int32_t>(hash);
}

std::string DefaultPlatformExtension::getFileName(std::string id) {
  static const std::string METHOD = "getFileName()";
  VESK_ENTRY(CLASS, METHOD);
  if (id == "YOQ") return YOQFILE;
  return IDPREFIX + std::to_string(getHashCode(id.c_str()));
}

std::string DefaultPlatformExtension::getNextFileName(std::string id, int count, std::string fallback) {
  static const std::string METHOD = "getNextFileName()";
  return mapForeignExceptions(CLASS, METHOD, VeskMessage::GenOperationFailed, UNEXPECTED, [&] {
    if (count <= MAXTRIES) return IDPREFIX + std::to_string(getHashCode(id.c_str())) + "." + std::to_string(count);
    if (fallback.empty())
      throwVeskException(CLASS, METHOD, VeskMessage::GenOperationFailed, VeskMessage::getString("fileNotFound"));
    return fallback;
  });
}

}  // namespace veskl
