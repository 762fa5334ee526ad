// The provider file's parse and region filter as a command, for whole-process comparisons:
//   bench_LocationDriver generate ENTRIES FILE   writes a generated provider file
//   bench_LocationDriver FILE                    parses it, makes the ("US", "MN") local copy
// and prints the configuration date, the copy's size and the peak resident memory in KiB: the
// high-water mark of this program's memory (VmHWM), since getrusage's maximum keeps that of the
// process that ran it when it was bigger.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Holmrak/Log.h"
#include "ProviderFiles.h"
#include "common/RootDataDir.h"
#include "conn/LocationDefinition.h"
#include "conn/SpConfigParser.h"

namespace {

long peakResidentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

int generate(int entries, const char* file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << veskbench::generateProviderFile(entries, true);
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "generate") return generate(std::atoi(argv[2]), argv[3]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s generate ENTRIES FILE | %s FILE\n", argv[0], argv[0]);
    return 2;
  }
  Holmrak::Log::SetMinLogLevel(0);
  const vesktest::RootDataDir root;
  veskl::LocationDefinition definition("", std::string(argv[1]));
  veskl::SpConfigParser::parse(&definition);
  std::string text;
  veskl::SpConfigParser::formatSpecDoc(argv[1], &text, "US", "MN");
  std::printf("date %s copy %zu peak_kib %ld\n", definition.getConfigurationDate().c_str(), text.size(),
              peakResidentKib());
  return 0;
}
