// The library's view of the machine: identity, operating system, locale, time and owner. Each
// platform class overrides what its platform can tell; most defaults here fail as not
// supported. getContext makes the one process-wide context on its first successful call and
// keeps it until unload; after construction the getters only read, on any number of threads.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "cmn/Properties.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT SystemContext {
 public:
  explicit SystemContext(Properties properties);
  virtual ~SystemContext();
  SystemContext(const SystemContext&) = delete;
  SystemContext& operator=(const SystemContext&) = delete;

  // The process-wide context; the properties are used only by the call that makes it. The
  // holder keeps ownership. Concurrent first callers wait for the one construction.
  static SystemContext* getContext(Properties properties);
  // The operating system the library is built for: "XLINUX".
  static std::string getOperatingSystem();
  // Always fails: the base knows no architecture.
  int getArchitecture() const;

  virtual std::string getSystemName();
  virtual std::string getIpAddress();
  virtual std::string getOperatingSystemType() const;
  virtual std::string getOperatingSystemVersion() const;
  // 0 for x86, 1 for ppc, 2 for s390.
  virtual int getSystemArchitecture() const;
  virtual std::string getMachineType() const;
  virtual std::string getManufacturer() const;
  virtual std::string getModelNumber() const;
  virtual std::string getSerialNumber() const;
  virtual std::string getPartitionId() const;
  virtual std::string getSystemUUID() const;
  virtual std::string getCountryCode();
  virtual std::string getStateOrProvince() const;
  virtual std::string getLocalDateTime() = 0;
  // Minutes east of UTC.
  virtual int getCurrentTimeZone();
  virtual std::string getPrimaryOwnerName() const;
  virtual std::string getPrimaryOwnerContact() const;

 protected:
  // The failure of an operation this class does not support.
  [[noreturn]] static void notSupported(const std::string& operation);
  // The failure of a value that is missing; secondParm finds no place in the text.
  [[noreturn]] static void valueNotFound(const std::string& name, const std::string& secondParm = "");
  // Keeps up to two "." or "-" separators of a release text; a single one gets ".0" added.
  static std::string versionOf(const std::string& release);
  // The architecture code of a kernel hardware name, or the failure naming secondParm.
  static int architectureOf(const std::string& machine, const std::string& secondParm);
  // The kernel's system name, release and hardware name; false, and nothing set, when the
  // kernel call fails.
  static bool readKernelNames(std::string* system, std::string* release, std::string* machine);
  // The current local time as "Wed Jun 30 21:49:08 CEST 1993" and a line feed.
  static std::string localDateTimeText();
  // The same text for a broken-down local time.
  static std::string dateTimeText(const std::tm& local);

  Properties props_;

 private:
  // The context class of the platform the library is built for; defined in that platform's source.
  static std::unique_ptr<SystemContext> makePlatformContext(Properties properties);

  static std::unique_ptr<SystemContext> pContext_;
};

// The current local time in the fixed form of the standard asctime text
// ("Wed Jun 30 21:49:08 1993" and a line feed). Reentrant.
VESK_EXPORT std::string localAsctimeText();

}  // namespace veskl
