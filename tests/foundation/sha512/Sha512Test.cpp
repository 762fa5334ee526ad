#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cmn/Sha512.h"

namespace {

// OpenSSL is the oracle.
std::vector<unsigned char> openSsl(const unsigned char* data, size_t length) {
  std::vector<unsigned char> out(64);
  unsigned int size = 0;
  EVP_Digest(data, length, out.data(), &size, EVP_sha512(), nullptr);
  return out;
}

std::vector<unsigned char> ours(const unsigned char* data, int length) {
  std::vector<unsigned char> out(64);
  Sha512().getDigest(data, length, out.data(), 64);
  return out;
}

TEST(Sha512, MatchesOpenSslForThousandsOfLengths) {
  std::mt19937 random(20240601);
  std::vector<unsigned char> data(70008);
  for (auto& byte : data) byte = static_cast<unsigned char>(random());

  std::vector<int> lengths = {0, 1, 111, 112, 113, 127, 128, 129, 239, 240, 255, 256, 65536, 69999};
  std::uniform_int_distribution<int> length(0, 4096);
  for (int i = 0; i < 3000; ++i) lengths.push_back(length(random));
  for (int n : lengths) {
    const unsigned char* start = data.data() + (n % 7);  // unaligned starts too
    ASSERT_EQ(ours(start, n), openSsl(start, n)) << "length " << n;
  }
}

TEST(Sha512, StandardVectors) {
  struct Case {
    std::string message;
    std::string expected;
  };
  const Case cases[] = {
      {"",
       "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE"
       "47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A538327AF927DA3E"},
      {"abc",
       "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
       "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "204A8FC6DDA82F0A0CED7BEB8E08A41657C16EF468B228A8279BE331A703C335"
       "96FD15C13B1B07F9AA1D3BEA57789CA031AD85C7A71DD70354EC631238CA3445"},
  };
  Sha512 sha;
  for (const Case& c : cases) EXPECT_EQ(sha.getDigest(c.message), c.expected) << c.message;
}

TEST(Sha512, TextDigestCountsNulBytesAndIsUpperCaseHex) {
  const std::string message("a\0b\0", 4);
  std::string expected;
  for (unsigned char byte : openSsl(reinterpret_cast<const unsigned char*>(message.data()), 4)) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", byte);
    expected += pair;
  }
  EXPECT_EQ(Sha512().getDigest(message), expected);
}

TEST(Sha512, OtherDigestLengthsLeaveTheBufferAlone) {
  for (int digestLength : {0, 32, 63, 65}) {
    unsigned char out[80];
    std::memset(out, 0x5A, sizeof out);
    Sha512().getDigest(reinterpret_cast<const unsigned char*>("abc"), 3, out, digestLength);
    for (unsigned char byte : out) ASSERT_EQ(byte, 0x5A) << digestLength;
  }
}

TEST(Sha512, FormatWritesTwoDigitsPerByte) {
  unsigned long long state[8] = {0x000F10FF0A00B001ULL, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFFFFFFFFFULL};
  const std::string text = Sha512().formatDigest(state);
  EXPECT_EQ(text.substr(0, 16), "000F10FF0A00B001");
  EXPECT_EQ(text.substr(16, 16), "0000000000000000");
  EXPECT_EQ(text.substr(112), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(text.size(), 128u);
}

TEST(Sha512, SelfCheckPassesAndPrintsThreeLines) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(Sha512().test());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "test1 succeed!\ntest2 succeed!\ntest3 succeed!\n");
}

}  // namespace
