// SHA-512 as a command, for whole-process comparisons: digests SIZE bytes COUNT times with our
// digest or OpenSSL's EVP_sha512 and prints the last digest's first bytes.
//   bench_Sha512Driver ours|openssl SIZE COUNT
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmn/Sha512.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ours|openssl SIZE COUNT\n", argv[0]);
    return 2;
  }
  const bool ours = std::string(argv[1]) == "ours";
  std::vector<unsigned char> data(std::strtoul(argv[2], nullptr, 10));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 131 + 7);
  const long count = std::strtol(argv[3], nullptr, 10);
  unsigned char digest[EVP_MAX_MD_SIZE] = {};
  for (long i = 0; i < count; ++i) {
    data[0] = static_cast<unsigned char>(i);
    if (ours) {
      Sha512().getDigest(data.data(), static_cast<int>(data.size()), digest, Sha512::DIGEST_LENGTH);
    } else {
      unsigned int length = 0;
      EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha512(), nullptr);
    }
  }
  std::printf("%02x%02x%02x%02x\n", digest[0], digest[1], digest[2], digest[3]);
  return 0;
}
