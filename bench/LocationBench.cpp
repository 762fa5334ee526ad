// Parse and region filter of generated provider files, beside a streaming XML parser
// (xmllint --stream --noout) reading the same file.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Holmrak/Log.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "conn/LocationDefinition.h"
#include "conn/SpConfigParser.h"

extern char** environ;

namespace {

// One entry in four belongs to ("US", "MN"); the others name other countries or states.
// Without addresses no entry has an IP-Address element, the case where an unbounded search for
// a field runs on to the end of the file from every entry.
std::string generateProviderFile(int entries, bool withAddresses) {
  static const char* const regions[][2] = {{"US", "MN"}, {"US", "KY"}, {"CA", ""}, {"DE", ""}};
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Location-Definition>\n"
      "  <Service-Provider>Dravik</Service-Provider>\n  <Update-Interval>30</Update-Interval>\n"
      "  <HTTP-Supported>true</HTTP-Supported>\n  <HTTPS-Supported>true</HTTPS-Supported>\n"
      "  <Service-Provider-Phone-List>\n    <Service-Provider-Phone-List-Entry>\n"
      "      <Location>Minneapolis</Location>\n      <Phone-Number>555-0100</Phone-Number>\n"
      "    </Service-Provider-Phone-List-Entry>\n  </Service-Provider-Phone-List>\n"
      "  <VPN-Configuration>\n    <Gateway>192.0.2.1</Gateway>\n  </VPN-Configuration>\n"
      "  <Service-Provider-Connection-Information>\n    <Configuration-Date>2024-05-01</Configuration-Date>\n";
  for (int i = 0; i < entries; ++i) {
    const auto& region = regions[i % 4];
    const std::string n = std::to_string(i);
    text += "    <Service-Provider-Connection-Information-Entry>\n      <Country-Region>" + std::string(region[0]) +
            "</Country-Region>\n";
    if (region[1][0] != '\0') text += "      <State-Province>" + std::string(region[1]) + "</State-Province>\n";
    text += "      <Service-Destination>Profile_" + n + "</Service-Destination>\n      <Host-Name>host" + n +
            ".dravik.test</Host-Name>\n";
    if (withAddresses) text += "      <IP-Address>192.0.2." + std::to_string(i % 250) + "</IP-Address>\n";
    text +=
        "      <Port>443</Port>\n      <Supported-Transports>https</Supported-Transports>\n"
        "      <Supported-Transports>http</Supported-Transports>\n      <URI>/services/Profile</URI>\n"
        "    </Service-Provider-Connection-Information-Entry>\n";
  }
  return text +
         "  </Service-Provider-Connection-Information>\n"
         "  <ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">\n"
         "    <ds:SignatureValue>QUJD</ds:SignatureValue>\n  </ds:Signature>\n</Location-Definition>\n";
}

// The generated files, made once per shape for the whole run: range(0) entries, with IP
// addresses when range(1) is 1.
const std::string& providerFile(const benchmark::State& state) {
  static vesktest::TempDir dir;
  static std::map<std::pair<int64_t, int64_t>, std::string> files;
  const auto shape = std::make_pair(state.range(0), state.range(1));
  auto found = files.find(shape);
  if (found != files.end()) return found->second;
  const std::string name = "provider" + std::to_string(shape.first) + "-" + std::to_string(shape.second) + ".xml";
  dir.write(name, generateProviderFile(static_cast<int>(shape.first), shape.second != 0));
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
  for (const int64_t entries : {1000, 10000})
    for (const int64_t addresses : {1, 0}) benchmark->Args({entries, addresses});
}

BENCHMARK(BM_FilterLocalCopy)->Apply(shapes);
BENCHMARK(BM_ParseProviderFile)->Apply(shapes);
BENCHMARK(BM_XmllintStream)->Apply(shapes)->UseRealTime();

int main(int argc, char** argv) {
  // Trace lines would measure the host's log sink, not the parser.
  Holmrak::Log::SetMinLogLevel(0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
