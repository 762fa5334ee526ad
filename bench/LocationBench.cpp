// Parse and region filter of generated provider files, beside a streaming XML parser reading
// the same file: libxml2's reader in this process, and xmllint --stream --noout as a process.
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Holmrak/Log.h"
#include "ProviderFiles.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "conn/LocationDefinition.h"
#include "conn/SpConfigParser.h"

extern char** environ;

namespace {

// The generated files, made once per shape for the whole run: range(0) entries, with IP
// addresses when range(1) is 1.
const std::string& providerFile(const benchmark::State& state) {
  static vesktest::TempDir dir;
  static std::map<std::pair<int64_t, int64_t>, std::string> files;
  const auto shape = std::make_pair(state.range(0), state.range(1));
  auto found = files.find(shape);
  if (found != files.end()) return found->second;
  const std::string name = "provider" + std::to_string(shape.first) + "-" + std::to_string(shape.second) + ".xml";
  dir.write(name, veskbench::generateProviderFile(static_cast<int>(shape.first), shape.second != 0));
  return files.emplace(shape, dir.file(name)).first->second;
}

void BM_FilterLocalCopy(benchmark::State& state) {
  const std::string& file = providerFile(state);
  for (auto _ : state) {
    std::string text;
    veskl::SpConfigParser::formatSpecDoc(file, &text, "US", "MN");
    benchmark::DoNotOptimize(text);
  }
}

void BM_ParseProviderFile(benchmark::State& state) {
  vesktest::RootDataDir root;
  const veskl::LocationDefinition unparsed("", providerFile(state));
  for (auto _ : state) {
    veskl::LocationDefinition definition(unparsed);
    veskl::SpConfigParser::parse(&definition);
    benchmark::DoNotOptimize(definition);
  }
}

// Both steps of a local copy's life, as one process runs them: the parse and the filter.
void BM_ParseAndFilter(benchmark::State& state) {
  vesktest::RootDataDir root;
  const veskl::LocationDefinition unparsed("", providerFile(state));
  for (auto _ : state) {
    veskl::LocationDefinition definition(unparsed);
    veskl::SpConfigParser::parse(&definition);
    std::string text;
    veskl::SpConfigParser::formatSpecDoc(providerFile(state), &text, "US", "MN");
    benchmark::DoNotOptimize(definition);
    benchmark::DoNotOptimize(text);
  }
}

// What xmllint --stream --noout does, without the process around it.
void BM_LibxmlReader(benchmark::State& state) {
  const std::string& file = providerFile(state);
  for (auto _ : state) {
    xmlTextReaderPtr reader = xmlReaderForFile(file.c_str(), nullptr, 0);
    if (reader == nullptr) {
      state.SkipWithError("libxml2 cannot open the file");
      break;
    }
    int result = 0;
    while ((result = xmlTextReaderRead(reader)) == 1) {
    }
    xmlFreeTextReader(reader);
    if (result != 0) {
      state.SkipWithError("libxml2 rejected the file");
      break;
    }
  }
}

void BM_XmllintStream(benchmark::State& state) {
  const std::string& file = providerFile(state);
  char program[] = "xmllint";
  char stream[] = "--stream";
  char noout[] = "--noout";
  std::string path = file;
  char* argv[] = {program, stream, noout, path.data(), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        status != 0) {
      state.SkipWithError("xmllint is not available or rejected the file");
      break;
    }
  }
}

}  // namespace

void shapes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"entries", "addresses"})->Unit(benchmark::kMillisecond);
  for (const int64_t entries : {1000, 10000, 100000})
    for (const int64_t addresses : {1, 0}) benchmark->Args({entries, addresses});
}

BENCHMARK(BM_FilterLocalCopy)->Apply(shapes);
BENCHMARK(BM_ParseProviderFile)->Apply(shapes);
BENCHMARK(BM_ParseAndFilter)->Apply(shapes);
BENCHMARK(BM_LibxmlReader)->Apply(shapes);
BENCHMARK(BM_XmllintStream)->Apply(shapes)->UseRealTime();

int main(int argc, char** argv) {
  // Trace lines would measure the host's log sink, not the parser.
  Holmrak::Log::SetMinLogLevel(0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
