// The built-in platform extension, current from load until the host installs its own: the
// identity from the process-wide system context, the locale from the connectivity file, one
// "Not Provided" contact, a secure store in process memory and recursive POSIX mutexes.
// Safe for concurrent calls of all its operations: the identity read and the secure store each
// run under a process-wide lock of their own; the store lock is innermost.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT DefaultPlatformExtension : public PlatformExtensionIfc {
 public:
  DefaultPlatformExtension();
  ~DefaultPlatformExtension() override;
  DefaultPlatformExtension(const DefaultPlatformExtension&) = delete;
  DefaultPlatformExtension& operator=(const DefaultPlatformExtension&) = delete;

  // A value the system context cannot give stays empty, with a warning.
  SystemIdentity retrieveSystemIdentityInfo() override;
  // An IPL count of 0.
  SystemInformation retrieveSystemInfo() override;
  // The connectivity file's country and state; the country from the environment when the file has none.
  SystemLocale retrieveSystemLocaleInfo() override;
  // The one built-in contact, which stays the extension's.
  std::vector<protocol__Contact*> retrieveContactInfo() override;
  // Kept in process memory only, shared by every instance.
  void storeSecurely(std::string data, std::string id) override;
  std::string retrieveSecurely(std::string id) override;
  RecursiveLock* createThreadLock() override;

  // The current local time in the fixed asctime form, ending with a line feed.
  std::string getCSTDateTime();
  // 1 plus the occurrences of separator in text, overlapping ones included; 0 for an empty argument.
  int getSepStringCount(std::string text, std::string separator);
  // Item index (from 1); every item after the first begins with the separator.
  std::string getSepStringItem(std::string text, std::string separator, int index);
  // h = 31 * h + byte over the signed bytes, in 32 bits with wrap-around.
  int getHashCode(const char* text);
  // YOQFILE for "YOQ", else IDPREFIX and the id's hash.
  std::string getFileName(std::string id);
  // IDPREFIX, the id's hash, "." and count; fallback (or a failure) when count exceeds MAXTRIES.
  std::string getNextFileName(std::string id, int count, std::string fallback);

  // The object the registry holds from load.
  static DefaultPlatformExtension instance;

  static const std::string CLASS;
  static const std::string CONTACTNAME;
  static const std::string YOQFILE;
  static const std::string IDPREFIX;
  static const std::string NEWLINE;
  static constexpr int MAXTRIES = 9;
  static constexpr int NUMLINES = 4;
  static constexpr long INITIPLCNT = 0;

 private:
  // The secure store, shared by every instance; read and written only under the store lock.
  static std::map<std::string, std::string> SECUREINFOMAP;

  // Positions of separator in text, each search starting one after the last find.
  static std::vector<size_t> occurrences(const std::string& text, const std::string& separator);

  std::unique_ptr<protocol__Contact> defaultContact;
};

}  // namespace veskl
