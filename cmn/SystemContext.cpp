#include "cmn/SystemContext.h"

#include <sys/utsname.h>

#include <cstdio>
#include <ctime>
#include <utility>

#include "cmn/Guard.h"
#include "cmn/SystemContextException.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskTime.h"
#include "cmn/VeskUtil.h"

namespace veskl {
namespace {

const std::string CONTEXT_CLASS = "SystemContext";
const std::string ARCHITECTURE = "SystemArchitecture";

// Makes the first construction happen once; a construction that fails is retried by the
// next caller.
LockWrapper& constructionLock() {
  static LockWrapper lock;
  return lock;
}

std::tm localNow() {
  tzset();
  const std::time_t now = std::time(nullptr);
  std::tm brokenDown{};
  localtime_r(&now, &brokenDown);
  return brokenDown;
}

std::string asctimeOf(const std::tm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", DAY_NAMES[t.tm_wday % 7],
                MONTH_NAMES[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
  return text;
}

}  // namespace

std::unique_ptr<SystemContext> SystemContext::pContext_;

SystemContext::SystemContext(Properties properties) : props_(std::move(properties)) {}

SystemContext::~SystemContext() = default;

SystemContext* SystemContext::getContext(Properties properties) {
  Guard hold(&constructionLock());
  if (pContext_) return pContext_.get();
  const std::string system = getOperatingSystem();
  if (system != "XLINUX" && system != "PLINUX") notSupported("getContext");
  pContext_ = makePlatformContext(std::move(properties));
  return pContext_.get();
}

std::string SystemContext::getOperatingSystem() { return "XLINUX"; }

int SystemContext::getArchitecture() const { valueNotFound(ARCHITECTURE); }

std::string SystemContext::getSystemName() { return ::veskl::getSystemName(); }
std::string SystemContext::getIpAddress() { return getLocalIpAddress(); }
std::string SystemContext::getOperatingSystemType() const { return getOperatingSystem(); }
std::string SystemContext::getOperatingSystemVersion() const { valueNotFound("Version"); }
int SystemContext::getSystemArchitecture() const { return getArchitecture(); }
std::string SystemContext::getMachineType() const { notSupported("getMachineType"); }
std::string SystemContext::getManufacturer() const { notSupported("getManufacturer"); }
std::string SystemContext::getModelNumber() const { notSupported("getModelNumber"); }
std::string SystemContext::getSerialNumber() const { notSupported("getSerialNumber"); }
std::string SystemContext::getPartitionId() const { notSupported("getPartitionId"); }
std::string SystemContext::getSystemUUID() const { notSupported("getSystemUUID"); }
std::string SystemContext::getCountryCode() { return ::veskl::getCountryCode(); }
std::string SystemContext::getStateOrProvince() const { notSupported("getStateOrProvince"); }
int SystemContext::getCurrentTimeZone() { return ::veskl::getCurrentTimeZone(); }
std::string SystemContext::getPrimaryOwnerName() const { notSupported("getPrimaryOwnerName"); }
std::string SystemContext::getPrimaryOwnerContact() const { notSupported("getPrimaryOwnerContact"); }

void SystemContext::notSupported(const std::string& operation) {
  throw SystemContextException(SystemContextMessage::METHOD_NOTSUPPORTED,
                               SystemContextParms(operation, CONTEXT_CLASS, "", ""));
}

void SystemContext::valueNotFound(const std::string& name, const std::string& secondParm) {
  throw SystemContextException(SystemContextMessage::VALUE_NOTFOUND, SystemContextParms(name, secondParm, "", ""));
}

std::string SystemContext::versionOf(const std::string& release) {
  std::string version;
  int separators = 0;
  for (char c : release) {
    if ((c == '.' || c == '-') && ++separators > 2) return version;
    version += c;
  }
  if (separators == 1) version += ".0";
  return version;
}

int SystemContext::architectureOf(const std::string& machine, const std::string& secondParm) {
  const std::string lower = toLowerAscii(machine);
  auto has = [&lower](const char* part) { return lower.find(part) != std::string::npos; };
  if (has("power") || has("ppc")) return 1;
  if (has("x86") || has("686") || has("386")) return 0;
  if (has("s390")) return 2;
  valueNotFound(ARCHITECTURE, secondParm);
}

bool SystemContext::readKernelNames(std::string* system, std::string* release, std::string* machine) {
  utsname names{};
  if (uname(&names) != 0) return false;
  *system = names.sysname;
  *release = names.release;
  *machine = names.machine;
  return true;
}

std::string SystemContext::localDateTimeText() { return dateTimeText(localNow()); }

std::string SystemContext::dateTimeText(const std::tm& local) {
  const std::string text = asctimeOf(local);
  const size_t lastBlank = text.rfind(' ');
  return text.substr(0, lastBlank + 1) + (local.tm_zone ? local.tm_zone : "") + text.substr(lastBlank);
}

std::string localAsctimeText() { return asctimeOf(localNow()); }

}  // namespace veskl
