// java.util.Properties as an independent reader and writer of the property-file format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "cmn/Properties.h"
#include "common/TempDir.h"

namespace {

// With "write" the program turns lines of hex pairs into a property file; otherwise it loads a
// property file and prints such lines. Hex keeps blanks, line breaks and non-ASCII bytes from
// clashing with the one-pair-per-line layout. The limit -1 in split keeps a trailing empty field,
// so "656d707479 " still yields the key "empty" and an empty value.
const char* const PEER_SOURCE = R"(
import java.io.*;
import java.nio.charset.StandardCharsets;
import java.nio.file.*;
import java.util.*;

public class PropPeer {
  static String hex(String s) {
    StringBuilder out = new StringBuilder();
    for (byte b : s.getBytes(StandardCharsets.UTF_8)) out.append(String.format("%02x", b & 0xff));
    return out.toString();
  }
  static String unhex(String h) {
    byte[] b = new byte[h.length() / 2];
    for (int i = 0; i < b.length; i++) b[i] = (byte) Integer.parseInt(h.substring(2 * i, 2 * i + 2), 16);
    return new String(b, StandardCharsets.UTF_8);
  }
  public static void main(String[] args) throws Exception {
    Properties p = new Properties();
    if (args[0].equals("write")) {
      for (String line : Files.readAllLines(Paths.get(args[1]))) {
        String[] f = line.split(" ", -1);
        p.setProperty(unhex(f[0]), unhex(f[1]));
      }
      try (OutputStream out = new FileOutputStream(args[2])) { p.store(out, null); }
    } else {
      try (InputStream in = new FileInputStream(args[1])) { p.load(in); }
      try (PrintWriter out = new PrintWriter(args[2], "UTF-8")) {
        for (String k : new TreeSet<>(p.stringPropertyNames())) out.println(hex(k) + " " + hex(p.getProperty(k)));
      }
    }
  }
}
)";

using Pairs = std::map<std::string, std::string>;

// Keys and values with blanks, separators, backslashes, control characters and non-ASCII
// text; no value ends in a blank (our reader drops trailing blanks, Java keeps them).
const Pairs PAIRS = {
    {"plain", "value"},
    {"with space", "two words"},
    {" leading", "  leading blanks"},
    {"k=eq", "v=eq"},
    {"k:colon", ":v:"},
    {"#hash", "#v"},
    {"!bang", "!v"},
    {"back\\slash", "C:\\dir\\file"},
    {"tab\tkey", "a\tb"},
    {"line\nbreak", "a\r\nb"},
    {"\xC3\xA9t\xC3\xA9", "M\xC3\xBCnchen \xE4\xB8\xAD\xE6\x96\x87"},
    {"emoji", "\xF0\x9F\x98\x80!"},
    {"", "empty key"},
    {"empty", ""},
    {"escapes", "\\u0041 \\n"},
};

std::string hex(const std::string& text) {
  std::ostringstream out;
  // The unsigned type matters: byte 0xC3 gives the indexes 12 and 3, hence "c3", while a negative
  // char would index outside the digits.
  for (const unsigned char c : text) out << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
  return out.str();
}

std::string unhex(const std::string& text) {
  std::string out;
  // Reads two digits at a time, so "c3" becomes the byte 195. Empty text gives an empty result,
  // and a single leftover digit is ignored.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return out;
}

class JavaInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell reports success only if both tools are found, and the skip keeps the test body
    // from running.
    if (std::system("command -v javac >/dev/null 2>&1 && command -v java >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "no JDK (javac and java) found; the property format is not checked against Java";
    std::ofstream(dir.file("PropPeer.java")) << PEER_SOURCE;
    ASSERT_EQ(0, run("javac -d " + dir.path() + " " + dir.file("PropPeer.java")));
  }

  int run(const std::string& command) { return std::system((command + " 2>&1").c_str()); }
  // The class path is the directory into which SetUp had javac put the class.
  int java(const std::string& args) { return run("java -cp " + dir.path() + " PropPeer " + args); }

  vesktest::TempDir dir;
};

TEST_F(JavaInteropTest, JavaReadsWhatWeWrite) {
  veskl::Properties ours;
  // The file has to exist before it is loaded; the load also ties the object to it, since save()
  // below takes no path.
  dir.write("ours.properties", "");
  ours.load(dir.file("ours.properties").c_str());
  for (const auto& [key, value] : PAIRS) ours.setProperty(key, value);
  ours.save();
  ASSERT_EQ(0, java("read " + dir.file("ours.properties") + " " + dir.file("seen.txt")));
  Pairs seen;
  std::istringstream lines(dir.read("seen.txt"));
  for (std::string line; std::getline(lines, line);) {
    // Hex contains no blank, so the first one is the separator. For the empty key it stands at
    // position 0, and the part before it is empty as well.
    const std::size_t blank = line.find(' ');
    seen[unhex(line.substr(0, blank))] = unhex(line.substr(blank + 1));
  }
  // Comparing whole maps catches lost and altered pairs as well as extra ones.
  EXPECT_EQ(PAIRS, seen);
}

TEST_F(JavaInteropTest, WeReadWhatJavaWrites) {
  std::ostringstream table;
  // The layout matches what the Java side splits: key, one blank, value. The empty key gives a
  // line that starts with the blank.
  for (const auto& [key, value] : PAIRS) table << hex(key) << ' ' << hex(value) << '\n';
  dir.write("pairs.txt", table.str());
  ASSERT_EQ(0, java("write " + dir.file("pairs.txt") + " " + dir.file("java.properties")));
  const veskl::Properties ours(dir.file("java.properties").c_str());
  Pairs seen;
  // Walking the keys our reader found, instead of those in PAIRS, lets an unexpected key show up
  // as a difference.
  for (const std::string& key : ours.getAllProp()) seen[key] = ours.getProperty(key);
  EXPECT_EQ(PAIRS, seen);
}

}  // namespace
