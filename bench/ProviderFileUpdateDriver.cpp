// One provider file update as a command, for the whole-process comparison of
// bench_ProviderFileUpdateBench:
//   bench_ProviderFileUpdateDriver ROOT
// updates the default provider of the root data directory ROOT from the location its
// connectivity file names, prints the update's seconds, and writes the peak resident memory
// above the size before the update (kB) to ROOT/update-peak.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Holmrak/Log.h"
#include "cmn/Config.h"
#include "conn/ServiceProviderUpdater.h"

namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
long statusKilobytes(const std::string& field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long value = -1;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::string(line).rfind(field + ":", 0) == 0) value = std::atol(line + field.size() + 1);
  std::fclose(status);
  return value;
}

// Starts the peak (VmHWM) afresh from the current resident size.
void resetPeak() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  Holmrak::Log::SetMinLogLevel(0);
  veskl::Config::setRootDataDirectory(root);
  const long before = statusKilobytes("VmRSS");
  resetPeak();
  const auto start = std::chrono::steady_clock::now();
  veskl::ServiceProviderUpdater updater("");
  updater.updateIfRequired(false);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long peak = statusKilobytes("VmHWM") - before;
  std::printf("%.6f\n", seconds);
  std::FILE* out = std::fopen((root + "/update-peak").c_str(), "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "%ld\n", peak);
  return std::fclose(out) == 0 ? 0 : 1;
}
