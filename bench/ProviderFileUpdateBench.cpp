// A provider file update by the updater beside the command a user would compare it with, both
// timed as whole processes from the same loopback server (bench_sendfile_server, one for each
// file): this program run as "update ROOT" makes one update of the location that ROOT's
// connectivity file names, in a process of its own, against
//   curl -o f URL && sync f                                    (plain)
//   curl -o f.gzip URL && gzip -dc f.gzip > f && sync f.gzip f  (gzip; the update keeps both)
// Ours and the reference alternate in pairs, the first place taken in turn, and the ratios are
// taken pair by pair. Then the update alone at 1k to 1M entries, for the growth of its time and
// memory with the file. Lines starting with "UPDATE_" are the rows bench/run_all.py prints.
//   bench_ProviderFileUpdateBench [PAIRS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BenchStats.h"
#include "Holmrak/Log.h"
#include "ProviderFiles.h"
#include "SendfileServerProcess.h"
#include "cmn/Config.h"
#include "common/GzipText.h"
#include "common/RootDataDir.h"
#include "conn/ServiceProviderUpdater.h"

namespace {

// 50 MiB.
constexpr int MAIN_ENTRIES = 173000;
constexpr int SCALING_RUNS = 3;
const char* const PEAK_FILE = "update-peak";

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

// The child: one update of the root's provider; prints its own seconds, and writes the peak
// resident memory above the size before the update (kB) to PEAK_FILE in the root.
int runUpdate(const std::string& root) {
  Holmrak::Log::SetMinLogLevel(0);
  veskl::Config::setRootDataDirectory(root);
  const long before = statusKilobytes("VmRSS");
  resetPeak();
  const auto start = std::chrono::steady_clock::now();
  veskl::ServiceProviderUpdater updater("");
  updater.updateIfRequired(false);
  const double seconds = vbench::secondsSince(start);
  const long peak = statusKilobytes("VmHWM") - before;
  std::printf("%.6f\n", seconds);
  std::FILE* out = std::fopen((root + "/" + PEAK_FILE).c_str(), "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "%ld\n", peak);
  return std::fclose(out) == 0 ? 0 : 1;
}

struct Pairs {
  std::vector<double> ratios;
  std::vector<double> ours;
  std::vector<double> reference;
  long peakKib = 0;
};

class UpdateBench {
 public:
  explicit UpdateBench(std::string self) : self_(std::move(self)) {}

  std::string file(const std::string& name) const { return root_.file(name); }
  void write(const std::string& name, const std::string& content) const { root_.write(name, content); }

  // One update in a process of its own, a first one each time: the marker asks for it, and no
  // If-Modified-Since is sent.
  vbench::Run update(const std::string& url, long* peakKib) const {
    prepare(url);
    const vbench::Run run = vbench::runTimed({self_, "update", root_.path()});
    check(run);
    *peakKib = readPeak();
    return run;
  }

  // Ours and the reference command in pairs, the first place taken in turn.
  Pairs pairs(int count, const std::string& url, const std::string& reference) const {
    Pairs result;
    for (int round = 0; round < count; ++round) {
      prepare(url);
      const auto [own, ref] = vbench::runAlternating({self_, "update", root_.path()}, {"sh", "-c", reference}, round);
      check(own);
      check(ref);
      result.ratios.push_back(own.wallSeconds / ref.wallSeconds);
      result.ours.push_back(own.wallSeconds);
      result.reference.push_back(ref.wallSeconds);
      result.peakKib = std::max(result.peakKib, readPeak());
    }
    return result;
  }

 private:
  void prepare(const std::string& url) const {
    root_.remove(PEAK_FILE);
    root_.writeConnect("_Dravik.SP_LOCATION_DEFINITION_FILE = spDravik.xml\n_Dravik.SP_LOCATION_URL = " + url + "\n");
  }
  static void check(const vbench::Run& run) {
    if (run.wallSeconds > 0) return;
    std::fprintf(stderr, "a run failed\n");
    std::exit(1);
  }
  long readPeak() const { return std::atol(root_.read(PEAK_FILE).c_str()); }

  std::string self_;
  vesktest::RootDataDir root_;
};

// One row: "UPDATE_ROW|name|min ratio|median ratio|pairs|ours median s|reference median s|peak kB|file kB".
void printRow(const std::string& name, const Pairs& pairs, std::size_t fileSize) {
  std::printf("UPDATE_ROW|%s|%.3f|%.3f|%zu|%.3f|%.3f|%ld|%zu\n", name.c_str(), vbench::minimum(pairs.ratios),
              vbench::median(pairs.ratios), pairs.ratios.size(), vbench::median(pairs.ours),
              vbench::median(pairs.reference), pairs.peakKib, fileSize / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "update") return runUpdate(argv[2]);
  const int pairCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  Holmrak::Log::SetMinLogLevel(0);
  const UpdateBench bench(argv[0]);

  std::string plain = veskbench::generateUpdateFile(MAIN_ENTRIES);
  bench.write("served.xml", plain);
  bench.write("served.gzip", vesktest::gzipped(plain));
  const std::size_t plainSize = plain.size();
  std::string().swap(plain);
  {
    const SendfileServerProcess plainServer(bench.file("served.xml"));
    const SendfileServerProcess packedServer(bench.file("served.gzip"));
    const std::string plainUrl = plainServer.url("/sp.xml");
    const std::string packedUrl = packedServer.url("/sp.gzip");
    const std::string out = bench.file("reference");
    const std::string curlPlain = "curl -s -f -o " + out + ".xml " + plainUrl + " && sync " + out + ".xml";
    const std::string curlGzip = "curl -s -f -o " + out + ".gzip " + packedUrl + " && gzip -dc " + out + ".gzip > " +
                                 out + ".xml && sync " + out + ".gzip " + out + ".xml";
    long peak = 0;
    bench.update(plainUrl, &peak);  // warms the page cache and the server
    const Pairs plainPairs = bench.pairs(pairCount, plainUrl, curlPlain);
    const Pairs gzipPairs = bench.pairs(pairCount, packedUrl, curlGzip);
    std::printf("provider file %zu bytes, %d entries; %zu pairs each\n", plainSize, MAIN_ENTRIES,
                plainPairs.ratios.size());
    printRow("plain", plainPairs, plainSize);
    printRow("gzip", gzipPairs, plainSize);
  }

  // "UPDATE_SCALE|entries|file kB|median s|peak kB", one line per size.
  for (const int entries : {1000, 10000, 100000, 1000000}) {
    std::string text = veskbench::generateUpdateFile(entries);
    bench.write("scaled.xml", text);
    const std::size_t size = text.size();
    std::string().swap(text);
    const SendfileServerProcess server(bench.file("scaled.xml"));
    std::vector<double> times;
    long peakKib = 0;
    for (int run = 0; run < SCALING_RUNS; ++run) {
      long peak = 0;
      times.push_back(bench.update(server.url("/sp.xml"), &peak).wallSeconds);
      peakKib = std::max(peakKib, peak);
    }
    std::printf("UPDATE_SCALE|%d|%zu|%.4f|%ld\n", entries, size / 1024, vbench::median(times), peakKib);
  }
  return 0;
}
