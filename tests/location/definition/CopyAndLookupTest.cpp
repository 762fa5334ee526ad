// The local copy and the lookup of one entry made together from one reading of a provider
// file give what making the copy and then parsing the file for the lookup give: the same copy,
// entry, failure and trace lines, whatever the shape of the file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cmn/VeskException.h"
#include "common/FakeExtension.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/LocationDefinition.h"
#include "conn/SpConfigParser.h"

using veskl::ConnectionInfoEntry;
using veskl::LocationDefinition;
using vesktest::entryXml;

namespace {

const std::string NAME = "SP_Config_1";
const std::string LOCAL = "conn/serviceProviderDravikLocationDefinition.xml";
const std::string BLOCK = "<Service-Provider-Connection-Information>";
const std::string BLOCK_END = "</Service-Provider-Connection-Information>";

// What one way of making the copy and looking the entry up left.
struct Outcome {
  std::optional<std::string> failure;  // the failure's id and text
  std::string copy;
  ConnectionInfoEntry entry;
  std::vector<std::string> trace;
};

std::string announced(const std::string& country, const std::string& host) {
  return entryXml(country, "", NAME, host, "443", {"https", "http"}, "/sp.xml");
}

// The head of a provider file, then the block with the given entries, then tail.
std::string file(const std::vector<std::string>& entries, const std::string& head = "", const std::string& tail = "") {
  std::string text = "<Service-Provider>Dravik</Service-Provider>\n<Update-Interval>30</Update-Interval>\n" + head +
                     BLOCK + "\n<Configuration-Date>2024-05-01</Configuration-Date>\n";
  for (const std::string& entry : entries) text += entry + "\n";
  return text + BLOCK_END + "\n" + tail;
}

// Many entries of varied lengths, so that every kind of tag falls across the boundary of the
// pieces a file is read in, somewhere.
std::string largeFile(const std::string& middle) {
  std::vector<std::string> entries;
  for (int i = 0; i < 6000; ++i) {
    const std::string host = "h" + std::string(static_cast<std::size_t>(i % 37), 'x') + ".test";
    entries.push_back(i == 4999
                          ? middle
                          : entryXml(i % 3 == 0 ? "US" : "DE", i % 5 == 0 ? "MN" : "", "Profile_" + std::to_string(i),
                                     host, std::to_string(i % 9000), {"https"}, "/p"));
  }
  const std::string phones =
      "<Service-Provider-Phone-List>" + std::string(300000, 'p') + "</Service-Provider-Phone-List>\n";
  return file(entries, phones, "<ds:Signature a=\"1\">" + std::string(70000, 's') + "</ds:Signature>\n");
}

class CopyAndLookupTest : public ::testing::Test {
 protected:
  CopyAndLookupTest() : scoped(&extension) { extension.locale = veskl::SystemLocale("US", "MN"); }

  std::string source() const { return root.file("conn/source.xml"); }

  // The copy made first, then the lookup parsing the file.
  Outcome inTwoPasses() {
    Outcome outcome;
    vesktest::LogCapture log(4);
    LocationDefinition definition("", source());
    try {
      definition.createLocationFile();
      outcome.entry = definition.getServiceDestination(NAME);
    } catch (const veskl::VeskException& e) {
      outcome.failure = e.toString();
    }
    outcome.trace = log.texts();
    outcome.copy = root.read(LOCAL);
    return outcome;
  }

  Outcome inOnePass() {
    Outcome outcome;
    vesktest::LogCapture log(4);
    LocationDefinition definition("", source());
    try {
      outcome.entry = definition.createLocationFileAndFind(NAME);
    } catch (const veskl::VeskException& e) {
      outcome.failure = e.toString();
    }
    outcome.trace = log.texts();
    outcome.copy = root.read(LOCAL);
    return outcome;
  }

  vesktest::RootDataDir root;
  vesktest::FakeExtension extension;
  vesktest::ScopedExtension scoped;
};

}  // namespace

TEST_F(CopyAndLookupTest, OnePassGivesWhatTwoPassesGive) {
  const std::string us = entryXml("US", "", "Profile", "us.test", "80", {"http"}, "/p");
  const std::string de = entryXml("DE", "", "Profile", "de.test", "80", {"http"}, "/p");
  const std::string kept = announced("US", "kept.test");
  const std::string left = announced("DE", "left.test");
  struct Case {
    const char* name;
    std::string text;
    bool found;
  };
  const Case cases[] = {
      {"first entry", file({kept, us, de}), true},
      {"between entries the copy leaves out", file({us, de, left, de}), true},
      {"last entry", file({us, de, left}), true},
      {"no such entry", file({us, de}), false},
      {"the first of two", file({us, left, kept}), true},
      {"before the block it is no entry", left + "\n" + file({us}), false},
      {"after the block it is no entry", file({us}, "", left + "\n"), false},
      // The first end tag ends the outer entry, which takes the inner one's fields.
      {"inside another entry's text",
       file({us,
             "<Service-Provider-Connection-Information-Entry><Country-Region>DE"
             "</Country-Region>" +
                 left + "\n" + de}),
       true},
      {"a state the machine is in", file({entryXml("US", "MN", NAME, "mn.test", "1", {"http"}, "")}), true},
      {"with every field and text between entries",
       file({us, "<Note>x</Note>",
             entryXml("*", "", NAME, "all.test", "8443", {"https", "", "tcp"}, "/a?b", "192.0.2.7")}),
       true},
      {"an FTP flag that never closes", file({us, left}, "<FTP-Supported>true\n"), false},
      {"an interval that never closes, inside an entry",
       "<Service-Provider>Dravik</Service-Provider>\n" + BLOCK +
           "<Service-Provider-Connection-Information-Entry><Country-Region>US</Country-Region>"
           "<Update-Interval>3</Service-Provider-Connection-Information-Entry>" +
           left + BLOCK_END,
       false},
      {"a configuration date that never closes in the block",
       "<Service-Provider>Dravik</Service-Provider>\n" + BLOCK + "<Configuration-Date>x" + left + BLOCK_END +
           "</Configuration-Date>",
       false},
      {"no block start", "<Service-Provider>Dravik</Service-Provider>\n" + left + BLOCK_END, false},
      {"the block end before its start", BLOCK_END + file({left}), false},
      {"no block end", "<Service-Provider>D</Service-Provider>" + BLOCK + left, false},
      {"a NUL byte", file({us, left}, std::string("<!-- a\0b -->\n", 13)), true},
      {"an entry field that never closes",
       file({us,
             "<Service-Provider-Connection-Information-Entry>"
             "<Country-Region>DE</Country-Region><Host-Name>x"
             "</Service-Provider-Connection-Information-Entry>",
             left}),
       false},
      {"a transport that never closes",
       file({left,
             "<Service-Provider-Connection-Information-Entry>"
             "<Supported-Transports>http"
             "</Service-Provider-Connection-Information-Entry>"}),
       false},
      {"an entry that never ends before the block end",
       file({left, "<Service-Provider-Connection-Information-Entry><Country-Region>US</Country-Region>"}), false},
      {"cut parts: phone list in a left-out entry, two VPN parts, signature with attributes",
       file({"<Service-Provider-Connection-Information-Entry><Country-Region>DE</Country-Region>"
             "<Service-Provider-Phone-List>a</Service-Provider-Phone-List>"
             "</Service-Provider-Connection-Information-Entry>",
             left},
            "<VPN-Configuration>1</VPN-Configuration><VPN-Configuration>2</VPN-Configuration>"
            "<Service-Provider-Phone-List>b</Service-Provider-Phone-List>"
            "<Service-Provider-Phone-List-Authentication>c</Service-Provider-Phone-List-Authentication>"
            "<VPN-Authentication>d</VPN-Authentication>",
            "<ds:Signature xmlns:ds=\"x\"><ds:SignatureValue>e</ds:SignatureValue></ds:Signature>\n"),
       true},
      {"a cut that joins a start tag for the next cut",
       file({left},
            "<VPN-Con<Service-Provider-Phone-List>a</Service-Provider-Phone-List>figuration>b"
            "</VPN-Configuration>"),
       true},
      {"a cut part that never closes", file({left}, "<VPN-Authentication>d"), false},
      {"a large file read in many pieces", largeFile(left), true},
  };
  for (const Case& c : cases) {
    root.write("conn/source.xml", c.text);
    root.remove(LOCAL);
    const Outcome expected = inTwoPasses();
    root.remove(LOCAL);
    const Outcome actual = inOnePass();
    EXPECT_EQ(actual.failure, expected.failure) << c.name;
    EXPECT_EQ(actual.copy, expected.copy) << c.name;
    EXPECT_EQ(actual.entry, expected.entry) << c.name;
    EXPECT_EQ(actual.trace, expected.trace) << c.name;
    EXPECT_EQ(expected.entry.getXServiceDestination() == NAME, c.found) << c.name;

    // The copy appended to a text that holds something already: the same copy after it.
    if (expected.failure) continue;
    std::string appended = "held\n";
    veskl::SpConfigParser::formatSpecDoc(source(), &appended, "US", "MN");
    EXPECT_EQ(appended, "held\n" + expected.copy) << c.name;
  }
}
