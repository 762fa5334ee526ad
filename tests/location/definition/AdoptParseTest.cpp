#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "conn/LocationDefinition.h"

using veskl::LocationDefinition;
using vesktest::entryXml;

namespace {

const std::string LOCAL = "conn/serviceProviderDravikLocationDefinition.xml";

// Whether the lookup parsed the file or used the entries it already held.
bool lookupParsed(LocationDefinition* definition, const std::string& name, std::string* host) {
  vesktest::LogCapture log(4);
  *host = definition->getServiceDestination(name).getXHostName();
  for (const std::string& text : log.texts())
    if (text == "vesk:[INFO] msg:Document already parsed") return false;
  return true;
}

}  // namespace

TEST(AdoptParse, UnchangedFileIsNotParsedAgain) {
  vesktest::RootDataDir root;
  root.write(LOCAL, vesktest::providerXml({entryXml("US", "", "Profile", "first.test")}));
  LocationDefinition parsed("", true);
  std::string host;
  ASSERT_TRUE(lookupParsed(&parsed, "Profile", &host));
  ASSERT_EQ(host, "first.test");

  LocationDefinition fresh("", true);
  fresh.adoptParse(parsed);
  EXPECT_FALSE(lookupParsed(&fresh, "Profile", &host));
  EXPECT_EQ(host, "first.test");

  // A new version of the file, put in place by a rename as every replacement is.
  root.write("conn/new.xml", vesktest::providerXml({entryXml("US", "", "Profile", "second.test")}));
  ASSERT_EQ(std::rename(root.file("conn/new.xml").c_str(), root.file(LOCAL).c_str()), 0);
  LocationDefinition afterReplacement("", true);
  afterReplacement.adoptParse(parsed);
  EXPECT_TRUE(lookupParsed(&afterReplacement, "Profile", &host));
  EXPECT_EQ(host, "second.test");
}

TEST(AdoptParse, ChangedInPlaceOrOtherFileIsParsed) {
  vesktest::RootDataDir root;
  root.write(LOCAL, vesktest::providerXml({entryXml("US", "", "Profile", "first.test")}));
  LocationDefinition parsed("", true);
  std::string host;
  ASSERT_TRUE(lookupParsed(&parsed, "Profile", &host));

  // Same inode, other size and time.
  root.write(LOCAL, vesktest::providerXml({entryXml("US", "", "Profile", "third.example.test")}));
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, root.file(LOCAL).c_str(), times, 0), 0);
  LocationDefinition changed("", true);
  changed.adoptParse(parsed);
  EXPECT_TRUE(lookupParsed(&changed, "Profile", &host));
  EXPECT_EQ(host, "third.example.test");

  // Another file, and an object that never parsed, give nothing to take over.
  root.write("conn/other.xml", vesktest::providerXml({entryXml("US", "", "Profile", "other.test")}));
  LocationDefinition other("", root.file("conn/other.xml"));
  other.adoptParse(changed);
  EXPECT_TRUE(lookupParsed(&other, "Profile", &host));
  EXPECT_EQ(host, "other.test");
  LocationDefinition unparsed("", true);
  LocationDefinition target("", true);
  target.adoptParse(unparsed);
  EXPECT_TRUE(lookupParsed(&target, "Profile", &host));
}
