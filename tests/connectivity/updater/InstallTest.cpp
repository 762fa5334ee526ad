// Unpacking a gzip provider file, putting the new file in place, and the failures of both.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "cmn/Config.h"
#include "cmn/VeskMessage.h"
#include "common/ChildProcess.h"
#include "common/GzipText.h"
#include "common/VeskFailure.h"
#include "connectivity/updater/UpdaterFixture.h"

using veskl::Config;
using veskl::ServiceProviderUpdater;
using veskl::VeskMessage;

namespace {

const std::string RECORDED = std::to_string(vesktest::SERVER_TIME) + "000";
const std::string NEW_TIME = std::to_string(vesktest::SERVER_TIME + 100) + "000";
constexpr int SKIP = 77;

class InstallTest : public vesktest::UpdaterTest {};

}  // namespace

TEST_F(InstallTest, CompressedAndPlainLocations) {
  const std::string text = providerText("new") + std::string(50000, ' ') + "\n";
  const std::string packed = vesktest::gzipped(text);
  struct Case {
    const char* name;
    std::string path;
    std::string body;
    bool keptCompressed;
  };
  const Case cases[] = {
      {"a gzip location", "/spfile.gzip", packed, true},
      {"a gzip location serving plain text", "/plain.gzip", text, true},
      {"a gz location is not unpacked", "/spfile.gz", text, false},
      {"a short path", "/ab", text, false},
  };
  for (const Case& c : cases) {
    std::remove(conn("spDravik.gzip").c_str());
    server.route(c.path, file(c.body));
    configureDueByAge(server.url(c.path));
    const long before = vesktest::now();
    ServiceProviderUpdater updater("");
    updater.updateIfRequired(false);
    EXPECT_EQ(provider(), text) << c.name;
    EXPECT_EQ(marker(), NEW_TIME) << c.name;
    EXPECT_EQ(vesktest::readFile(conn("spDravik.bak")), providerText("old")) << c.name;
    EXPECT_EQ(exists(conn("spDravik.gzip")), c.keptCompressed) << c.name;
    if (c.keptCompressed) {
      EXPECT_EQ(vesktest::readFile(conn("spDravik.gzip")), c.body) << c.name;
      struct stat status {};
      stat(conn("spDravik.gzip").c_str(), &status);
      EXPECT_GE(status.st_mtime, before) << c.name;
    }
    EXPECT_FALSE(exists(conn("spDravik.tmp"))) << c.name;
    EXPECT_FALSE(exists(conn("spDravik.tmp2"))) << c.name;
    EXPECT_NE(localCopy().find("/new"), std::string::npos) << c.name << ": the local copy is regenerated";
  }
}

TEST_F(InstallTest, ADamagedGzipFileIsNeverInstalled) {
  const std::string packed = vesktest::gzipped(providerText("new") + std::string(50000, 'x') + "\n");
  std::string badChecksum = packed;
  badChecksum[badChecksum.size() - 6] ^= 0x5a;
  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"cut in the middle", packed.substr(0, packed.size() / 2)},
      {"without its trailer", packed.substr(0, packed.size() - 8)},
      {"wrong checksum", badChecksum},
  };
  for (const Case& c : cases) {
    server.route("/spfile.gzip", file(c.body));
    configureDueByAge(server.url("/spfile.gzip"));
    const long saved = providerTime();
    ServiceProviderUpdater updater("");
    vesktest::LogCapture log;
    EXPECT_VESK_FAILURE(updater.updateIfRequired(false), VeskMessage::ConnServiceProviderConfigTemporaryError,
                        "updateIfRequired()")
        << c.name;
    EXPECT_FALSE(
        log.textsStartingWith("vesk:[SEVERE] exception:Conn.ServiceProviderConfigTemporaryError: gzread failed!")
            .empty())
        << c.name;
    EXPECT_EQ(provider(), providerText("old")) << c.name;
    EXPECT_EQ(marker(), RECORDED) << c.name;
    EXPECT_EQ(providerTime(), saved) << c.name;
    EXPECT_FALSE(exists(conn("spDravik.tmp2"))) << c.name;
  }
}

TEST_F(InstallTest, AFileThatCannotBePutInPlaceKeepsTheRecordedTime) {
  server.route("/sp.xml", file(providerText("new")));
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")) + line(Config::SP_UPDATE_INIT, RECORDED));
  // A directory that is not empty cannot be renamed over.
  ASSERT_EQ(mkdir(providerPath().c_str(), 0777), 0);
  root.write("conn/spDravik.xml/in-the-way", "x");
  const long saved = vesktest::now() - 40 * vesktest::DAY;
  setProviderTime(saved);
  vesktest::LogCapture log;
  ServiceProviderUpdater updater("");
  updater.updateIfRequired(false);
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:Service Provider file not replaced: ").size(), 1u);
  EXPECT_EQ(marker(), RECORDED) << "the check is recorded with the installed file's time";
  EXPECT_EQ(providerTime(), saved);
  EXPECT_FALSE(exists(conn("spDravik.tmp")));
}

// In a child with a private mount namespace, the connectivity directory is a tiny tmpfs that
// the download fills up.
TEST_F(InstallTest, AShortWriteFailsTheDownload) {
  server.route("/sp.xml", file(providerText("new") + std::string(200000, ' ')));
  const std::string url = server.url("/sp.xml");
  const int result = vesktest::runInChild([&] {
    if (unshare(CLONE_NEWNS) != 0) return SKIP;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return SKIP;
    if (mount("tmpfs", root.connectivityDir().c_str(), "tmpfs", 0, "size=64k") != 0) return SKIP;
    configureDueByAge(url);
    const long saved = providerTime();
    ServiceProviderUpdater updater("");
    const std::optional<veskl::VeskMessage> failure = vesktest::veskFailureOf([&] { updater.updateIfRequired(false); });
    if (!failure || failure->getIdAsInt() != VeskMessage::ConnServiceProviderConfigTemporaryError) return 1;
    if (provider() != providerText("old")) return 2;
    if (marker() != RECORDED) return 3;
    if (providerTime() != saved) return 4;
    if (exists(conn("spDravik.tmp"))) return 5;
    return 0;
  });
  if (result == SKIP) GTEST_SKIP() << "cannot mount a private tmpfs here (needs CAP_SYS_ADMIN)";
  EXPECT_EQ(result, 0) << "1 no failure, 2 file changed, 3 marker changed, 4 time not restored, 5 temporary left";
}
