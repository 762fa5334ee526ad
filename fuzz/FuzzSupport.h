// What the fuzz targets share: the input written to a file that the library then reads by name
// (one directory for the whole run; a target runs its inputs one after the other on one
// thread), and trace lines made but dropped, so that a run's log holds only its findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Holmrak/Log.h"
#include "common/TempDir.h"

namespace vesktest {

// In memory: a save syncs its file, which on a disk would bound the rate of runs.
inline const TempDir& fuzzDir() {
  static const TempDir dir("/dev/shm");
  return dir;
}

// The input as the file name, returned as a path.
inline std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = fuzzDir().file(name);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) std::abort();
  return path;
}

inline void dropTraceLines() {
  Holmrak::Log::SetSink([](const Holmrak::Log::Record&) {});
}

}  // namespace vesktest
