// Opening a file for reading without waiting on what stands in its place. A FIFO or a device
// where a file should be must not hold the library: the open itself does not wait
// (O_NONBLOCK), and anything but a regular file or a directory is refused before a byte is read
// (a directory opens as before, and its read fails as a read error). Stateless; safe on any
// number of threads.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "cmn/FileHandles.h"

namespace veskl {

// A descriptor of path open for reading; closed, with errno set, when path cannot be opened or
// is neither a regular file nor a directory (EINVAL). O_NONBLOCK stays set: it changes nothing
// for the reads of a regular file or a directory.
inline UniqueFd openFileForReading(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.isOpen()) return fd;
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return UniqueFd();
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    fd.close();
    errno = EINVAL;
    return UniqueFd();
  }
  return fd;
}

// The same as a stdio stream for reading; null, with errno set, on any failure.
inline UniqueFile openFileStream(const std::string& path) {
  UniqueFd fd = openFileForReading(path);
  if (!fd.isOpen()) return UniqueFile();
  UniqueFile stream(::fdopen(fd.get(), "r"));
  if (stream) fd.release();
  return stream;
}

}  // namespace veskl
