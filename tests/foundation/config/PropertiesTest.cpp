/*
 * Checks how property sets are parsed, changed and saved, using real files in a temporary
 * directory. A test writes raw text, builds a Properties from it and compares the keys, in order,
 * and their values. The saving tests then look at the bytes on disk or parse the file a second
 * time. save() takes no path and writes back to the file the set was constructed from, so a test
 * can alter that file or its directory between the load and the save.
 */
#include "cmn/Properties.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/TempDir.h"

namespace {

using veskl::Properties;

struct Pair {
  std::string key;
  std::string value;
};

// GoogleTest builds a new fixture for each test, so tests don't see one another's files. Within
// one test, read() replaces p.properties on each call, which lets the loops below reuse the name.
class PropertiesTest : public ::testing::Test {
 protected:
  Properties read(const std::string& content) {
    dir.write("p.properties", content);
    return Properties(dir.file("p.properties").c_str());
  }
  std::string file() const { return dir.file("p.properties"); }

  vesktest::TempDir dir;
};

TEST_F(PropertiesTest, LinesReadByTheFormatRules) {
  struct Case {
    std::string line;
    std::string key;
    std::string value;
  };
  const Case cases[] = {
      {"a=b", "a", "b"},
      {"a = b", "a", "b"},
      {"a:b", "a", "b"},
      {"a b", "a", "b"},
      {"a==b", "a", "=b"},
      {"a", "a", ""},
      {"a\\ b=c", "a b", "c"},
      {"x#y=z", "x#y", "z"},
      {" a=b", "", "a=b"},
      {"\ta=b", "a", "b"},
      {"a=b \t", "a", "b"},
      {"a=b\\ ", "a", "b"},
      {"a=b\r", "a", "b"},
      {"a=\\u0041", "a", "A"},
      {"a=\\u00E9", "a", "\xC3\xA9"},
      {"a=\\uZZ41", "a", "A"},
      {"a=x\\u0000y", "a", "x"},
      {"a=\\u00e9\\u4E2D", "a", "\xC3\xA9\xE4\xB8\xAD"},
      {"a=\\uD83D\\uDE00", "a", "\xF0\x9F\x98\x80"},
      {"a=\\uD800", "a", ""},
      {"a=\\t\\n\\r\\f\\\\\\q", "a", "\t\n\r\f\\q"},
      {"a=tail\\", "a", "tail"},
      {"a=\\u41", "a", ""},
      {"a=M\xC3\xBCnchen", "a", "M\xC3\xBCnchen"},
      {"a=M\xFCnchen", "a", "M\xC3\xBCnchen"},
      // Byte forms of codes above U+10FFFF are not UTF-8: read as Latin-1.
      {"a=\xF4\x90\x80\x80", "a", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
      {"a=x\xF8\x88\x80\x80\x80", "a", "x\xC3\xB8\xC2\x88\xC2\x80\xC2\x80\xC2\x80"},
      {"k\\=1\\:2\\#=v", "k=1:2#", "v"},
  };
  for (const Case& c : cases) {
    // The two comment lines and the blank line come first in every case, so a count of one key
    // also proves that they add none.
    const Properties props = read("# comment\n! other comment\n\n" + c.line + "\n");
    // This has to be an ASSERT, because the next line indexes the key list.
    ASSERT_EQ(1u, props.getAllProp().size()) << c.line;
    EXPECT_EQ(c.key, props.getAllProp()[0]) << c.line;
    EXPECT_EQ(c.value, props.getProperty(c.key)) << c.line;
  }
}

TEST_F(PropertiesTest, LongLinesAreReadWhole) {
  // If a long line were read in pieces, its remainder would turn up as an extra key between "key"
  // and "next".
  for (const std::size_t length : {250u, 100000u}) {
    const std::string value(length, 'v');
    const Properties props = read("key=" + value + "\nnext=1\n");
    EXPECT_EQ((std::vector<std::string>{"key", "next"}), props.getAllProp());
    EXPECT_EQ(value, props.getProperty("key"));
  }
}

// The second b replaces the value 1 with 3 but does not move b behind a.
TEST_F(PropertiesTest, LaterDuplicateWinsAndKeepsFirstPlace) {
  const Properties props = read("b=1\na=2\nb=3\n");
  EXPECT_EQ((std::vector<std::string>{"b", "a"}), props.getAllProp());
  EXPECT_EQ("3", props.getProperty("b"));
}

TEST_F(PropertiesTest, MissingFileThrowsInvalidArgument) {
  EXPECT_THROW(Properties(dir.file("missing").c_str()), std::invalid_argument);
  Properties props;
  EXPECT_THROW(props.load(dir.file("missing").c_str()), std::invalid_argument);
  // Opens, but every read fails: not an empty file.
  EXPECT_THROW(props.load(dir.path().c_str()), std::invalid_argument);
}

// load() merges into the set: a takes the file's value and keeps its place, z stays although the
// file lacks it, and b is appended.
TEST_F(PropertiesTest, LoadReadsOverTheSetInMemory) {
  Properties props = read("a=1\n");
  props.setProperty("z", "keep");
  props.setProperty("a", "old");
  dir.write("q.properties", "a=2\nb=3\n");
  EXPECT_EQ(0, props.load(dir.file("q.properties").c_str()));
  EXPECT_EQ((std::vector<std::string>{"a", "z", "b"}), props.getAllProp());
  EXPECT_EQ("2", props.getProperty("a"));
  EXPECT_EQ("keep", props.getProperty("z"));
}

// Keys are sorted by byte value, so "B" (0x42) comes before "a" (0x61). After the save the set in
// memory has the same order as the file.
TEST_F(PropertiesTest, SaveWritesSortedLinesAndSortsTheKeyOrder) {
  Properties props = read("");
  props.setProperty("b", "2");
  props.setProperty("a", " lead and trail ");
  props.setProperty("B", "");
  EXPECT_EQ((std::vector<std::string>{"b", "a", "B"}), props.getAllProp());
  props.save();
  // A leading space in a value is escaped so that the reader doesn't skip it. The trailing space
  // is written as it is, and the reader then trims it, so the value below comes back without it.
  EXPECT_EQ("B = \na = \\ lead and trail \nb = 2\n", dir.read("p.properties"));
  EXPECT_EQ((std::vector<std::string>{"B", "a", "b"}), props.getAllProp());
  EXPECT_EQ(" lead and trail", Properties(file().c_str()).getProperty("a"));
}

// A key with an empty value counts as absent for hasProperty(), and removeProperty() leaves it in
// place. eraseProperty() does take it out and returns whether the key was there.
TEST_F(PropertiesTest, RemovalRulesAndHasProperty) {
  Properties props = read("empty=\nfull=1\n");
  EXPECT_FALSE(props.hasProperty("empty"));
  EXPECT_TRUE(props.hasProperty("full"));
  props.removeProperty("empty");
  props.removeProperty("absent");
  props.save();  // nothing changed, so nothing is written
  EXPECT_EQ("empty=\nfull=1\n", dir.read("p.properties"));
  props.removeProperty("full");
  EXPECT_EQ((std::vector<std::string>{"empty"}), props.getAllProp());
  EXPECT_TRUE(props.eraseProperty("empty"));
  EXPECT_FALSE(props.eraseProperty("empty"));
  EXPECT_TRUE(props.getAllProp().empty());
}

TEST_F(PropertiesTest, SaveOfUnchangedSetDoesNotTouchTheFile) {
  Properties props = read("a=1\n");
  chmod(file().c_str(), 0444);
  struct stat before {};
  stat(file().c_str(), &before);
  props.save();
  struct stat after {};
  stat(file().c_str(), &after);
  // A file replaced by renaming another over it would have a new inode number; a write in place
  // would show in the modification time.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

TEST_F(PropertiesTest, AwkwardKeysAndValuesSurviveARoundTrip) {
  const Pair pairs[] = {
      {"k=eq", "v=eq"},     {"k:colon", ":v"},          {"#hash", "#v"},       {"!bang", "!v"},
      {" lead", " lead"},   {"in side", "in side"},     {"back\\slash", "a\\b"}, {"tab\tkey", "t\tv"},
      {"nl\nkey", "a\nb"},  {"\xC3\xA9t\xC3\xA9", "\xE4\xB8\xAD"}, {"emoji", "\xF0\x9F\x98\x80"},
      {"u", "\\u0041"},     {"", "empty key"},          {"blank", ""},
  };
  Properties props = read("");
  for (const Pair& p : pairs) props.setProperty(p.key, p.value);
  props.save();
  const std::string written = dir.read("p.properties");
  // The saved file holds printable ASCII and line feeds, nothing else. Tabs, inner line feeds and
  // characters beyond ASCII therefore have to be written as escapes.
  for (const char c : written) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
  const Properties back(file().c_str());
  // The count catches a key that was lost, or one that was split in two.
  EXPECT_EQ(std::size(pairs), back.getAllProp().size());
  for (const Pair& p : pairs) EXPECT_EQ(p.value, back.getProperty(p.key)) << p.key;
}

// A refused save leaves both sides as they were: the old file on disk and the bad value in memory.
// The text with a NUL needs its explicit length of 3, as the literal alone would end after "a".
TEST_F(PropertiesTest, InvalidUtf8IsRefusedAndTheFileKept) {
  // Beyond U+10FFFF no escape pair can carry the code: it would read back as "".
  const std::string unwritable[] = {"\xFF\xFE", std::string("a\0b", 3), "\xF4\x90\x80\x80", "x\xFB\xBF\xBF\xBF\xBF"};
  for (const std::string& text : unwritable) {
    Properties props = read("a=1\n");
    props.setProperty("bad", text);
    EXPECT_THROW(props.save(), std::invalid_argument);
    EXPECT_EQ("a=1\n", dir.read("p.properties"));
    EXPECT_EQ(text, props.getProperty("bad"));
  }
}

// Loading turns stray bytes into valid UTF-8, so whatever was loaded can also be saved, unlike the
// raw bytes set directly in the test above.
TEST_F(PropertiesTest, EveryLoadedTextSavesAndReadsBackEqual) {
  const std::string lines[] = {
      "raw=M\xFCnchen \xE4\xB8\xAD",     "big=\xF4\x90\x80\x80",        "long=\xFC\x84\x80\x80\x80\x80",
      "pair=\\uD83D\\uDE00",          "k\xF4\x90\x80\x80y=v",         "mixed=a\xF0\x9F\x98\x80\xF7\xBF\xBF\xBF" "b",
  };
  for (const std::string& line : lines) {
    Properties loaded = read(line + "\n");
    const std::string key = loaded.getAllProp().at(0);
    const std::string value = loaded.getProperty(key);
    // Without a change save() would write nothing, and the comparison would just read the original
    // line again.
    loaded.setProperty("zz", "force a write");
    ASSERT_NO_THROW(loaded.save()) << line;
    const Properties back(file().c_str());
    EXPECT_EQ(value, back.getProperty(key)) << line;
  }
}

// Saving through a link must update its target, not put a regular file in the link's place.
TEST_F(PropertiesTest, SaveKeepsModeAndSymbolicLinkAndLeavesNoTemporary) {
  dir.write("real.properties", "a=1\n");
  chmod(dir.file("real.properties").c_str(), 0640);
  ASSERT_EQ(0, symlink(dir.file("real.properties").c_str(), file().c_str()));
  Properties props(file().c_str());
  props.setProperty("b", "2");
  props.save();
  struct stat link {};
  // lstat() looks at the link itself; the stat() below follows it to the target.
  lstat(file().c_str(), &link);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  struct stat real {};
  stat(dir.file("real.properties").c_str(), &real);
  EXPECT_EQ(0640u, real.st_mode & 07777);
  EXPECT_EQ("a = 1\nb = 2\n", dir.read("real.properties"));
  // The two entries are the link and its target; a leftover temporary file would make three.
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(2, entries);
}

// The set must still count as modified after a failed save. The second save() follows without a
// new change, and it writes only if that state was kept.
TEST_F(PropertiesTest, FailedSaveThrowsAndStaysModified) {
  const std::string sub = dir.file("sub");
  ASSERT_EQ(0, mkdir(sub.c_str(), 0777));
  dir.write("sub/p.properties", "a=1\n");
  Properties props((sub + "/p.properties").c_str());
  props.setProperty("b", "2");
  ASSERT_EQ(0, unlink((sub + "/p.properties").c_str()));
  ASSERT_EQ(0, rmdir(sub.c_str()));
  EXPECT_THROW(props.save(), std::invalid_argument);
  ASSERT_EQ(0, mkdir(sub.c_str(), 0777));
  props.save();
  EXPECT_EQ("a = 1\nb = 2\n", dir.read("sub/p.properties"));
}

}  // namespace
