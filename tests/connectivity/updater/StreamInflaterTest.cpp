// Unpacking a body as it arrives gives what zlib's gzread gives for the same bytes read from a
// file, however the body is cut into pieces.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "common/GzipText.h"
#include "common/TempDir.h"
#include "conn/StreamInflater.h"

namespace {

struct Unpacked {
  std::string text;
  bool damaged = false;

  bool operator==(const Unpacked& other) const { return text == other.text && damaged == other.damaged; }
};

// What reading the bytes as a file with gzread gives: an error count or a stream cut short
// both count as damaged.
Unpacked throughGzread(const std::string& bytes) {
  vesktest::TempDir dir;
  dir.write("body", bytes);
  gzFile in = gzopen(dir.file("body").c_str(), "rb");
  Unpacked result;
  char buffer[10240];
  for (;;) {
    const int n = gzread(in, buffer, sizeof buffer);
    if (n < 0) result.damaged = true;
    if (n <= 0) break;
    result.text.append(buffer, static_cast<size_t>(n));
  }
  int state = Z_OK;
  gzerror(in, &state);
  if (state != Z_OK) result.damaged = true;
  gzclose(in);
  return result;
}

Unpacked inPieces(const std::string& bytes, size_t piece) {
  Unpacked result;
  veskl::StreamInflater inflater(
      [&result](const char* data, size_t size) {
        result.text.append(data, size);
        return true;
      },
      10240);
  for (size_t at = 0; at < bytes.size(); at += piece)
    inflater.feed(bytes.data() + at, std::min(piece, bytes.size() - at));
  inflater.end();
  result.damaged = inflater.damaged();
  return result;
}

TEST(StreamInflaterTest, GivesWhatGzreadGives) {
  const std::string text = "<file>" + std::string(30000, 'x') + "</file>\n";
  const std::string member = vesktest::gzipped(text);
  std::string damaged = member;
  damaged[member.size() / 2] = static_cast<char>(damaged[member.size() / 2] ^ 0x55);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"one member", member},
      {"two members", member + vesktest::gzipped("second\n")},
      {"trailing bytes after a member", member + "trailing garbage"},
      {"one trailing byte", member + "\x1f"},
      {"plain text", text},
      {"one byte", "\x1f"},
      {"nothing", ""},
      {"a member cut short", member.substr(0, member.size() - 20)},
      {"a header cut short", member.substr(0, 5)},
      {"damaged data", damaged},
  };
  for (const Case& c : cases) {
    const Unpacked expected = throughGzread(c.bytes);
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{10240}, c.bytes.size() + 1}) {
      const Unpacked got = inPieces(c.bytes, piece);
      EXPECT_EQ(got.damaged, expected.damaged) << c.name << ", pieces of " << piece;
      EXPECT_TRUE(got.damaged || got.text == expected.text) << c.name << ", pieces of " << piece;
    }
  }
}

TEST(StreamInflaterTest, AFailedWriteStopsTheUnpacking) {
  int writes = 0;
  veskl::StreamInflater inflater(
      [&writes](const char*, size_t) {
        ++writes;
        return false;
      },
      1024);
  const std::string member = vesktest::gzipped(std::string(100000, 'y'));
  inflater.feed(member.data(), member.size());
  inflater.end();
  EXPECT_TRUE(inflater.writeFailed());
  EXPECT_EQ(writes, 1);
}

}  // namespace
