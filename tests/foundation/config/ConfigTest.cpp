/*
 * Tests Config, which reads one of two properties files under a root data directory, combines it
 * with built-in defaults and writes it back. Changes stay in memory until store, and store needs
 * the exclusive hold taken by load with its second argument true. That hold is a lock on a
 * separate ".lck" file, observed here through a LockPeer. It ends with store(true), unlock or the
 * destructor. RootDataDir supplies the files of a test, and failureOf turns a thrown exception
 * into the message to compare.
 */
#include "cmn/Config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "common/VeskFailure.h"
#include "LockPeer.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "common/ChildProcess.h"
#include "common/FreshProcess.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"

namespace {

using veskl::Config;
using veskl::VeskException;
using veskl::VeskMessage;

using vesktest::failureOf;

// The defaults without provider keys, exactly as store writes them: "key = value", sorted by key.
// The store test embeds this block between two keys of its own, so the order matters.
const std::string CONNECT_DEFAULTS =
    "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED = NO\n"
    "DIRECT_LAN_CONNECT_ALLOWED = YES\n"
    "DIRECT_LAN_CONNECT_ENABLED = YES\n"
    "DIRECT_LAN_CONNECT_PRIORITY = 10\n"
    "HTTP_PROXY_CONNECT_ALLOWED = YES\n"
    "MAX_CONNECTIVITY_CFG_LIST_SIZE = 10\n"
    "PATH_ACTIVE_INTERVAL = 15\n"
    "PATH_ESTABLISHMENT_RETRIES = 3\n"
    "PATH_ESTABLISHMENT_TIMEOUT = 60\n"
    "PATH_FAILED_DURATION = 5\n"
    "REQUIRE_SECURE_CONNECTION = NO\n"
    "ROUTE_ENTRY_TIMEOUT = 2880\n"
    "SUPT_TRANSPORT_HTTP = YES\n"
    "SUPT_TRANSPORT_HTTPS = YES\n";

TEST(ConfigKeysTest, LookupFileNameBldSpNameAndVersion) {
  // An empty file name means the key belongs to neither file. A numeric ending is accepted for
  // some keys only: CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_3 is found, DIRECT_LAN_CONNECT_PRIORITY_2 is
  // not. Provider keys are looked up without their "_Dravik." prefix.
  struct Case {
    std::string key;
    std::string file;
  };
  const Case cases[] = {
      {"SP_UPDATE_INTERVAL", Config::CONNECT},
      {"Edge_", Config::BASE},
      {"Edge_12", Config::BASE},
      {"UPLOAD_MAX_RETRIES", Config::BASE},
      {"PROFILE_PRODUCT_UPDATED", Config::BASE},
      {"SP_SCOPED_HTTP_PROXY_PASSWORD_HANDLE_", Config::CONNECT},
      {"CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_3", Config::CONNECT},
      {"CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_x3", ""},
      {"_Dravik.SP_UPDATE_INTERVAL", ""},
      {"DIRECT_LAN_CONNECT_PRIORITY_2", ""},
      {"", ""},
      {"NOSUCHKEY", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.file, Config::lookupFileName(c.key)) << c.key;
  Config config;
  EXPECT_EQ("_Dravik.", config.bldSpName("Dravik"));
  // An empty provider name is not refused here; it yields a bare prefix.
  EXPECT_EQ("_.", config.bldSpName(""));
  EXPECT_EQ(1.0501, Config::getVersion());
  EXPECT_EQ("Edge_", Config::EDGE_STR);
  EXPECT_EQ("CONNECTIVITY_CONFIG_DIR", Config::CONNECTIVITY_CONFIG_DIR);
}

TEST(ConfigKeysTest, DefaultPropsOverwriteMemoryAndOtherNamesCopy) {
  vesktest::RootDataDir root("", "PATH_ESTABLISHMENT_TIMEOUT=90\nOWN=1\n");
  Config config;
  config.load(Config::CONNECT, false);
  // The defaults win over loaded values here, so 90 from the file becomes 60, while keys without a
  // default, such as OWN, are kept.
  const veskl::Properties defaults = config.defaultProps(Config::CONNECT);
  EXPECT_EQ("60", defaults.getProperty("PATH_ESTABLISHMENT_TIMEOUT"));
  EXPECT_EQ("1", defaults.getProperty("OWN"));
  EXPECT_EQ("PEM", defaults.getProperty("_Dravik.SP_SSL_TRUSTLIST_TYPE"));
  // A name that is neither file gives the loaded values as they are. The 90 also shows that the
  // earlier call changed its result and not the Config.
  const veskl::Properties copy = config.defaultProps("other");
  EXPECT_EQ("90", copy.getProperty("PATH_ESTABLISHMENT_TIMEOUT"));
  EXPECT_EQ(config.defaultProps(Config::BASE).getProperty("PR_GET_MAX_TRIED"), "4");
}

TEST(ConfigTest, DefaultsFileValuesAndProviderKeysCombine) {
  vesktest::RootDataDir root("", "DIRECT_LAN_CONNECT_PRIORITY=20\n_Other.SP_UPDATE_INTERVAL = 7\n"
                                 "SPACED =   x y \nBLANKS=\\ \\ \n");
  // In an ordinary load the file wins over the defaults, the reverse of defaultProps.
  Config config(Config::CONNECT);
  EXPECT_EQ("20", config.getProperty("DIRECT_LAN_CONNECT_PRIORITY"));
  EXPECT_EQ("60", config.getProperty("PATH_ESTABLISHMENT_TIMEOUT"));
  EXPECT_EQ("30", config.getProperty(Config::SP_DRAVIK, "SP_UPDATE_INTERVAL"));
  EXPECT_EQ("7", config.getProperty("Other", "SP_UPDATE_INTERVAL"));
  // A missing key is no failure but an empty string. The default interval exists for Dravik, not
  // for other providers.
  EXPECT_EQ("", config.getProperty("Third", "SP_UPDATE_INTERVAL"));
  EXPECT_EQ("x y", config.getProperty("SPACED"));
  // The escaped blanks survive parsing, but the value is trimmed afterwards and ends up empty.
  EXPECT_EQ("", config.getProperty("BLANKS"));
  // The caller's default replaces an empty value too, not just an absent key. An empty provider
  // name asks for the plain key.
  EXPECT_EQ("dflt", config.getProperty("", "BLANKS", "dflt"));
  EXPECT_EQ("7", config.getProperty("Other", "SP_UPDATE_INTERVAL", "dflt"));

  Config base(Config::BASE);
  EXPECT_EQ(root.connectivityDir(), base.getProperty(Config::CONNECTIVITY_CONFIG_DIR));
  EXPECT_EQ("4", base.getProperty(Config::PR_GET_MAX_TRIED));
}

TEST(ConfigTest, LookupWritesInfoLine) {
  vesktest::RootDataDir root;
  Config config(Config::CONNECT);
  // Capturing starts after the load, so the single expected line belongs to the look-up.
  vesktest::LogCapture log(4);
  config.getProperty(Config::SP_DRAVIK, Config::SP_UPDATE_INTERVAL);
  EXPECT_EQ((std::vector<std::string>{"vesk:[INFO] msg:File: " + root.file(Config::CONNECT) +
                                      ". Property: _Dravik.SP_UPDATE_INTERVAL. Value:30"}),
            log.texts());
}

TEST(ConfigTest, FailuresCarryTheirIdTextAndTraceLine) {
  vesktest::RootDataDir root;
  const std::string cannotStore = VeskMessage::getString("cannotStore");
  const std::string notConn = VeskMessage::getString("configNotConn");
  const std::vector<std::string> two{"a", "b"};
  // Each call builds its own Config, so that no hold or loaded state leaks from one case into the
  // next.
  struct Case {
    std::string name;
    std::function<void()> call;
    int id;
    std::string text;
    // True where the failure must leave one SEVERE line. Calls made before any load fail without
    // one.
    bool line;
  };
  const Case cases[] = {
      {"look-up before load", [] { Config().getProperty("X"); }, VeskMessage::CmnConfigInterfaceError,
       "configNotLoaded", false},
      {"listing before load", [] { Config().listServiceProviders(); }, VeskMessage::CmnConfigInterfaceError,
       "configNotLoaded", false},
      {"store before load", [] { Config().store(true); }, VeskMessage::CmnConfigInterfaceError, "configNotLoaded",
       false},
      {"empty file name", [] { Config().load("", false); }, VeskMessage::GenParameterError, "inputFile (\"\")", true},
      {"other file name", [] { Config().load("other.properties", false); }, VeskMessage::CmnConfigInterfaceError, "",
       true},
      {"provider on base", [] { Config(Config::BASE).getProperty(Config::SP_DRAVIK, "K"); },
       VeskMessage::CmnConfigInterfaceError, notConn, true},
      {"listing on base", [] { Config(Config::BASE).listServiceProviders(); }, VeskMessage::CmnConfigInterfaceError,
       notConn, true},
      {"empty key get", [] { Config(Config::BASE).getProperty(""); }, VeskMessage::GenParameterError,
       "property (\"\")", true},
      {"empty key set", [] { Config(Config::BASE).setProperty("", "v"); }, VeskMessage::GenParameterError,
       "property (\"\")", true},
      {"empty key remove", [] { Config(Config::BASE).removeProperty(""); }, VeskMessage::GenParameterError,
       "property (\"\")", true},
      {"empty provider remove", [] { Config(Config::CONNECT).removeServiceProvider(""); },
       VeskMessage::GenParameterError, "sp (\"\")", true},
      {"empty provider exists", [] { Config(Config::CONNECT).serviceProviderExists(""); },
       VeskMessage::GenParameterError, "sp (\"\")", true},
      {"store without hold", [] { Config(Config::CONNECT).store(true); }, VeskMessage::CmnConfigInterfaceError,
       cannotStore + " " + root.file(Config::CONNECT), true},
      {"load other file while holding",
       [] {
         Config config;
         config.load(Config::CONNECT, true);
         // Refused because one Config holds one file at a time: switching would leave the lock on
         // the first file without its contents. The text names the held file first, then the
         // requested one.
         config.load(Config::BASE, false);
       },
       VeskMessage::CmnConfigInterfaceError,
       "Unlock the configuration file before loading file  veskConnect.properties: veskBase.properties", true},
      {"null keys", [&] { Config(Config::BASE).setProperties(nullptr, &two, 2); }, VeskMessage::GenParameterError,
       "property (NULL)", true},
      {"null values", [&] { Config(Config::BASE).setProperties(&two, nullptr, 2); }, VeskMessage::GenParameterError,
       "value (NULL)", true},
      {"zero count", [&] { Config(Config::BASE).setProperties(&two, &two, 0); }, VeskMessage::GenParameterError,
       "numProps (0)", true},
      {"negative count", [&] { Config(Config::BASE).setProperties(&two, &two, -1); },
       VeskMessage::GenParameterError, "numProps larger than prop size", true},
      {"count above providers", [&] { Config(Config::CONNECT).setProperties(&two, &two, &two, 3); },
       VeskMessage::GenParameterError, "numProps larger than sp size", true},
      {"count above values",
       [&] {
         // A count of 2 fits the keys but not this single value; the count is checked against each
         // vector before anything is read from them.
         const std::vector<std::string> one{"x"};
         Config(Config::BASE).setProperties(&two, &one, 2);
       },
       VeskMessage::GenParameterError, "numProps larger than value size", true},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the count of SEVERE lines from adding up.
    vesktest::LogCapture log(1);
    const VeskMessage message = failureOf(c.call);
    EXPECT_EQ(c.id, message.getIdAsInt()) << c.name;
    EXPECT_EQ(c.text, message.getText()) << c.name;
    EXPECT_EQ(c.line ? 1u : 0u, log.textsStartingWith("vesk:[SEVERE]").size()) << c.name;
  }
  // The file started empty, so none of the refused calls, stores included, has written the
  // defaults into it.
  EXPECT_EQ("", root.readConnect());
}

TEST(ConfigTest, MissingFileFailsWithItsPathAndNoLine) {
  vesktest::RootDataDir root;
  root.remove(Config::BASE);
  vesktest::LogCapture log(1);
  const VeskMessage message = failureOf([] { Config config(Config::BASE); });
  EXPECT_EQ(VeskMessage::CmnConfigInterfaceError, message.getIdAsInt());
  EXPECT_EQ(root.file(Config::BASE), message.getText());
  // A missing file is reported by the exception alone, whose text is the full path.
  EXPECT_TRUE(log.texts().empty());
}

TEST(ConfigTest, LoadWithoutRootDataDirectoryFails) {
  // The root data directory is set through a static method and lasts for the process, so this
  // holds only where no earlier test has set it.
  VESK_NEEDS_FRESH_PROCESS();
  const VeskMessage message = failureOf([] { Config config(Config::CONNECT); });
  EXPECT_EQ(VeskMessage::CmnNoRootDataDirectory, message.getIdAsInt());
  EXPECT_EQ("", message.getText());
}

TEST(ConfigTest, StoreWritesSortedKeysWithDefaultsAndFreesTheLock) {
  vesktest::RootDataDir root("", "ZZ=last\nAA=first\n");
  // The lock lives on the ".lck" file beside the data file, so the peer has to be given that name.
  vesktest::LockPeer peer(root.file(Config::CONNECT) + ".lck");
  Config config;
  // The second argument asks for the exclusive hold, the third for waiting when another process
  // has it.
  config.load(Config::CONNECT, true, true);
  EXPECT_FALSE(peer.couldShare());
  config.setProperty(Config::SP_DRAVIK, Config::SP_UPDATE_INIT, "1000");
  config.store(true);
  // Defaults are stored along with the file's own keys. Sorting is by byte value, and "_" comes
  // after the capital letters, so the provider keys follow ZZ.
  EXPECT_EQ("AA = first\n" + CONNECT_DEFAULTS +
                "ZZ = last\n"
                "_Dravik.SP_SCOPED_HTTP_PROXY_ENABLED = NO\n"
                "_Dravik.SP_SSL_TRUSTLIST_TYPE = PEM\n"
                "_Dravik.SP_UPDATE_INIT = 1000\n"
                "_Dravik.SP_UPDATE_INTERVAL = 30\n",
            root.readConnect());
  EXPECT_TRUE(peer.couldExclude());
  // The peer now keeps the lock, so the plain load on the next line has to fail as locked instead
  // of waiting.
  EXPECT_TRUE(peer.exclusive());
  EXPECT_EQ(VeskMessage::CmnConfigFileLocked, failureOf([] { Config config(Config::CONNECT); }).getIdAsInt());
}

TEST(ConfigTest, ProvidersAreListedAndRemovedWithAllTheirKeys) {
  vesktest::RootDataDir root("", "_B.X=1\n_A.Y=2\n_B.Z=3\nPLAIN=4\n_AB.Y=5\n_A.EMPTY=\n_NODOT=6\n");
  Config config;
  config.load(Config::CONNECT, true);
  // Each provider appears once, in sorted order. Dravik comes from the defaults, and a key such as
  // _NODOT counts as a provider although it has no dot.
  EXPECT_EQ((std::vector<std::string>{"A", "AB", "B", "Dravik", "NODOT"}), config.listServiceProviders());
  config.removeServiceProvider("A");
  EXPECT_EQ((std::vector<std::string>{"AB", "B", "Dravik", "NODOT"}), config.listServiceProviders());
  EXPECT_TRUE(config.serviceProviderExists("B"));
  EXPECT_FALSE(config.serviceProviderExists("b"));
  config.store(true);
  const std::string stored = root.readConnect();
  // Removal has to match up to the dot: "_A." goes, while "_AB.Y" merely starts with the same
  // letter and stays.
  EXPECT_EQ(std::string::npos, stored.find("_A."));
  EXPECT_NE(std::string::npos, stored.find("_AB.Y = 5"));
}

TEST(ConfigTest, ProviderNamesAreFoundWhateverBytesTheyHold) {
  // "-" and "+" sort before ".", so "_A-B.X" comes before "_A.Y" among the keys.
  vesktest::RootDataDir root("", "_A-B.X=1\n_A.Y=2\n_A+.Z=3\n_A=4\n_.E=5\n_C.D.E=6\n");
  Config config;
  config.load(Config::CONNECT, true);
  // The name ends at the first dot, so "_C.D.E" belongs to C and "_.E" to the provider with the
  // empty name. The result is sorted by name, not by the order of the keys.
  EXPECT_EQ((std::vector<std::string>{"", "A", "A+", "A-B", "C", "Dravik"}), config.listServiceProviders());
  for (const char* present : {"A", "A-B", "A+", "C", "Dravik"}) EXPECT_TRUE(config.serviceProviderExists(present));
  // "A.Y" and "C.D" reach past the first dot, and "A-" is just the beginning of A-B; none of them
  // is a provider.
  for (const char* absent : {"A.Y", "C.D", "A-", "B", "a"}) EXPECT_FALSE(config.serviceProviderExists(absent));
  config.removeServiceProvider("A");
  EXPECT_EQ((std::vector<std::string>{"", "A", "A+", "A-B", "C", "Dravik"}), config.listServiceProviders());
  EXPECT_TRUE(config.serviceProviderExists("A"));  // "_A" has no "." and stays
  config.removeServiceProvider("A-B");
  EXPECT_FALSE(config.serviceProviderExists("A-B"));
  config.unlock();
}

TEST(ConfigTest, SetAndRemoveChangeMemoryUntilStore) {
  vesktest::RootDataDir root("", "KEEP=1\nGONE=2\n");
  Config config;
  config.load(Config::CONNECT, true);
  const std::vector<std::string> sps{"P", ""};
  const std::vector<std::string> keys{"K", "L"};
  const std::vector<std::string> values{"v1", "v2"};
  // The three vectors are read in step: the first entries give provider P, key K and value v1,
  // stored as "_P.K".
  config.setProperties(&sps, &keys, &values, 2);
  // The count may be smaller than the vectors. This form has no provider, so K is set as a plain
  // key beside "_P.K".
  config.setProperties(&keys, &values, 1);
  config.removeProperty("GONE");
  EXPECT_EQ("v1", config.getProperty("P", "K"));
  EXPECT_EQ("v1", config.getProperty("K"));
  EXPECT_EQ("", config.getProperty("GONE"));
  // The file is still untouched, though the same Config already answers with the new values.
  EXPECT_EQ("KEEP=1\nGONE=2\n", root.readConnect());
  // With false the hold is kept after writing; the second store below relies on it, since a store
  // without a hold is refused.
  config.store(false);
  EXPECT_NE(std::string::npos, root.readConnect().find("_P.K = v1\n"));
  config.setProperty("L", "again");
  config.store(true);
  EXPECT_NE(std::string::npos, root.readConnect().find("L = again\n"));
}

TEST(ConfigTest, HoldIsReleasedByDestructorAndNotCarriedByCopies) {
  vesktest::RootDataDir root;
  vesktest::LockPeer peer(root.file(Config::CONNECT) + ".lck");
  try {
    Config config;
    config.load(Config::CONNECT, true, true);
    // Leaves the block with the hold still taken, so unwinding through the destructor is what has
    // to free it.
    throw std::runtime_error("caller fails between load and store");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(peer.couldExclude());

  Config original;
  original.load(Config::CONNECT, true);
  Config copy = original;
  // The copy has the loaded values but not the hold, so it may not write.
  EXPECT_EQ(VeskMessage::CmnConfigInterfaceError, failureOf([&] { copy.store(true); }).getIdAsInt());
  { const Config other = original; }
  // The copy made in the block above has been destroyed, which must not have released the
  // original's hold.
  EXPECT_FALSE(peer.couldShare());
  // Moving, unlike copying, hands the hold over, so the new object can store and release it.
  Config moved = std::move(original);
  moved.store(true);
  EXPECT_TRUE(peer.couldExclude());
}

TEST(ConfigTest, SharedReloadReusesTheExclusiveHold) {
  vesktest::RootDataDir root("", "A=1\n");
  vesktest::LockPeer peer(root.file(Config::CONNECT) + ".lck");
  Config config;
  config.load(Config::CONNECT, true);
  root.writeConnect("A=2\n");
  // Asks for a shared load while the exclusive hold exists. The file is read again, giving 2
  // instead of 1, but the hold is not lowered; otherwise the peer could share and the store below
  // would be refused.
  config.load(Config::CONNECT, false);
  EXPECT_EQ("2", config.getProperty("A"));
  EXPECT_FALSE(peer.couldShare());
  config.store(true);
  EXPECT_TRUE(peer.couldExclude());
}

TEST(ConfigTest, FailedReleaseFailsAndAReloadLocksAgain) {
  vesktest::RootDataDir root;
  const std::string lockFile = root.file(Config::CONNECT) + ".lck";
  vesktest::LockPeer peer(lockFile);
  Config config;
  config.load(Config::CONNECT, true);
  // Closes the lock file's descriptor behind the Config's back, so that the release has something
  // to fail on.
  vesktest::closeDescriptorsOf(lockFile);
  {
    vesktest::LogCapture log(1);
    const VeskMessage m = failureOf([&] { config.unlock(); });
    EXPECT_EQ(VeskMessage::GenInternalError, m.getIdAsInt());
    EXPECT_EQ("unlock fail", m.getText());
    EXPECT_EQ(1u, log.textsStartingWith("vesk:[SEVERE]").size());
  }
  // After the failed release the Config must not believe it still holds the lock: this load has to
  // take a real one, which the peer then notices.
  config.load(Config::CONNECT, true);
  EXPECT_FALSE(peer.couldShare());
  config.store(true);
  EXPECT_TRUE(peer.couldExclude());
}

TEST(ConfigTest, ReadErrorFailsAsInternalErrorAndGivesTheHoldUp) {
  vesktest::RootDataDir root;
  root.remove(Config::CONNECT);
  // A directory in place of the file can be opened but not read, which gives a read error instead
  // of a missing file.
  ASSERT_EQ(0, mkdir(root.file(Config::CONNECT).c_str(), 0755));
  vesktest::LockPeer peer(root.file(Config::CONNECT) + ".lck");
  vesktest::LogCapture log(1);
  // The lock is taken before the read fails, so the failing load is responsible for giving it up
  // again.
  const VeskMessage m = failureOf([] { Config().load(Config::CONNECT, true); });
  EXPECT_EQ(VeskMessage::GenInternalError, m.getIdAsInt());
  EXPECT_EQ("Unexpected exception", m.getText());
  EXPECT_EQ(1u, log.textsStartingWith("vesk:[SEVERE]").size());
  EXPECT_TRUE(peer.couldExclude());
}

TEST(ConfigTest, UnlockWithoutHoldReturns) {
  vesktest::RootDataDir root;
  Config config(Config::CONNECT);
  // Without a hold, unlock is a quiet no-op, so cleanup code may call it unconditionally.
  EXPECT_NO_THROW(config.unlock());
  EXPECT_NO_THROW(config.unlock(false));
  config.load(Config::CONNECT, true);
  config.unlock();
  // Unlocking gives up the right to store, even though the values are still loaded.
  EXPECT_EQ(VeskMessage::CmnConfigInterfaceError, failureOf([&] { config.store(true); }).getIdAsInt());
}

TEST(ConfigTest, OtherThreadFailsAtOnceAndOtherProcessWaitsForStore) {
  vesktest::RootDataDir root("", "A=before\n");
  Config holder;
  holder.load(Config::CONNECT, true, true);

  // Within one process a second user is refused at once, even when it asks to wait. Two seconds is
  // a generous bound that still tells a refusal from real waiting.
  for (const bool wait : {false, true}) {
    const auto start = std::chrono::steady_clock::now();
    const VeskMessage refused = std::async(std::launch::async, [wait] {
                                  return failureOf([wait] { Config().load(Config::CONNECT, false, wait); });
                                }).get();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(VeskMessage::CmnConfigFileLocked, refused.getIdAsInt());
    // The 0 at the end reflects the request, which was for a shared lock; it does not describe the
    // lock already held.
    EXPECT_EQ(root.file(Config::CONNECT) + " Requesting exclusive lock: 0", refused.getText());
  }

  // The child names the directory by another text, so that it gets a lock object of its own
  // instead of the copy of ours that fork gave it.
  const std::string childRoot = root.path() + "/.";
  // Runs on its own thread because the call lasts until the child is done, and this thread has to
  // store in the meantime.
  auto child = std::async(std::launch::async, [&] {
    return vesktest::runInChild([&] {
      Config::setRootDataDirectory(childRoot);
      Config config;
      config.load(Config::CONNECT, true, true);
      // The child can see "after" only if it got the lock after the store and read the file then;
      // its exit code 0 reports that.
      return config.getProperty("A") == "after" ? 0 : 1;
    });
  });
  // Still running after half a second means that the child is waiting for the lock and was not
  // refused.
  EXPECT_EQ(std::future_status::timeout, child.wait_for(std::chrono::milliseconds(500)));
  holder.setProperty("A", "after");
  holder.store(true);
  // Checked before get, which would otherwise block without limit if the child never got the lock.
  ASSERT_EQ(std::future_status::ready, child.wait_for(std::chrono::seconds(20)));
  EXPECT_EQ(0, child.get());
}

TEST(ConfigTest, UnprivilegedReaderAndWriterFailCleanly) {
  vesktest::RootDataDir root("", "A=1\n");
  // Others may enter the directory but not create files in it, so each of the two failures below
  // comes from the permission under test.
  ASSERT_EQ(0, chmod(root.path().c_str(), 0755));
  ASSERT_EQ(0, chmod(root.file(Config::CONNECT).c_str(), 0600));
  const int unreadable = vesktest::runUnprivileged([&] {
    const VeskMessage m = failureOf([] { Config config(Config::CONNECT); });
    // The checks run in another process, so the outcome comes back as its exit code, 0 for the
    // expected failure.
    return m.getIdAsInt() == VeskMessage::CmnConfigInterfaceError && m.getText() == root.file(Config::CONNECT) ? 0
                                                                                                                : 1;
  });
  EXPECT_EQ(0, unreadable);

  // Readable and lockable, but the directory does not let the writer put a new file in place.
  ASSERT_EQ(0, chmod(root.file(Config::CONNECT).c_str(), 0666));
  // The lock file is made beforehand and opened to everyone, since the unprivileged process could
  // not create it in this directory and would fail at load instead of at store.
  root.write(Config::CONNECT + ".lck", "");
  ASSERT_EQ(0, chmod(root.file(Config::CONNECT + ".lck").c_str(), 0666));
  const int unwritable = vesktest::runUnprivileged([] {
    Config config;
    config.load(Config::CONNECT, true, true);
    config.setProperty("A", "2");
    // Load and change succeed; the store fails when it has to create the new file in the
    // directory.
    const VeskMessage m = failureOf([&] { config.store(true); });
    return m.getIdAsInt() == VeskMessage::GenInternalError && m.getText() == "Unexpected exception" ? 0 : 1;
  });
  EXPECT_EQ(0, unwritable);
  // The old contents survive a failed store, because the file is replaced as a whole and not
  // rewritten in place.
  EXPECT_EQ("A=1\n", root.readConnect());
}

}  // namespace
