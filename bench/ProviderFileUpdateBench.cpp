// A provider file update by the updater beside the command a user would compare it with, both
// timed as whole processes from the same loopback server (bench_sendfile_server, one for each
// file): bench_ProviderFileUpdateDriver makes one update in a process of its own, against
//   curl -o f URL && sync f                                    (plain)
//   curl -o f.gzip URL && gzip -dc f.gzip > f && sync f.gzip f  (gzip; the update keeps both)
// Ours and the reference alternate in pairs, the first place taken in turn, and the ratios are
// taken pair by pair. Then the update alone at 1k to 1M entries, for the growth of its time and
// memory with the file. Lines starting with "UPDATE_" are the rows bench/run_all.py prints.
//   bench_ProviderFileUpdateBench [PAIRS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "Holmrak/Log.h"
#include "ProviderFiles.h"
#include "SendfileServerProcess.h"
#include "common/GzipText.h"
#include "common/RootDataDir.h"

namespace {

// 50 MiB.
constexpr int MAIN_ENTRIES = 173000;
constexpr int SCALING_RUNS = 3;
// Where the driver writes its peak memory growth.
const char* const PEAK_FILE = "update-peak";

struct Pairs {
  std::vector<double> ratios;
  std::vector<double> ours;
  std::vector<double> reference;
  long peakKib = 0;
};

class UpdateBench {
 public:
  std::string file(const std::string& name) const { return root_.file(name); }
  void write(const std::string& name, const std::string& content) const { root_.write(name, content); }

  // One update in a process of its own, a first one each time: the marker asks for it, and no
  // If-Modified-Since is sent.
  vbench::Run update(const std::string& url, long* peakKib) const {
    prepare(url);
    const vbench::Run run = vbench::runTimed({VESK_UPDATE_DRIVER, root_.path()});
    check(run);
    *peakKib = readPeak();
    return run;
  }

  // Ours and the reference command in pairs, the first place taken in turn.
  Pairs pairs(int count, const std::string& url, const std::string& reference) const {
    Pairs result;
    for (int round = 0; round < count; ++round) {
      prepare(url);
      const auto [own, ref] =
          vbench::runAlternating({VESK_UPDATE_DRIVER, root_.path()}, {"sh", "-c", reference}, round);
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
  const int pairCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  Holmrak::Log::SetMinLogLevel(0);
  const UpdateBench bench;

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
