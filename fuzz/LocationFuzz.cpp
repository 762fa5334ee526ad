// Any bytes as a provider's location definition file: the parse, the lookups and the local
// copy made for a region either work or fail with the library's exception.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "cmn/VeskException.h"
#include "common/RootDataDir.h"
#include "conn/LocationDefinition.h"
#include "conn/SpConfigParser.h"
#include "conn/URL.h"

namespace {

const vesktest::RootDataDir& root() {
  static const vesktest::RootDataDir dir;
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::dropTraceLines();
  root();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const regions[][2] = {{"US", "MN"}, {"US", ""}, {"DE", ""}, {"*WH", ""}};
  const std::string path = vesktest::writeInput("location.xml", data, size);
  veskl::LocationDefinition definition("Dravik", path);
  try {
    definition.lazyParse(true);
  } catch (const veskl::VeskException&) {
  }
  (void)definition.getServiceDestination("Profile");
  (void)definition.getServiceDestination(veskl::URL("https://host.dravik.test/services/Profile"));
  (void)definition.getServiceDestinationAliasList("P");
  const auto& region = regions[size % 4];
  std::string text;
  try {
    veskl::SpConfigParser::formatSpecDoc(path, &text, region[0], region[1]);
  } catch (const veskl::VeskException&) {
  }
  return 0;
}
