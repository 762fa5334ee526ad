/*
 * Drives LocationDefinition through the life of its local copy: made from the provider file, read,
 * replaced, and left alone when a lock, a disk or a rename fails. The fixture puts the properties,
 * a provider file and a platform extension in place, and a test then changes one part of that
 * setting to reach its case. Passing true as the second constructor argument makes a missing copy
 * during construction, while a path just names the file to parse later, so tests that need a
 * definition without side effects pass "/any". Results are judged by the files left in the
 * connectivity directory and by the captured log lines.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <thread>

#include "cmn/Guard.h"
#include "cmn/VeskException.h"
#include "common/FakeExtension.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/NamespaceRunner.h"
#include "common/RootDataDir.h"
#include "common/VeskFailure.h"
#include "conn/LocationDefinition.h"

using veskl::LocationDefinition;
using veskl::VeskException;
using veskl::VeskMessage;

namespace {

const std::string LOCAL = "serviceProviderDravikLocationDefinition.xml";

// F_OK asks for existence alone, so a directory counts as well as a regular file.
bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The INFO lines written by the location definition code itself.
std::vector<std::string> ownInfoLines(const vesktest::LogCapture& log) {
  std::vector<std::string> lines;
  // rfind with position 0 can match just at the start of the text, which makes it a prefix test.
  // Filtering on the source file keeps lines logged by the configuration or other library code out
  // of the exact comparisons.
  for (const Holmrak::Log::Record& record : log.records())
    if (record.file == "conn/LocationDefinition.cpp" && record.text.rfind("vesk:[INFO]", 0) == 0)
      lines.push_back(record.text);
  return lines;
}

// A root data directory whose connectivity file names "provider.xml" as Dravik's full file,
// the golden provider file in place, and a platform extension in ("US", "MN").
class LocationFileTest : public ::testing::Test {
 protected:
  // The extension is installed here while its locale is still the default one; the body sets the
  // locale before a test can build a definition.
  LocationFileTest() : root("", "_Dravik.SP_LOCATION_DEFINITION_FILE = provider.xml\n"), scoped(&extension) {
    extension.locale = veskl::SystemLocale("US", "MN");
    writeConn("provider.xml", vesktest::readFile(vesktest::locationData("provider.xml")));
  }

  std::string conn(const std::string& name) const { return root.connectivityDir() + "/" + name; }
  void writeConn(const std::string& name, const std::string& content) const { root.write("conn/" + name, content); }
  std::string readConn(const std::string& name) const { return root.read("conn/" + name); }

  // A replacement of the copy "current" that fails with id and leaves the copy as it was.
  void expectReplacementFails(std::string document, int id) const {
    writeConn(LOCAL, "current");
    // The explicit std::string selects the path constructor, which makes no copy itself, so the
    // write below is the one operation that can touch "current".
    LocationDefinition definition("", std::string("/any"));
    EXPECT_VESK_FAILURE(definition.writeDocumentToFile(&document), id, testing::_);
    EXPECT_EQ(readConn(LOCAL), "current");
    EXPECT_FALSE(exists(conn("serviceProviderDravikLocationDefinition.tmp")));
  }

  // The declaration order matters: scoped holds a pointer to extension, so it must be built after
  // it and destroyed before it.
  vesktest::RootDataDir root;
  vesktest::FakeExtension extension;
  vesktest::ScopedExtension scoped;
};

}  // namespace

// The expected log has no DELETING line and there is no .bak file, because nothing stood at the
// local path before. The .tmp file is gone since it was moved into place, while the lock file
// stays behind after the lock is released.
TEST_F(LocationFileTest, MissingLocalCopyIsMadeFilteredWithItsNames) {
  vesktest::LogCapture log(4);
  LocationDefinition definition("", true);
  EXPECT_EQ(definition.getLocationSubsetName(), "serviceProviderDravikLocationDefinition.");
  EXPECT_EQ(definition.getFileName(), conn(LOCAL));
  EXPECT_EQ(readConn(LOCAL), vesktest::readFile(vesktest::locationData("local-US-MN.xml")));
  EXPECT_TRUE(exists(conn("serviceProviderDravikLocationDefinition.lck.lck")));
  EXPECT_FALSE(exists(conn("serviceProviderDravikLocationDefinition.tmp")));
  EXPECT_FALSE(exists(conn("serviceProviderDravikLocationDefinition.bak")));
  EXPECT_EQ(ownInfoLines(log),
            (std::vector<std::string>{
                "vesk:[INFO] msg:COUNTRY US STATE MN",
                "vesk:[INFO] msg: DOCUMENT FILE SAVED",
                "vesk:[INFO] msg:REPLACING CURRENT FILE WITH " + conn("serviceProviderDravikLocationDefinition.tmp"),
                "vesk:[INFO] msg:Location File: " + conn(LOCAL),
            }));
}

// The entry is for DE although the system locale is US/MN, so finding it proves that an existing
// copy is neither filtered nor made again. The absent lock file shows that this path does not take
// the file lock either.
TEST_F(LocationFileTest, PresentLocalCopyIsReadAsItIs) {
  writeConn(LOCAL, vesktest::providerXml({vesktest::entryXml("DE", "", "Profile")}));
  LocationDefinition definition("Dravik", true);
  EXPECT_FALSE(exists(conn("serviceProviderDravikLocationDefinition.lck.lck")));
  EXPECT_EQ(definition.getServiceDestination(std::string("Profile")).getXCountryRegion(), "DE");
}

// A copy that appears while the creator waits for the locks is found inside them and kept.
TEST_F(LocationFileTest, CreationRaceFindsTheCopyInsideTheLock) {
  vesktest::LogCapture log(4);
  // Held in an optional so that the lock can be released in the middle of the test. The creator
  // then gets past its first look for the copy but has to stop at the lock.
  std::optional<veskl::Guard> held(std::in_place, &LocationDefinition::sLock_);
  std::thread creator([] { LocationDefinition("", true); });
  // The creator looks for the copy right after loading its second property file.
  const auto configLoads = [&] {
    // Works on the list that records() returns while the creator thread is still logging. The
    // "vesk:[EXIT]" lines from cmn/Config.cpp stand for finished loads, and the wait below ends at
    // the second one.
    const std::vector<Holmrak::Log::Record> records = log.records();
    return std::count_if(records.begin(), records.end(), [](const Holmrak::Log::Record& record) {
      return record.file == "cmn/Config.cpp" && record.text == "vesk:[EXIT]";
    });
  };
  while (configLoads() < 2) usleep(1000);
  // Leaves the creator time to finish its first look and reach the lock. If the copy appeared
  // before that look, it would be found outside the lock and the "inside lock" line would be
  // missing.
  usleep(100000);
  writeConn(LOCAL, "made elsewhere");
  // Must come before the join: the creator is waiting for this lock, so joining first would block
  // forever.
  held.reset();
  creator.join();
  EXPECT_EQ(readConn(LOCAL), "made elsewhere");
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:Location Def File already exists (inside lock)").size(), 1u);
  EXPECT_TRUE(log.textsStartingWith("vesk:[INFO] msg: DOCUMENT FILE SAVED").empty());
}

// Construction does not throw when the copy cannot be made: it logs one SEVERE line and still
// reports the local path as its file name. The failure reaches the caller at lazyParse, which
// finds no file there.
TEST_F(LocationFileTest, MissingProviderFileLeavesNoCopyAndParseFails) {
  std::remove(conn("provider.xml").c_str());
  vesktest::LogCapture log(1);
  LocationDefinition definition("", true);
  EXPECT_FALSE(exists(conn(LOCAL)));
  EXPECT_EQ(definition.getFileName(), conn(LOCAL));
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:unlock after Exception").size(), 1u);
  EXPECT_VESK_FAILURE(definition.lazyParse(false), VeskMessage::ConnServiceProviderConfigTemporaryError, "");
}

TEST_F(LocationFileTest, UnreadableProviderFileWritesNoCopy) {
  std::remove(conn("provider.xml").c_str());
  ASSERT_EQ(0, mkdir(conn("provider.xml").c_str(), 0755));  // opens, but every read fails
  vesktest::LogCapture log(1);
  LocationDefinition definition("", true);
  EXPECT_FALSE(exists(conn(LOCAL)));
  EXPECT_FALSE(exists(conn("serviceProviderDravikLocationDefinition.tmp")));
  EXPECT_THROW(definition.lazyParse(false), VeskException);
}

// A rejected name shows up in two ways. The create constructor logs a SEVERE line and leaves the
// file name empty, while the path constructor throws. The dot in "My_SP-1.0" is accepted, but "."
// and ".." as whole names are not, and neither are slashes, backslashes, spaces or newlines.
TEST_F(LocationFileTest, ProviderNamesMustBePlainFileNameParts) {
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {
      {"My_SP-1.0", true}, {"../x", false}, {"a/b", false},  {".", false},
      {"..", false},       {"a b", false},  {"a\\b", false}, {"x\ny", false},
  };
  for (const Case& c : cases) {
    vesktest::LogCapture log(1);
    // The properties name a provider file for Dravik alone, yet an accepted name still gets a file
    // name, because that is formed from the provider name and does not depend on the copy being
    // made.
    LocationDefinition created(c.name, true);
    EXPECT_EQ(created.getFileName().empty(), !c.accepted) << c.name;
    EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:Location Definition File Name not found").size(),
              c.accepted ? 0u : 1u)
        << c.name;
    if (c.accepted) {
      EXPECT_EQ(LocationDefinition(c.name, std::string("/any")).getLocationSubsetName(),
                std::string("serviceProvider") + c.name + "LocationDefinition.");
    } else {
      EXPECT_THROW(LocationDefinition(c.name, std::string("/any")), VeskException) << c.name;
    }
  }
  EXPECT_FALSE(exists(root.path() + "/x"));
}

// The parse replaces the provider name; the file names keep the one the object was built with.
TEST_F(LocationFileTest, ParsedProviderNameDoesNotMoveTheFiles) {
  // The provider name inside the document climbs out of the directory, so a file name formed from
  // it after the parse would point outside the connectivity directory.
  writeConn("other.xml", vesktest::providerXml({vesktest::entryXml("US", "", "Profile")}, "../../evil"));
  LocationDefinition definition("", conn("other.xml"));
  definition.lazyParse(false);
  EXPECT_NE(definition.toString().find("Service provider.........: ../../evil"), std::string::npos);
  // The definition was built over other.xml, so the copy is made from that file and not from the
  // provider.xml named in the properties. Its one US entry passes the US/MN filter, which leaves
  // the content unchanged.
  definition.createLocationFile();
  EXPECT_EQ(readConn(LOCAL), vesktest::providerXml({vesktest::entryXml("US", "", "Profile")}, "../../evil"));
  EXPECT_EQ(definition.getLocationSubsetName(), "serviceProviderDravikLocationDefinition.");
}

// A country without a state is completed for US and CA with one of two states, and other countries
// stay as they are. With no country, the given state is dropped: "" with "XY" ends as *WH or *EH
// with an empty state.
TEST_F(LocationFileTest, SystemLocaleFillsRegionalDefaults) {
  struct Case {
    const char* country;
    const char* state;
    std::vector<std::pair<std::string, std::string>> allowed;
  } cases[] = {
      {"US", "", {{"US", "MN"}, {"US", "KY"}}},
      {"CA", "", {{"CA", "AB"}, {"CA", "BC"}}},
      {"US", "TX", {{"US", "TX"}}},
      {"DE", "", {{"DE", ""}}},
      {"", "XY", {{"*WH", ""}, {"*EH", ""}}},
  };
  LocationDefinition definition("", std::string("/any"));
  for (const Case& c : cases) {
    extension.locale = veskl::SystemLocale(c.country, c.state);
    // Two calls in the same second draw the same choice.
    std::time_t before = 0;
    veskl::SystemLocale first;
    veskl::SystemLocale second;
    // Repeats until the clock shows the same second before and after both calls. Without this, a
    // second boundary between them could give two different choices and fail the comparison at
    // random.
    do {
      before = std::time(nullptr);
      first = definition.getSystemLocale();
      second = definition.getSystemLocale();
    } while (std::time(nullptr) != before);
    const std::pair<std::string, std::string> got(first.getCountryRegion(), first.getStateProvince());
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), got), c.allowed.end()) << c.country << "/" << c.state;
    EXPECT_EQ(second.getCountryRegion(), got.first);
    EXPECT_EQ(second.getStateProvince(), got.second);
  }
}

// Follows three writes. After "second" replaces "first", the backup holds "first"; after the empty
// document replaces "second", the backup holds "second" and "first" is gone. So one earlier copy
// is kept, and the old backup has to be deleted before the current file can take its name.
TEST_F(LocationFileTest, ReplacingKeepsThePreviousCopyAsBackup) {
  LocationDefinition definition("", std::string("/any"));
  std::string first = "first";
  std::string second = "second";
  definition.writeDocumentToFile(&first);
  vesktest::LogCapture log(4);
  definition.writeDocumentToFile(&second);
  EXPECT_EQ(readConn(LOCAL), "second");
  EXPECT_EQ(readConn("serviceProviderDravikLocationDefinition.bak"), "first");
  EXPECT_FALSE(exists(conn("serviceProviderDravikLocationDefinition.tmp")));
  // The order shows that the new document is completely saved to the .tmp file before the current
  // copy is touched, so a failed save cannot cost the old content.
  EXPECT_EQ(ownInfoLines(log),
            (std::vector<std::string>{
                "vesk:[INFO] msg: DOCUMENT FILE SAVED",
                "vesk:[INFO] msg:DELETING CURRENT FILE " + conn(LOCAL),
                "vesk:[INFO] msg:REPLACING CURRENT FILE WITH " + conn("serviceProviderDravikLocationDefinition.tmp"),
            }));
  log.clear();
  std::string empty;
  // An empty document is accepted with a warning and replaces the copy, unlike a null pointer,
  // which is refused with std::invalid_argument.
  definition.writeDocumentToFile(&empty);
  EXPECT_EQ(readConn(LOCAL), "");
  EXPECT_EQ(readConn("serviceProviderDravikLocationDefinition.bak"), "second");
  EXPECT_EQ(log.textsStartingWith("vesk:[WARNING]"), std::vector<std::string>{"vesk:[WARNING] msg:Empty in new file"});
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:DELETING BACKUP FILE ").size(), 1u);
  EXPECT_THROW(definition.writeDocumentToFile(nullptr), std::invalid_argument);
}

// A lock file that cannot be opened makes every hold fail: nothing may replace the copy then.
TEST_F(LocationFileTest, RefusedLockLeavesTheCopyAlone) {
  // A directory at the lock file's path exists but cannot be opened for writing, whatever the
  // permissions of the user running the test.
  ASSERT_EQ(mkdir(conn("serviceProviderDravikLocationDefinition.lck.lck").c_str(), 0777), 0);
  vesktest::LogCapture log(1);
  LocationDefinition created("", true);
  EXPECT_FALSE(exists(conn(LOCAL)));
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:unlock after Exception").size(), 1u);

  expectReplacementFails("next", VeskMessage::ConnServiceProviderConfigTemporaryError);
  // The copy now holds the plain text "current" that the helper left, which is not XML.
  EXPECT_THROW(LocationDefinition("", true).lazyParse(false), VeskException);
}

TEST_F(LocationFileTest, FullDiskLeavesTheCopyAlone) {
  const std::string dir = root.connectivityDir();
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [&] {
    // The mount hides the real directory with an empty 64 KiB file system, and the namespace keeps
    // that from the rest of the machine. "current" fits, but the 256 KiB document is four times
    // the available space, so the write to the .tmp file breaks off partway.
    ASSERT_EQ(mount("none", dir.c_str(), "tmpfs", 0, "size=64k"), 0) << "tmpfs";
    expectReplacementFails(std::string(256 * 1024, 'x'), VeskMessage::ConnPathNotAvailable);
  });
}

// The new copy that cannot be moved into place is a failure, and the tmp file goes with it.
TEST_F(LocationFileTest, FailedRenameIsReportedAndRemovesTheNewCopy) {
  // A regular file cannot be renamed onto a directory, and the file "keep" inside stops the
  // directory from being removed first, since just an empty one can be.
  ASSERT_EQ(mkdir(conn(LOCAL).c_str(), 0777), 0);
  writeConn(LOCAL + "/keep", "kept");
  LocationDefinition definition("", std::string("/any"));
  std::string document = "next";
  EXPECT_VESK_FAILURE(definition.writeDocumentToFile(&document), VeskMessage::ConnPathNotAvailable, testing::_);
  EXPECT_EQ(readConn(LOCAL + "/keep"), "kept");
  EXPECT_FALSE(exists(conn("serviceProviderDravikLocationDefinition.tmp")));
}

// A path given as a literal builds from that path; it must not pick the create constructor.
TEST_F(LocationFileTest, LiteralPathReadsThatFileAndMakesNothing) {
  // A string literal turns into bool by a standard conversion, which C++ prefers over the
  // conversion to std::string. With just those two overloads, this call would mean create = true.
  LocationDefinition definition("", "/any/full.xml");
  EXPECT_EQ(definition.getFileName(), "/any/full.xml");
  EXPECT_FALSE(exists(conn(LOCAL)));
}

TEST_F(LocationFileTest, LazyParseReadsOnceUnlessForced) {
  writeConn("full.xml", vesktest::readFile(vesktest::locationData("provider.xml")));
  LocationDefinition definition("", conn("full.xml"));
  // Before the first parse the transport flags are false and the date is empty, while the provider
  // name is already Dravik although "" was passed.
  EXPECT_EQ(definition.toString(), "\n=== LocationDefinition " + std::string(46, '=') +
                                       "\nConnectivity directory...: " + root.connectivityDir() + "/" +
                                       "\nService provider.........: Dravik"
                                       "\nLocation definition file.: " +
                                       conn("full.xml") +
                                       "\nHttp supported...........: false"
                                       "\nHttps supported..........: false"
                                       "\nFTP supported............: false"
                                       "\nProvider config date.....: ");
  vesktest::LogCapture log(4);
  definition.lazyParse(false);
  definition.lazyParse(false);
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:Document already parsed").size(), 1u);
  // Forces another read although the document is already parsed; the values checked below are
  // taken after this second parse.
  definition.lazyParse(true);
  EXPECT_EQ(definition.getServiceDestinationAliasList("Profile").size(), 2u);
  EXPECT_TRUE(definition.isXHttpSupported());
  EXPECT_TRUE(definition.isXHttpsSupported());
  EXPECT_FALSE(definition.isXFtpSupported());
  EXPECT_EQ(definition.getXUpdateInterval(), "30");
  EXPECT_EQ(definition.getConfigurationDate(), "2024-05-01T00:00:00.000Z");
}

// The flag is static and so shared by every definition in the process. Setting it before
// construction has no lasting effect, as the constructor clears it.
TEST_F(LocationFileTest, ValidateFlagIsClearedByConstructionAndForcesParses) {
  writeConn(LOCAL, vesktest::providerXml({vesktest::entryXml("US", "", "Profile")}));
  LocationDefinition::xValidateLocationSubset_ = true;
  LocationDefinition definition("", true);
  EXPECT_FALSE(LocationDefinition::xValidateLocationSubset_);
  EXPECT_EQ(definition.getServiceDestination(std::string("Profile")).getXCountryRegion(), "US");
  writeConn(LOCAL, vesktest::providerXml({vesktest::entryXml("CA", "", "Profile")}));
  // The file already says CA, but the lookup answers US from the parsed document. Setting the flag
  // afterwards makes the next lookup read the file again.
  EXPECT_EQ(definition.getServiceDestination(std::string("Profile")).getXCountryRegion(), "US");
  LocationDefinition::xValidateLocationSubset_ = true;
  EXPECT_EQ(definition.getServiceDestination(std::string("Profile")).getXCountryRegion(), "CA");
}
