/*
 * Makes a uniquely named directory in the constructor, reads and writes files below it by name,
 * and deletes the whole tree in the destructor.
 */
#include "common/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/FileContent.h"

namespace vesktest {

TempDir::TempDir() : TempDir("/tmp") {}

TempDir::TempDir(const std::string& base) {
  std::string pattern = base + "/vesktest-XXXXXX";
  // mkdtemp replaces the six X's in place, so pattern holds the real name only after the call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + file(name));
}

std::string TempDir::read(const std::string& name) const { return readFile(file(name)); }

}  // namespace vesktest
