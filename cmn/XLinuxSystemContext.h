// The system context that getContext builds on Linux: the kernel's identification, and the
// identity values from one run of the system-information program "biosinfo" at construction.
// Construction blocks its caller while the program runs; afterwards the getters only read.
#pragma once

#include <string>

#include "cmn/IntelSystemContext.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT XLinuxSystemContext : public IntelSystemContext {
 public:
  explicit XLinuxSystemContext(Properties properties);

  // Takes the kernel's system name, release and hardware name; the release also becomes
  // "OperatingSystemVersion".
  void retrieveOSProperties();
  // "BinDirectory", else "ConfigLocation" or the working directory with a final "data"
  // turned into "bin"; "" when no directory can be found at all.
  std::string getExecCommandString() override;
  // Runs the program with its standard output in "output.properties" under the root data
  // directory, loads that file and removes it.
  void retrieveProperties() override;

  std::string getOperatingSystemType() const override;
  int getSystemArchitecture() const override;
  std::string getLocalDateTime() override;

  static const std::string CLASS;

 private:
  std::string osType;
  std::string osRelease;
  std::string machine;
};

}  // namespace veskl
