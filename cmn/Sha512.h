// The SHA-512 digest (FIPS 180-2), written here so that the validation key does not depend on
// a crypto library. An object holds nothing: any number of threads may compute digests at
// once, each with its own state on its own stack.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

class Sha512 {
 public:
  static constexpr int DIGEST_LENGTH = 64;

  // Writes the digest of the first length bytes of data when digestLength is 64; any other
  // digestLength leaves digest untouched.
  void getDigest(const unsigned char* data, int length, unsigned char* digest, int digestLength);
  // The digest of all bytes of text (NUL bytes included) as 128 upper-case hex digits.
  std::string getDigest(const std::string& text);
  // The eight state words, big-endian, as 128 upper-case hex digits.
  std::string formatDigest(unsigned long long* state);
  // Three known-answer tests; prints one line per test to standard output.
  bool test();

 private:
  using Word = unsigned long long;

  static Word ror(Word x, int n) { return (x >> n) | (x << (64 - n)); }
  static Word ch(Word x, Word y, Word z) { return z ^ (x & (y ^ z)); }
  // In this form a round's y ^ z is the last round's x ^ y, which the compiler reuses.
  static Word maj(Word x, Word y, Word z) { return y ^ ((x ^ y) & (y ^ z)); }
  static Word greatSigma0(Word x) { return ror(x, 28) ^ ror(x, 34) ^ ror(x, 39); }
  static Word greatSigma1(Word x) { return ror(x, 14) ^ ror(x, 18) ^ ror(x, 41); }
  static Word smallSigma0(Word x) { return ror(x, 1) ^ ror(x, 8) ^ (x >> 7); }
  static Word smallSigma1(Word x) { return ror(x, 19) ^ ror(x, 61) ^ (x >> 6); }
  // Defined here so that they inline into transform even in a shared library.
  // One load and one byte swap instead of eight shifts.
  static void calcW1(int t, Word* W, const unsigned char* block) {
    Word word;
    std::memcpy(&word, block + 8 * t, sizeof word);
    W[t] = __builtin_bswap64(word);
  }
  // The schedule is a ring of the last 16 words: word t takes the place of word t - 16.
  static void calcW2(int t, Word* W) {
    W[t & 15] += smallSigma1(W[(t - 2) & 15]) + W[(t - 7) & 15] + smallSigma0(W[(t - 15) & 15]);
  }
  static void transform(Word* state, const unsigned char* block);
  static void initVariables(Word* state);
  // The message, 0x80, zeros up to 112 mod 128 and the 128-bit big-endian bit length.
  static void padMessage(const unsigned char* data, int length, std::unique_ptr<unsigned char[]>& padded,
                         std::size_t& paddedLength);
  static void digestState(const unsigned char* data, int length, Word* state);
};
