// Download and installation of a 50 MB provider file by the updater, plain and gzip, beside
// "curl -o" (and "gzip -dc" for the compressed file) of the same files from the same loopback
// server (bench_sendfile_server, one for each file), interleaved and repeated; prints each
// side's minimum and median and their ratios, the server's own capacity, and the peak memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Holmrak/Log.h"
#include "SendfileServerProcess.h"
#include "cmn/Config.h"
#include "common/GzipText.h"
#include "common/LocationTestData.h"
#include "common/PeerProcess.h"
#include "common/RootDataDir.h"
#include "conn/LocationDefinition.h"
#include "conn/ServiceProviderUpdater.h"

namespace {

constexpr std::size_t TARGET_SIZE = 50u << 20;
constexpr int REPETITIONS = 5;

using Clock = std::chrono::steady_clock;

// A provider file of TARGET_SIZE bytes: a few entries for this machine's country and many for
// others, which the local copy leaves out, as a provider's file for every country has.
std::string providerFile() {
  std::vector<std::string> entries = {vesktest::entryXml("US", "", "Profile", "127.0.0.1", "8080", {"http"}, "/p")};
  const std::string other = vesktest::entryXml("DE", "", "Profile", "profile.example.test", "443", {"https"}, "/p");
  entries.reserve(TARGET_SIZE / other.size() + 2);
  for (std::size_t size = 0; size < TARGET_SIZE; size += other.size() + 1) entries.push_back(other);
  return vesktest::providerXml(entries);
}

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

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Series {
  std::vector<double> times;
  double min() const { return *std::min_element(times.begin(), times.end()); }
  double median() const {
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

void report(const char* name, const Series& library, const Series& reference) {
  std::printf("%s library min %.3f s median %.3f s | reference min %.3f s median %.3f s | ratio min %.2f median %.2f\n",
              name, library.min(), library.median(), reference.min(), reference.median(),
              library.min() / reference.min(), library.median() / reference.median());
}

}  // namespace

int main() {
  Holmrak::Log::SetMinLogLevel(0);
  vesktest::RootDataDir root;
  std::string plain = providerFile();
  root.write("served.xml", plain);
  const std::string packed = vesktest::gzipped(plain);
  root.write("served.gzip", packed);
  const std::size_t plainSize = plain.size();
  std::printf("provider file %zu bytes, gzip %zu bytes\n", plainSize, packed.size());
  // Only the servers hold the files from here on.
  std::string().swap(plain);
  const SendfileServerProcess plainServer(root.file("served.xml"));
  const SendfileServerProcess packedServer(root.file("served.gzip"));

  const auto update = [&](const std::string& url) {
    // A first update each time: the marker asks for one, and no If-Modified-Since is sent.
    root.writeConnect("_Dravik.SP_LOCATION_DEFINITION_FILE = spDravik.xml\n_Dravik.SP_LOCATION_URL = " + url + "\n");
    const Clock::time_point start = Clock::now();
    veskl::ServiceProviderUpdater updater("");
    updater.updateIfRequired(false);
    return seconds(start);
  };
  const std::string scratch = root.file("reference");
  const auto command = [&](const std::string& line) {
    const Clock::time_point start = Clock::now();
    if (vesktest::runProgram({"sh", "-c", line}) != 0) std::fprintf(stderr, "failed: %s\n", line.c_str());
    return seconds(start);
  };
  const std::string plainUrl = plainServer.url("/sp.xml");
  const std::string packedUrl = packedServer.url("/sp.gzip");
  const std::string curlPlain = "curl -s -f -o " + scratch + ".xml " + plainUrl;
  const std::string curlGzip =
      "curl -s -f -o " + scratch + ".gzip " + packedUrl + " && gzip -dc " + scratch + ".gzip > " + scratch + ".xml";

  // The location definition's share of an update, each step reading the whole file: the
  // regeneration of the local copy and the lookup of the file's own SP_Config_1 entry.
  const std::string installed = root.connectivityDir() + "/spDravik.xml";
  const auto regenerate = [&] {
    const Clock::time_point start = Clock::now();
    veskl::LocationDefinition definition("Dravik", installed);
    definition.createLocationFile();
    definition.getServiceDestination("SP_Config_1");
    return seconds(start);
  };
  // Peak resident memory above the resident size before, in kB.
  const auto peakOf = [&](const auto& run) {
    const long before = statusKilobytes("VmRSS");
    resetPeak();
    run();
    return statusKilobytes("VmHWM") - before;
  };

  update(plainUrl);  // warms the page cache and the server
  const long regenerationPeak = peakOf(regenerate);
  const long updatePeak = peakOf([&] { update(plainUrl); });
  Series libraryPlain, referencePlain, libraryGzip, referenceGzip, serverOnly, regeneration;
  for (int i = 0; i < REPETITIONS; ++i) {
    regeneration.times.push_back(regenerate());
    libraryPlain.times.push_back(update(plainUrl));
    referencePlain.times.push_back(command(curlPlain));
    libraryGzip.times.push_back(update(packedUrl));
    referenceGzip.times.push_back(command(curlGzip));
    serverOnly.times.push_back(command("curl -s -f -o /dev/null " + plainUrl));
  }
  report("plain", libraryPlain, referencePlain);
  report("gzip", libraryGzip, referenceGzip);
  std::printf("server alone (curl -o /dev/null of the plain file): min %.3f s median %.3f s, %.0f MB/s\n",
              serverOnly.min(), serverOnly.median(), plainSize / serverOnly.min() / 1e6);
  std::printf("location definition work alone (regeneration and lookup): min %.3f s median %.3f s\n",
              regeneration.min(), regeneration.median());
  Series downloadPlain, downloadGzip;
  for (int i = 0; i < REPETITIONS; ++i) {
    downloadPlain.times.push_back(libraryPlain.times[i] - regeneration.times[i]);
    downloadGzip.times.push_back(libraryGzip.times[i] - regeneration.times[i]);
  }
  report("plain without that work:", downloadPlain, referencePlain);
  report("gzip without that work:", downloadGzip, referenceGzip);
  std::printf(
      "peak resident memory above the resident size before: update %ld kB, location definition work alone %ld kB "
      "(the file is %zu kB)\n",
      updatePeak, regenerationPeak, plainSize / 1024);
  return 0;
}
