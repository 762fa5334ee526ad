// Reads any bytes as a property file; whatever loads must save and read back equal (a value
// keeps no trailing spaces: the reader cuts them by the file format's rule).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cmn/Properties.h"

namespace {

std::string withoutTrailingSpaces(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::dropTraceLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const veskl::Properties loaded(vesktest::writeInput("in.properties", data, size).c_str());
  const std::string copyPath = vesktest::writeInput("copy.properties", nullptr, 0);
  veskl::Properties copy(copyPath.c_str());
  const std::vector<std::string> keys = loaded.getAllProp();
  for (const std::string& key : keys) copy.setProperty(key, loaded.getProperty(key));
  copy.save();  // a loaded text that cannot be written back is a fault: the exception aborts
  const veskl::Properties back(copyPath.c_str());
  if (back.getAllProp().size() != keys.size()) std::abort();
  for (const std::string& key : keys) {
    if (back.getProperty(key) != withoutTrailingSpaces(loaded.getProperty(key))) std::abort();
  }
  return 0;
}
