// Helpers shared by the example host and its local provider: files, digests, random texts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace veskexample {

// Writes content to path, replacing it; throws std::runtime_error on failure.
void writeFile(const std::string& path, const std::string& content);
// The whole file; "" when it cannot be read.
std::string readFile(const std::string& path);
// Writes content gzip-compressed; throws std::runtime_error on failure.
void writeGzipFile(const std::string& path, const std::string& content);
// SHA-256 of a file's contents in lower-case hex; "" when it cannot be read.
std::string sha256OfFile(const std::string& path);
// SHA-256 of bytes in lower-case hex.
std::string sha256Of(const std::string& bytes);
// Letters and digits from the system's random source, for passwords made at run time.
std::string randomText(std::size_t length);
// The size of a file; -1 when it does not exist.
long long fileSize(const std::string& path);
// Removes path and everything below it; a missing path is no error.
void removeTree(const std::string& path);
// Every regular file below dir.
std::vector<std::string> filesBelow(const std::string& dir);
// Makes a directory and its parents; throws std::filesystem::filesystem_error on failure.
void makeDirectories(const std::string& path);
// Keeps SIGPIPE from the calling thread: OpenSSL writes with write(2), which MSG_NOSIGNAL does
// not reach.
void blockSigpipe();
// path made absolute against the working directory.
std::string absolutePath(const std::string& path);

}  // namespace veskexample
