// gzip-compressed texts for tests and benchmarks of compressed downloads.
#pragma once

#include <string>

namespace vesktest {

// text as one gzip member (RFC 1952), as gzip(1) writes it.
std::string gzipped(const std::string& text);

}  // namespace vesktest
