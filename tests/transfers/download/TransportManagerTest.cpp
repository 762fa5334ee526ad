// The download records and the request checks, limits and interrupt entry of the transport.
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "transfers/download/DownloadFixture.h"

namespace {

using veskl::DownloadCriteria;
using veskl::DownloadPackage;
using veskl::HTTPTransport;
using veskl::TransportManager;
using veskl::VeskException;
using veskl::VeskMessage;
using vesktest::resource;

TEST(DownloadRecords, DefaultsAndStateConstants) {
  const DownloadPackage package;
  EXPECT_EQ(package.getState(), DownloadPackage::AVAILABLE);
  EXPECT_EQ(package.getSize(), 0);
  EXPECT_EQ(package.getDownloadedBytes(), 0);
  EXPECT_EQ(package.getDownloadURL(), "");
  EXPECT_EQ(package.getDownloadPathname(), "");
  EXPECT_TRUE(package.isCompareSizeEnabled());
  EXPECT_EQ(DownloadPackage::AVAILABLE, 0);
  EXPECT_EQ(DownloadPackage::DOWNLOADING, 1);
  EXPECT_EQ(DownloadPackage::DOWNLOADED, 2);
  EXPECT_EQ(DownloadPackage::DOWNLOAD_ERROR, 31);

  DownloadPackage counted;
  counted.addDownloadedBytes(10);
  counted.addDownloadedBytes(-25);
  EXPECT_EQ(counted.getDownloadedBytes(), -15) << "nothing clamps the count";
  const DownloadPackage copy = counted;
  EXPECT_EQ(copy.getDownloadedBytes(), -15);

  const DownloadCriteria none;
  EXPECT_EQ(none.getMaxSize(), 0);
  EXPECT_EQ(none.getMaxTime(), 0);
  const DownloadCriteria negative(-3, -4);
  EXPECT_EQ(negative.getMaxSize(), -3) << "the record itself never validates";
  EXPECT_EQ(negative.getMaxTime(), -4);
}

class TransportManagerTest : public vesktest::DownloadTest {
 protected:
  TransportManagerTest() {
    add("/a", 100).setDownloadPathname(target.path());
    add("/b", 200).setDownloadPathname(target.path());
  }
};

TEST_F(TransportManagerTest, RequestChecksKeepTheTextOfTheLastFailedRule) {
  const veskl::ConnectivityPath path = openPath();
  HTTPTransport transport(list(), nullptr, "", &path);
  DownloadPackage noDirectory;
  DownloadPackage third;
  third.setDownloadPathname("");
  const std::vector<DownloadPackage*> valid = list();
  const std::vector<DownloadPackage*> firstAndThirdWithout = {&noDirectory, valid[0], &third};
  const DownloadCriteria badTime(0, -1);
  const DownloadCriteria bothBad(-5, -5);
  const std::string blank = " ";  // the resource texts end in a blank of their own
  struct Case {
    const char* name;
    std::vector<DownloadPackage*> packages;
    const DownloadCriteria* criteria;
    std::string location;
    const veskl::ConnectivityPath* path;
    std::string text;  // "" when the request is valid
  };
  const Case cases[] = {
      {"empty list, no location", {}, nullptr, "", &path, "dp (0)"},
      {"empty list with a location", {}, nullptr, "/tmp", &path, "dp (null)"},
      {"null path, then a bad time", valid, &badTime, "", nullptr, resource("maxTimeNotValid") + blank + "-1"},
      {"null path", valid, nullptr, "", nullptr, "cPath (null)"},
      {"both limits bad", valid, &bothBad, "", &path, resource("maxSizeNotValid") + blank + "-5"},
      {"first and third without directory", firstAndThirdWithout, nullptr, "", &path, "dp[0] (null)"},
      {"a common location accepts them", firstAndThirdWithout, nullptr, "/tmp", &path, ""},
      {"a null record", {valid[0], nullptr}, nullptr, "/tmp", &path, "dp[1] (null)"},
      {"valid", valid, nullptr, "", &path, ""},
  };
  for (const Case& c : cases) {
    try {
      transport.checkInputParams(c.packages, c.criteria, c.location, c.path);
      EXPECT_EQ(c.text, "") << c.name;
    } catch (const VeskException& e) {
      EXPECT_EQ(vesktest::idOf(e), VeskMessage::GenParameterError) << c.name;
      EXPECT_EQ(vesktest::textOf(e), c.text) << c.name;
    }
  }
  EXPECT_THROW(HTTPTransport(valid, &bothBad, "", &path), VeskException) << "the constructor checks too";
}

TEST_F(TransportManagerTest, SizeAndTimeLimits) {
  const veskl::ConnectivityPath path = openPath();
  const DownloadCriteria limits(0, 5);
  HTTPTransport limited(list(), &limits, "", &path);
  EXPECT_EQ(limited.maxSizeExceeded(300), TransportManager::MAXSIZEOK);
  EXPECT_EQ(limited.maxSizeExceeded(299), 300);
  EXPECT_EQ(limited.maxSizeExceeded(0), TransportManager::MAXSIZEOK);
  const long now = static_cast<long>(std::time(nullptr));
  EXPECT_EQ(limited.maxTimeExceeded(now + 60), 0);
  EXPECT_GE(limited.maxTimeExceeded(now - 2), now);

  HTTPTransport unlimited(list(), nullptr, "", &path);
  EXPECT_EQ(unlimited.maxSizeExceeded(1), TransportManager::MAXSIZEOK);
  EXPECT_EQ(unlimited.maxTimeExceeded(now - 100), 0);
  const DownloadCriteria noTime(10, 0);
  HTTPTransport timeless(list(), &noTime, "", &path);
  EXPECT_EQ(timeless.maxTimeExceeded(now - 100), 0);

  packages[0].setSize(0);
  packages[1].setSize(0);
  EXPECT_EQ(limited.maxSizeExceeded(-1), 0) << "the sum 0 exceeds -1";

  // Sums beyond long and negative sizes pass no limit.
  packages[0].setSize(LONG_MAX);
  packages[1].setSize(10);
  EXPECT_EQ(limited.maxSizeExceeded(100), LONG_MAX);
  EXPECT_EQ(limited.maxSizeExceeded(LONG_MAX), LONG_MAX);
  packages[0].setSize(-1000);
  packages[1].setSize(200);
  EXPECT_EQ(limited.maxSizeExceeded(100), LONG_MAX);
  packages[0].setSize(LONG_MIN);
  EXPECT_EQ(limited.maxSizeExceeded(100), LONG_MAX);
  EXPECT_EQ(limited.maxTimeExceeded(LONG_MAX), 0);
}

TEST_F(TransportManagerTest, ReadIntTakesTheLeadingDigits) {
  const veskl::ConnectivityPath path = openPath();
  HTTPTransport transport(list(), nullptr, "", &path);
  setBase("A = abc\nB = 12x\nC = -7\nD =\nE = 99999999999\n");
  veskl::Config base(veskl::Config::BASE);
  EXPECT_EQ(transport.readInt("MISSING", 2, &base), 2);
  EXPECT_EQ(transport.readInt("A", 2, &base), 0);
  EXPECT_EQ(transport.readInt("B", 2, &base), 12);
  EXPECT_EQ(transport.readInt("C", 2, &base), -7);
  EXPECT_EQ(transport.readInt("D", 3, &base), 3);
  EXPECT_EQ(transport.readInt("E", 3, &base), 2147483647) << "held at the int range";
}

TEST_F(TransportManagerTest, InterruptWaitsOnlyWhileADownloadCouldStillStop) {
  const veskl::ConnectivityPath path = openPath();
  HTTPTransport transport(list(), nullptr, "", &path);
  const auto timed = [](auto call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  EXPECT_LT(timed([&] { transport.interruptDownload(0); }), 0.5);
  EXPECT_LT(timed([&] { transport.interruptDownload(-3); }), 0.5);
  EXPECT_GE(timed([&] { transport.interruptDownload(1); }), 0.9) << "no download has run: the full wait";
  transport.closeNewPath();
}

}  // namespace
