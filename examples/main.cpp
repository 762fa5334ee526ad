// The example host: starts a local service provider on loopback and runs the library's services
// against it, each step reported in plain words, then a summary. Exits 0 when every step passed.
//
//   vesk_example_host [--proxy] [--dir FOLDER]
//
// --proxy sends everything through tinyproxy with Basic authentication. FOLDER (default
// "example-run") is made anew and kept: root/ is the root data directory, provider/ the local
// provider's files, downloads/ the packages, trace.log the library's trace.
#include <signal.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "ExampleHost.h"
#include "ExampleUtil.h"
#include "Holmrak/Log.h"
#include "StepReport.h"
#include "provider/LocalProvider.h"

namespace {

struct Options {
  bool proxy = false;
  std::string folder = "example-run";
};

bool parse(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--proxy") == 0) {
      options->proxy = true;
    } else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      options->folder = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

// Every trace line of the library goes to a file, so that the report stays readable.
void traceInto(const std::string& path) {
  auto file = std::make_shared<std::ofstream>(path, std::ios::trunc);
  auto lock = std::make_shared<std::mutex>();
  Holmrak::Log::SetMinLogLevel(4);
  Holmrak::Log::SetSink([file, lock](const Holmrak::Log::Record& record) {
    const std::lock_guard<std::mutex> hold(*lock);
    *file << record.level << " " << record.file << ":" << record.line << " " << record.text << "\n";
    file->flush();
  });
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, &options)) {
    std::cerr << "usage: " << argv[0] << " [--proxy] [--dir FOLDER]\n";
    return 2;
  }
  // libcurl runs without signals: a write to a closed connection must not end the host.
  signal(SIGPIPE, SIG_IGN);
  const std::string folder = veskexample::absolutePath(options.folder);
  veskexample::makeDirectories(folder);
  traceInto(folder + "/trace.log");
  std::cout << "Example host of libvesk_client_cmn" << (options.proxy ? ", through an HTTP proxy" : "") << "\n"
            << "Everything stays on this machine (127.0.0.1); the run's files are kept in " << folder << "\n";

  veskexample::StepReport report(std::cout);
  std::unique_ptr<veskexample::LocalProvider> provider;
  report.run("Start a local service provider", "Servers on free loopback ports, with a certificate authority made now.",
             [&] {
               provider = std::make_unique<veskexample::LocalProvider>(folder + "/provider", options.proxy);
               veskexample::ExampleHost(*provider, folder, report).describeProvider();
             });
  if (provider) {
    veskexample::ExampleHost host(*provider, folder, report);
    const bool ready = report.run("Write the root data directory",
                                  "The two property files and the trust list the library reads; then hand it over.",
                                  [&] { host.prepareRootDataDirectory(); });
    if (ready) {
      report.run("Machine facts", "What the library learns about this machine.", [&] { host.printMachineFacts(); });
      report.run("Open a path to the profile service",
                 "The library brings the provider's location file up to date first: it has none yet.",
                 [&] { host.openPathWithUpdate(); });
      report.run("Connectivity check", "Can every service in the location file be reached?",
                 [&] { host.checkConnectivity(); });
      report.run("Profile: registration, get, add contacts, set contacts",
                 "SOAP calls over TLS; the first one registers this machine.", [&] { host.useProfile(); });
      report.run("Parallel package downloads", "Four packages, two over HTTP and two over HTTPS, at once.",
                 [&] { host.downloadPackages(); });
      report.run("Upload a file", "A multipart POST to the provider's upload receiver.", [&] { host.uploadFile(); });
      if (options.proxy)
        report.run("The proxy password stayed secret", "It was handed to the library's secure store only.",
                   [&] { host.checkProxyPasswordKept(); });
    }
  }
  report.printSummary();
  std::cout << "The library's trace: " << folder << "/trace.log\n";
  return report.allPassed() ? 0 : 1;
}
