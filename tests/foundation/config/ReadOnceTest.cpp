// A thread's ReadOnce: its shared loads read each version of a property file once; a file
// changed on disk, or stored by the thread, is read again; without one every load reads it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "cmn/Config.h"
#include "cmn/VeskException.h"
#include "common/RootDataDir.h"

namespace {

using veskl::Config;

std::string valueOf(const std::string& key) { return Config(Config::CONNECT).getProperty(key); }

// Rewrites the connectivity file in place with text of the same size, then puts its time back,
// so that only reading the file again could show the new text.
void rewriteUnseen(const vesktest::RootDataDir& root, const std::string& text) {
  const std::string path = root.file(Config::CONNECT);
  struct stat before {};
  ASSERT_EQ(0, stat(path.c_str(), &before));
  root.writeConnect(text);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
}

TEST(ReadOnce, SharedLoadsOfTheThreadReadEachVersionOnce) {
  vesktest::RootDataDir root("B = base one\n", "A = one\n");
  {
    const Config::ReadOnce once;
    EXPECT_EQ("one", valueOf("A"));
    rewriteUnseen(root, "A = two\n");
    EXPECT_EQ("one", valueOf("A")) << "the same version is not read again";
    EXPECT_EQ("base one", Config(Config::BASE).getProperty("B")) << "each file on its first load";
    {
      const Config::ReadOnce nested;
      EXPECT_EQ("one", valueOf("A")) << "a nested one changes nothing";
    }
    EXPECT_EQ("one", valueOf("A"));
    Config store;
    store.load(Config::CONNECT, true);
    EXPECT_EQ("two", store.getProperty("A")) << "an exclusive load reads the file";
    store.setProperty("A", "three");
    store.store(true);
    EXPECT_EQ("three", valueOf("A")) << "a store of the thread is read again";
    root.writeConnect("A = four, longer\n");
    Config reused(Config::CONNECT);
    reused.load(Config::CONNECT, false);
    EXPECT_EQ("four, longer", reused.getProperty("A")) << "a new version is read";
    EXPECT_EQ("NO", reused.getProperty(Config::CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED)) << "defaults as a load gives";
  }
  rewriteUnseen(root, "A = five, longer\n");
  EXPECT_EQ("five, longer", valueOf("A")) << "without one every load reads the file";
}

TEST(ReadOnce, AFileMissingAtTheFirstLoadFailsAsWithoutIt) {
  vesktest::RootDataDir root;
  const Config::ReadOnce once;
  root.remove(Config::CONNECT);
  EXPECT_THROW(Config{Config::CONNECT}, veskl::VeskException);
  root.writeConnect("A = back\n");
  EXPECT_EQ("back", valueOf("A"));
  root.remove(Config::CONNECT);
  EXPECT_THROW(Config{Config::CONNECT}, veskl::VeskException) << "a file gone since is missing";
}

TEST(ReadOnce, ALoadServedAgainIsAsAReadOfTheFile) {
  vesktest::RootDataDir root("B = base one\n", "A = one\n");
  const Config::ReadOnce once;
  Config changed(Config::CONNECT);
  changed.setProperty("A", "changed in memory");
  EXPECT_EQ("one", valueOf("A")) << "what an object changes stays in it";
  Config both(Config::BASE);
  both.setProperty("A", "set before");
  both.load(Config::CONNECT, false);
  EXPECT_EQ("base one", both.getProperty("B")) << "a load keeps the keys in memory";
  EXPECT_EQ("one", both.getProperty("A")) << "and the file's keys take the file's values";
  EXPECT_EQ("NO", both.getProperty(Config::CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED));
}

}  // namespace
