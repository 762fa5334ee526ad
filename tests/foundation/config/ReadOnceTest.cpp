// A thread's ReadOnce: its shared loads read each property file once, a store of the thread is
// read again, and other threads and later loads read the file as usual.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "cmn/Config.h"
#include "cmn/VeskException.h"
#include "common/RootDataDir.h"

namespace {

using veskl::Config;

std::string valueOf(const std::string& key) { return Config(Config::CONNECT).getProperty(key); }

TEST(ReadOnce, SharedLoadsOfTheThreadReadEachFileOnce) {
  vesktest::RootDataDir root("B = base one\n", "A = one\n");
  {
    const Config::ReadOnce once;
    EXPECT_EQ("one", valueOf("A"));
    root.writeConnect("A = two\n");
    EXPECT_EQ("one", valueOf("A")) << "the file is not read again";
    EXPECT_EQ("base one", Config(Config::BASE).getProperty("B")) << "each file on its first load";
    std::string elsewhere;
    std::thread([&] { elsewhere = valueOf("A"); }).join();
    EXPECT_EQ("two", elsewhere) << "another thread reads the file";
    {
      const Config::ReadOnce nested;
      EXPECT_EQ("one", valueOf("A"));
    }
    EXPECT_EQ("one", valueOf("A")) << "a nested one changes nothing";
    Config store;
    store.load(Config::CONNECT, true);
    EXPECT_EQ("two", store.getProperty("A")) << "an exclusive load reads the file";
    store.setProperty("A", "three");
    store.store(true);
    EXPECT_EQ("three", valueOf("A")) << "a store of the thread is read again";
    Config reused(Config::CONNECT);
    reused.load(Config::CONNECT, false);
    EXPECT_EQ("three", reused.getProperty("A"));
    EXPECT_EQ("NO", reused.getProperty(Config::CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED)) << "defaults as a load gives";
  }
  root.writeConnect("A = four\n");
  EXPECT_EQ("four", valueOf("A")) << "without one every load reads the file";
}

TEST(ReadOnce, AFileMissingAtTheFirstLoadFailsAsWithoutIt) {
  vesktest::RootDataDir root;
  const Config::ReadOnce once;
  root.remove(Config::CONNECT);
  EXPECT_THROW(Config{Config::CONNECT}, veskl::VeskException);
  root.writeConnect("A = back\n");
  EXPECT_EQ("back", valueOf("A"));
}

}  // namespace
