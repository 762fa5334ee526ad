#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cmn/VeskException.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "common/VeskFailure.h"
#include "conn/LocationDefinition.h"
#include "conn/SpConfigParser.h"

using veskl::SpConfigParser;
using veskl::VeskException;
using veskl::VeskMessage;

namespace {

std::string localCopyOf(const std::string& source, const std::string& country, const std::string& state) {
  std::string text;
  SpConfigParser::formatSpecDoc(source, &text, country, state);
  return text;
}

std::string formatted(const std::string& content, const std::string& country, const std::string& state) {
  vesktest::TempDir dir;
  dir.write("provider.xml", content);
  return localCopyOf(dir.file("provider.xml"), country, state);
}

}  // namespace

TEST(LocalCopyGolden, FilteredCopiesMatchByteForByte) {
  struct Case {
    const char* country;
    const char* state;
    const char* expected;
  } cases[] = {
      {"US", "MN", "local-US-MN.xml"},
      {"*WH", "", "local-WH.xml"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(localCopyOf(vesktest::locationData("provider.xml"), c.country, c.state),
              vesktest::readFile(vesktest::locationData(c.expected)))
        << c.expected;
}

TEST(LocalCopyFilter, KeepsEntriesOfTheCountryOrAnyCountryAndOfTheStateOrNoState) {
  struct Case {
    const char* country;
    const char* state;
    bool kept;
  } cases[] = {
      {"US", "", true},  {"US", "MN", true}, {"*", "", true},   {"*", "MN", true},   {"US", "KY", false},
      {"CA", "", false}, {"", "", false},    {"", "MN", false}, {"us", "MN", false},
  };
  for (const Case& c : cases) {
    const std::string entry = vesktest::entryXml(c.country, c.state, "D");
    const std::string text = formatted(vesktest::providerXml({entry}), "US", "MN");
    EXPECT_EQ(text.find(entry) != std::string::npos, c.kept) << c.country << "/" << c.state;
  }
}

TEST(LocalCopyFilter, RemovedEntryTakesTheTextUpToTheNextEntry) {
  const std::string first = vesktest::entryXml("US", "", "First");
  const std::string second = vesktest::entryXml("CA", "", "Second");
  const std::string third = vesktest::entryXml("US", "", "Third");
  const std::string block = "<Service-Provider-Connection-Information>\n" + first + "\n<!--a-->\n" + second +
                            "\n<!--b-->\n" + third + "\n \t\n</Service-Provider-Connection-Information>";
  EXPECT_EQ(formatted(block, "US", ""), "<Service-Provider-Connection-Information>\n" + first + "\n<!--a-->\n" + third +
                                            "\n \t\n</Service-Provider-Connection-Information>");
  const std::string lastGoes = "<Service-Provider-Connection-Information>\n" + first + "\n" + second +
                               "\n \t\n</Service-Provider-Connection-Information>";
  EXPECT_EQ(formatted(lastGoes, "US", ""), "<Service-Provider-Connection-Information>\n" + first +
                                               "\n\n \t\n</Service-Provider-Connection-Information>");
}

// After a removal the block's end moves with the text: entry tags after the block are not read.
TEST(LocalCopyFilter, EntriesAfterTheBlockStayWhateverTheRegion) {
  const std::string removed = vesktest::entryXml("CA", "", std::string(400, 'x'));
  const std::string outside = vesktest::entryXml("DE", "", "Archived");
  const std::string text = "<Service-Provider-Connection-Information>" + removed +
                           "</Service-Provider-Connection-Information>\n<Archive>" + outside + "</Archive>";
  EXPECT_EQ(formatted(text, "US", "MN"),
            "<Service-Provider-Connection-Information></Service-Provider-Connection-Information>\n<Archive>" + outside +
                "</Archive>");
}

TEST(LocalCopyCuts, FirstOccurrenceOfEachSectionIsCut) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"attributes on the signature",
       "a<ds:Signature xmlns:ds=\"x\" Id=\"1\"><ds:SignatureValue>v</ds:SignatureValue></ds:Signature>b", "ab"},
      {"second VPN part stays", "<VPN-Configuration>1</VPN-Configuration>-<VPN-Configuration>2</VPN-Configuration>",
       "-<VPN-Configuration>2</VPN-Configuration>"},
      {"phone list and its authentication",
       "<Service-Provider-Phone-List><Service-Provider-Phone-List-Entry/></Service-Provider-Phone-List>|"
       "<Service-Provider-Phone-List-Authentication>u</Service-Provider-Phone-List-Authentication>|"
       "<VPN-Authentication>k</VPN-Authentication>",
       "||"},
      {"end tag before the start tag is not a cut",
       "</VPN-Configuration>keep<VPN-Configuration>x</VPN-Configuration>tail", "</VPN-Configuration>keeptail"},
  };
  for (const Case& c : cases) {
    const std::string block = "<Service-Provider-Connection-Information></Service-Provider-Connection-Information>";
    EXPECT_EQ(formatted(c.input + block, "US", ""), c.expected + block) << c.name;
  }
}

TEST(LocalCopyFailures, InvalidFilesFailWithPermanentError) {
  struct Case {
    const char* name;
    std::string input;
  } cases[] = {
      {"no block end", "<Service-Provider-Connection-Information>"},
      {"entry without end tag",
       "<Service-Provider-Connection-Information><Service-Provider-Connection-Information-Entry>"
       "</Service-Provider-Connection-Information>"},
      {"field end tag only in a later entry",
       "<Service-Provider-Connection-Information>"
       "<Service-Provider-Connection-Information-Entry><Host-Name>a</Service-Provider-Connection-Information-Entry>"
       "<Service-Provider-Connection-Information-Entry></Host-Name></Service-Provider-Connection-Information-Entry>"
       "</Service-Provider-Connection-Information>"},
      {"cut section without end tag after its start",
       "</VPN-Configuration><VPN-Configuration><Service-Provider-Connection-Information>"
       "</Service-Provider-Connection-Information>"},
  };
  for (const Case& c : cases) {
    vesktest::LogCapture log(1);
    EXPECT_VESK_FAILURE(formatted(c.input, "US", ""), VeskMessage::ConnServiceProviderConfigPermanentError,
                        "Invalid file!")
        << c.name;
  }
}

TEST(LocalCopyFailures, MissingSourceGivesTheSystemErrorText) {
  std::string text;
  EXPECT_VESK_FAILURE(SpConfigParser::formatSpecDoc("/nonexistent/provider.xml", &text, "US", ""),
                      VeskMessage::ConnServiceProviderConfigPermanentError, "No such file or directory");
}

TEST(LocalCopyTrace, NoBlockStartKeepsEntriesAndStillCuts) {
  vesktest::LogCapture log(4);
  const std::string entry = vesktest::entryXml("CA", "", "D");
  EXPECT_EQ(formatted(entry + "<VPN-Authentication>k</VPN-Authentication></Service-Provider-Connection-Information>",
                      "US", ""),
            entry + "</Service-Provider-Connection-Information>");
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO]"),
            std::vector<std::string>{"vesk:[INFO] msg:No ServiceProviderConnInfoElement in the file"});
}

TEST(LocalCopyTrace, FailureInsideTheFilterIsTracedOnItsWayOut) {
  vesktest::LogCapture log(1);
  const std::string input =
      "<Service-Provider-Connection-Information><Service-Provider-Connection-Information-Entry><Port>1"
      "</Service-Provider-Connection-Information-Entry></Service-Provider-Connection-Information>";
  EXPECT_THROW(formatted(input, "US", ""), VeskException);
  // The entry reader, the filter and formatSpecDoc each trace it once.
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:Invalid File! exception:Conn.ServiceProviderConfigPermanentError: "
                                  "Invalid file!")
                .size(),
            3u);
}

TEST(ParserLoad, NulByteDropsTheRestOfItsPiece) {
  vesktest::TempDir dir;
  dir.write("f", std::string("ab\0cd\nef\n", 9) + std::string(300, 'x') + "\n");
  std::string text;
  SpConfigParser::load(dir.file("f"), &text);
  EXPECT_EQ(text, "abef\n" + std::string(300, 'x') + "\n");
  // The local copy is read in pieces of 199 characters, the parse in lines of up to 239.
  const std::string block = "<Service-Provider-Connection-Information></Service-Provider-Connection-Information>";
  dir.write("g", std::string(150, 'a') + std::string(1, '\0') + std::string(48, 'b') + "cc\n" + block);
  EXPECT_EQ(localCopyOf(dir.file("g"), "US", ""), std::string(150, 'a') + "cc\n" + block);
  text.clear();
  SpConfigParser::load(dir.file("g"), &text);
  EXPECT_EQ(text, std::string(150, 'a') + block);
  EXPECT_VESK_FAILURE(SpConfigParser::load(dir.file("missing"), &text),
                      VeskMessage::ConnServiceProviderConfigLocationNotFound, "");
}

// A directory opens for reading but every read fails (EISDIR): a real read error, which must
// fail the read instead of passing for the end of the file.
TEST(ParserLoad, ReadErrorFailsAsAnInvalidFileAndAppendsNothing) {
  vesktest::TempDir dir;
  std::string text = "before";
  EXPECT_VESK_FAILURE(SpConfigParser::load(dir.path(), &text), VeskMessage::ConnServiceProviderConfigPermanentError,
                      "Invalid file!");
  EXPECT_EQ(text, "before");
  // Appending to a text that already holds a whole document must not make a copy of it alone.
  const std::string document = vesktest::readFile(vesktest::locationData("provider.xml"));
  std::string local = document;
  EXPECT_VESK_FAILURE(SpConfigParser::formatSpecDoc(dir.path(), &local, "US", "MN"),
                      VeskMessage::ConnServiceProviderConfigPermanentError, "Invalid file!");
  EXPECT_EQ(local, document);
}

TEST(ParserLoad, FilesOfAnySizeAreReadWhole) {
  vesktest::TempDir dir;
  for (const std::size_t size : {0u, 1u, 239u, 240u, 65535u, 65536u, 65537u, 300000u}) {
    std::string content(size, 'x');
    for (std::size_t i = 0; i < size; i += 97) content[i] = '\n';
    dir.write("f", content);
    std::string text = "pre";
    SpConfigParser::load(dir.file("f"), &text);
    EXPECT_EQ(text, "pre" + content) << size;
  }
}

TEST(ParserElements, RangesBoundTheSearch) {
  std::string text = "<A>1</A><B>x</B><A>2</A><A></A>";
  struct Case {
    std::size_t from;
    std::size_t to;
    std::string one;
    std::vector<std::string> all;
  } cases[] = {
      {0, text.size(), "1", {"1", "2", ""}},
      {1, text.size(), "2", {"2", ""}},
      {0, 16, "1", {"1"}},
      {17, text.size(), "", {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpConfigParser::parseElement(&text, "<A>", "</A>", c.from, c.to), c.one) << c.from << "," << c.to;
    EXPECT_EQ(SpConfigParser::parseElements(&text, "<A>", "</A>", c.from, c.to), c.all) << c.from << "," << c.to;
  }
  // A start tag beginning exactly at to is read by the one-element search (and its end tag lies
  // beyond to), but not by the repeated-element search.
  EXPECT_THROW(SpConfigParser::parseElement(&text, "<A>", "</A>", 9, 16), VeskException);
  EXPECT_TRUE(SpConfigParser::parseElements(&text, "<A>", "</A>", 9, 16).empty());
  EXPECT_EQ(SpConfigParser::parseElement(nullptr, "<A>", "</A>", 0, 9), "");
}

namespace {

// Parses content as a provider file through a definition built on it.
class ParseTest : public ::testing::Test {
 protected:
  veskl::LocationDefinition parsed(const std::string& content) {
    root.write("conn/p.xml", content);
    veskl::LocationDefinition definition("", root.connectivityDir() + "/p.xml");
    SpConfigParser::parse(&definition);
    return definition;
  }
  std::vector<veskl::ConnectionInfoEntry> entriesOf(const std::string& content) {
    veskl::LocationDefinition definition = parsed(content);
    std::vector<veskl::ConnectionInfoEntry> result;
    for (const char* name : {"A", "B"}) result.push_back(definition.getServiceDestination(std::string(name)));
    return result;
  }

  vesktest::RootDataDir root;
};

}  // namespace

TEST_F(ParseTest, TopLevelElementsAndFlags) {
  struct Case {
    const char* https;
    bool set;
  } cases[] = {{"TRUE", true}, {"true", true}, {" true", false}, {"yes", false}, {"", false}};
  for (const Case& c : cases) {
    const veskl::LocationDefinition definition =
        parsed(std::string("<HTTPS-Supported>") + c.https + "</HTTPS-Supported>" + vesktest::providerXml({}));
    EXPECT_EQ(definition.isXHttpsSupported(), c.set) << c.https;
    EXPECT_FALSE(definition.isXHttpSupported());
    EXPECT_EQ(definition.getXUpdateInterval(), "");
    EXPECT_EQ(definition.getConfigurationDate(), "2024-05-01");
  }
}

TEST_F(ParseTest, EntryFieldsAreReadInsideTheirEntryOnly) {
  const std::vector<veskl::ConnectionInfoEntry> entries = entriesOf(vesktest::providerXml({
      "<Service-Provider-Connection-Information-Entry><Service-Destination>A</Service-Destination><Port></Port>"
      "<Supported-Transports>tcp</Supported-Transports><Supported-Transports>ftp</Supported-Transports>"
      "<Supported-Transports>tcp</Supported-Transports><URI>\n /raw &amp; </URI>"
      "</Service-Provider-Connection-Information-Entry>",
      vesktest::entryXml("US", "MN", "B", "b.test", " 8443", {}, "", "192.0.2.9"),
  }));
  EXPECT_EQ(entries[0].getXHostName(), "");
  EXPECT_EQ(entries[0].getXPort(), 0);
  EXPECT_EQ(entries[0].getXSupportedTransports(), (std::vector<std::string>{"tcp", "ftp", "tcp"}));
  EXPECT_EQ(entries[0].getXURI(), "\n /raw &amp; ");
  EXPECT_EQ(entries[1].getXCountryRegion(), "US");
  EXPECT_EQ(entries[1].getXStateProvince(), "MN");
  EXPECT_EQ(entries[1].getXHostName(), "b.test");
  EXPECT_EQ(entries[1].getXIPAddress(), "192.0.2.9");
  EXPECT_EQ(entries[1].getXPort(), 8443);
  EXPECT_TRUE(entries[1].getXSupportedTransports().empty());
}

TEST_F(ParseTest, FailuresKeepWhatWasReadAndAreTracedOnTheWayOut) {
  vesktest::LogCapture log(1);
  root.write("conn/p.xml", "<Service-Provider>Other</Service-Provider><HTTP-Supported>true</HTTP-Supported>");
  veskl::LocationDefinition noBlock("", root.connectivityDir() + "/p.xml");
  EXPECT_THROW(SpConfigParser::parse(&noBlock), VeskException);
  EXPECT_TRUE(noBlock.isXHttpSupported());
  EXPECT_NE(noBlock.toString().find("Service provider.........: Other"), std::string::npos);

  log.clear();
  root.write("conn/p.xml", vesktest::providerXml({"<Service-Provider-Connection-Information-Entry><Port>1"
                                                  "</Service-Provider-Connection-Information-Entry>"}));
  veskl::LocationDefinition badEntry("", root.connectivityDir() + "/p.xml");
  EXPECT_VESK_FAILURE(SpConfigParser::parse(&badEntry), VeskMessage::ConnServiceProviderConfigPermanentError,
                      "Invalid file!");
  // The entry reader, the entry loop, the block reader and the parse.
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:Invalid File! exception:").size(), 4u);
}
