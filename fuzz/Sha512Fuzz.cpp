// The digest of any bytes against OpenSSL's.
#include <openssl/evp.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "cmn/Sha512.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::dropTraceLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // getDigest is given the length as an int, so a size above INT_MAX would not survive the cast.
  if (size > INT_MAX) return 0;
  unsigned char ours[Sha512::DIGEST_LENGTH];
  Sha512().getDigest(data, static_cast<int>(size), ours, Sha512::DIGEST_LENGTH);
  unsigned char reference[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data, size, reference, &length, EVP_sha512(), nullptr) != 1) std::abort();
  // The length is compared first, so memcmp runs only when the reference also has DIGEST_LENGTH
  // bytes and stays within ours.
  if (length != Sha512::DIGEST_LENGTH || std::memcmp(ours, reference, length) != 0) std::abort();
  return 0;
}
