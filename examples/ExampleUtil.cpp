#include "ExampleUtil.h"

#include <ftw.h>
#include <openssl/evp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace veskexample {

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeGzipFile(const std::string& path, const std::string& content) {
  const std::unique_ptr<gzFile_s, int (*)(gzFile)> out(gzopen(path.c_str(), "wb9"), gzclose);
  if (!out ||
      gzwrite(out.get(), content.data(), static_cast<unsigned>(content.size())) != static_cast<int>(content.size()))
    throw std::runtime_error("cannot write " + path);
}

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)>;

DigestContext sha256Context() {
  DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  return context;
}

std::string hexDigest(EVP_MD_CTX* context) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context, digest, &length);
  static const char HEX[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) out += {HEX[digest[i] >> 4], HEX[digest[i] & 15]};
  return out;
}

}  // namespace

std::string sha256OfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  const DigestContext context = sha256Context();
  std::vector<char> buffer(1 << 16);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(in.gcount()));
  return hexDigest(context.get());
}

std::string sha256Of(const std::string& bytes) {
  const DigestContext context = sha256Context();
  EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
  return hexDigest(context.get());
}

std::string randomText(std::size_t length) {
  std::random_device source;
  static const char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += DIGITS[source() % 36];
  return text;
}

long long fileSize(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

void removeTree(const std::string& path) {
  nftw(
      path.c_str(), [](const char* name, const struct stat*, int, FTW*) { return std::remove(name); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> filesBelow(const std::string& dir) {
  static thread_local std::vector<std::string>* found = nullptr;
  std::vector<std::string> files;
  found = &files;
  nftw(
      dir.c_str(),
      [](const char* name, const struct stat*, int type, FTW*) {
        if (type == FTW_F) found->push_back(name);
        return 0;
      },
      16, FTW_PHYS);
  found = nullptr;
  return files;
}

void makeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) throw std::runtime_error("cannot make " + part);
    if (slash == std::string::npos) return;
  }
}

void blockSigpipe() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

std::string absolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::vector<char> here(4096);
  if (getcwd(here.data(), here.size()) == nullptr) throw std::runtime_error("no working directory");
  return std::string(here.data()) + "/" + path;
}

}  // namespace veskexample
