// The example host: sets up a root data directory for the local provider and runs each of the
// library's services against it through the library's public interface, reporting in plain words
// what it did, what the provider saw and whether the results check out. Used by one thread.
#pragma once

#include <cstddef>
#include <string>

#include "StepReport.h"
#include "provider/LocalProvider.h"

namespace veskexample {

class ExampleHost {
 public:
  // The secure-store handle of the proxy password.
  static const std::string PROXY_PASSWORD_HANDLE;

  // folder: the run's folder; the root data directory is folder + "/root".
  ExampleHost(LocalProvider& provider, const std::string& folder, StepReport& report);

  void describeProvider();
  void prepareRootDataDirectory();
  void printMachineFacts();
  void openPathWithUpdate();
  void checkConnectivity();
  void useProfile();
  void downloadPackages();
  void uploadFile();
  // With a proxy: the password is in no file of the run.
  void checkProxyPasswordKept();

 private:
  // How many requests each of the provider's servers had answered.
  struct Marks {
    std::size_t files = 0;
    std::size_t secureFiles = 0;
    std::size_t profileCalls = 0;
    std::size_t proxyLog = 0;
  };

  std::string rootDir() const { return folder_ + "/root"; }
  std::string connectProperties() const;
  Marks mark();
  // Reports what the provider's servers answered since the marks.
  void reportProviderSide(const Marks& since);
  void reportFileRequests(FileServer& server, std::size_t since, const std::string& scheme);
  void reportProxyRequests(std::size_t since);
  std::string pathInWords(const std::string& pathType, const std::string& proxyHost, int proxyPort,
                          const std::string& proxyUser) const;

  LocalProvider& provider_;
  std::string folder_;
  StepReport& report_;
  bool viaProxy_;
};

}  // namespace veskexample
