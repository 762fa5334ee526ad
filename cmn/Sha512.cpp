#include "cmn/Sha512.h"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

constexpr unsigned long long K[80] = {
    0x428a2f98d728ae22ULL, 0x7137449123ef65cdULL, 0xb5c0fbcfec4d3b2fULL, 0xe9b5dba58189dbbcULL,
    0x3956c25bf348b538ULL, 0x59f111f1b605d019ULL, 0x923f82a4af194f9bULL, 0xab1c5ed5da6d8118ULL,
    0xd807aa98a3030242ULL, 0x12835b0145706fbeULL, 0x243185be4ee4b28cULL, 0x550c7dc3d5ffb4e2ULL,
    0x72be5d74f27b896fULL, 0x80deb1fe3b1696b1ULL, 0x9bdc06a725c71235ULL, 0xc19bf174cf692694ULL,
    0xe49b69c19ef14ad2ULL, 0xefbe4786384f25e3ULL, 0x0fc19dc68b8cd5b5ULL, 0x240ca1cc77ac9c65ULL,
    0x2de92c6f592b0275ULL, 0x4a7484aa6ea6e483ULL, 0x5cb0a9dcbd41fbd4ULL, 0x76f988da831153b5ULL,
    0x983e5152ee66dfabULL, 0xa831c66d2db43210ULL, 0xb00327c898fb213fULL, 0xbf597fc7beef0ee4ULL,
    0xc6e00bf33da88fc2ULL, 0xd5a79147930aa725ULL, 0x06ca6351e003826fULL, 0x142929670a0e6e70ULL,
    0x27b70a8546d22ffcULL, 0x2e1b21385c26c926ULL, 0x4d2c6dfc5ac42aedULL, 0x53380d139d95b3dfULL,
    0x650a73548baf63deULL, 0x766a0abb3c77b2a8ULL, 0x81c2c92e47edaee6ULL, 0x92722c851482353bULL,
    0xa2bfe8a14cf10364ULL, 0xa81a664bbc423001ULL, 0xc24b8b70d0f89791ULL, 0xc76c51a30654be30ULL,
    0xd192e819d6ef5218ULL, 0xd69906245565a910ULL, 0xf40e35855771202aULL, 0x106aa07032bbd1b8ULL,
    0x19a4c116b8d2d0c8ULL, 0x1e376c085141ab53ULL, 0x2748774cdf8eeb99ULL, 0x34b0bcb5e19b48a8ULL,
    0x391c0cb3c5c95a63ULL, 0x4ed8aa4ae3418acbULL, 0x5b9cca4f7763e373ULL, 0x682e6ff3d6b2b8a3ULL,
    0x748f82ee5defb2fcULL, 0x78a5636f43172f60ULL, 0x84c87814a1f0ab72ULL, 0x8cc702081a6439ecULL,
    0x90befffa23631e28ULL, 0xa4506cebde82bde9ULL, 0xbef9a3f7b2c67915ULL, 0xc67178f2e372532bULL,
    0xca273eceea26619cULL, 0xd186b8c721c0c207ULL, 0xeada7dd6cde0eb1eULL, 0xf57d4f7fee6ed178ULL,
    0x06f067aa72176fbaULL, 0x0a637dc5a2c898a6ULL, 0x113f9804bef90daeULL, 0x1b710b35131c471bULL,
    0x28db77f523047d84ULL, 0x32caab7b40c72493ULL, 0x3c9ebe0a15c9bebcULL, 0x431d67c49c100d4cULL,
    0x4cc5d4becb3e42b6ULL, 0x597f299cfc657e2aULL, 0x5fcb6fab3ad6faecULL, 0x6c44198c4a475817ULL};

constexpr int BLOCK = 128;
constexpr int LENGTH_FIELD = 16;

void putBigEndian(unsigned long long word, unsigned char* out) {
  for (int i = 7; i >= 0; --i) {
    out[i] = static_cast<unsigned char>(word);
    word >>= 8;
  }
}

}  // namespace

void Sha512::initVariables(Word* state) {
  static constexpr Word INITIAL[8] = {0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL,
                                      0xa54ff53a5f1d36f1ULL, 0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL,
                                      0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};
  std::memcpy(state, INITIAL, sizeof INITIAL);
}

void Sha512::transform(Word* state, const unsigned char* block) {
  Word W[16];
  for (int t = 0; t < 16; ++t) calcW1(t, W, block);

  Word a = state[0], b = state[1], c = state[2], d = state[3];
  Word e = state[4], f = state[5], g = state[6], h = state[7];
  // The roles of the variables rotate from round to round instead of the values moving, and
  // each schedule word is made in the ring when its round needs it.
  auto round = [&W](Word x, Word y, Word z, Word& u, Word p, Word q, Word r, Word& v, int t) {
    if (t >= 16) calcW2(t, W);
    const Word t1 = v + greatSigma1(p) + ch(p, q, r) + K[t] + W[t & 15];
    u += t1;
    v = t1 + greatSigma0(x) + maj(x, y, z);
  };
  for (int t = 0; t < 80; t += 16) {
    round(a, b, c, d, e, f, g, h, t);
    round(h, a, b, c, d, e, f, g, t + 1);
    round(g, h, a, b, c, d, e, f, t + 2);
    round(f, g, h, a, b, c, d, e, t + 3);
    round(e, f, g, h, a, b, c, d, t + 4);
    round(d, e, f, g, h, a, b, c, t + 5);
    round(c, d, e, f, g, h, a, b, t + 6);
    round(b, c, d, e, f, g, h, a, t + 7);
    round(a, b, c, d, e, f, g, h, t + 8);
    round(h, a, b, c, d, e, f, g, t + 9);
    round(g, h, a, b, c, d, e, f, t + 10);
    round(f, g, h, a, b, c, d, e, t + 11);
    round(e, f, g, h, a, b, c, d, t + 12);
    round(d, e, f, g, h, a, b, c, t + 13);
    round(c, d, e, f, g, h, a, b, t + 14);
    round(b, c, d, e, f, g, h, a, t + 15);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

void Sha512::padMessage(const unsigned char* data, int length, std::unique_ptr<unsigned char[]>& padded,
                        std::size_t& paddedLength) {
  const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
  paddedLength = (size + 1 + LENGTH_FIELD + BLOCK - 1) / BLOCK * BLOCK;
  // Not zero-filled first: only the bytes after the message are zeroed.
  padded.reset(new unsigned char[paddedLength]);
  if (size > 0) std::memcpy(padded.get(), data, size);
  padded[size] = 0x80;
  std::memset(padded.get() + size + 1, 0, paddedLength - size - 1);
  putBigEndian(static_cast<unsigned long long>(size) * 8, padded.get() + paddedLength - 8);
}

// The whole blocks are hashed where they lie; only the tail is copied and padded, and its
// length field then gets the length of the whole message.
void Sha512::digestState(const unsigned char* data, int length, Word* state) {
  initVariables(state);
  const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
  const std::size_t whole = size / BLOCK * BLOCK;
  for (std::size_t offset = 0; offset < whole; offset += BLOCK) transform(state, data + offset);
  std::unique_ptr<unsigned char[]> padded;
  std::size_t paddedLength = 0;
  padMessage(data + whole, static_cast<int>(size - whole), padded, paddedLength);
  putBigEndian(static_cast<unsigned long long>(size) * 8, padded.get() + paddedLength - 8);
  for (std::size_t offset = 0; offset < paddedLength; offset += BLOCK) transform(state, padded.get() + offset);
}

void Sha512::getDigest(const unsigned char* data, int length, unsigned char* digest, int digestLength) {
  if (digestLength != DIGEST_LENGTH) return;
  Word state[8];
  digestState(data, length, state);
  for (int i = 0; i < 8; ++i) putBigEndian(state[i], digest + 8 * i);
}

std::string Sha512::getDigest(const std::string& text) {
  Word state[8];
  digestState(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), state);
  return formatDigest(state);
}

std::string Sha512::formatDigest(unsigned long long* state) {
  std::string text;
  text.reserve(2 * DIGEST_LENGTH);
  unsigned char bytes[DIGEST_LENGTH];
  for (int i = 0; i < 8; ++i) putBigEndian(state[i], bytes + 8 * i);
  for (unsigned char byte : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", byte);
    text += pair;
  }
  return text;
}

bool Sha512::test() {
  struct Case {
    std::string message;
    const char* expected;
  };
  const Case cases[] = {
      {"abc",
       "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
       "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
       "mnopqrstnopqrstu",
       "8E959B75DAE313DA8CF4F72814FC143F8F7779C6EB9F7FA17299AEADB6889018"
       "501D289E4900F7E4331B99DEC4B5433AC7D329EEB6DD26545E96E55B874BE909"},
      {std::string(1000000, 'a'),
       "E718483D0CE769644E2E42C7BC15B4638E1F98B13B2044285632A803AFA973EB"
       "DE0FF244877EA60A4CB0432CE577C31BEB009C5C2C49AA2E4EADB217AD8CC09B"},
  };
  bool all = true;
  int number = 0;
  for (const Case& c : cases) {
    const bool ok = getDigest(c.message) == c.expected;
    std::cout << "test" << ++number << (ok ? " succeed!" : " failed!") << std::endl;
    all = all && ok;
  }
  return all;
}
