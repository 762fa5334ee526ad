// The connectivity sentences, row by row against the reference table, and their lookups.
#include <string>

#include "cmn/VeskMessage.h"
#include "conn/ConnectivityResourceBundle.h"
#include "conn/Messages.h"
#include "gtest/gtest.h"
#include "location/url/ExpectedSentences.h"

namespace {

using veskl::ConnectivityResourceBundle;
using veskl::Messages;

TEST(ConnectivityMessages, TableMatchesRowByRow) {
  const auto& rows = ConnectivityResourceBundle::contents;
  ASSERT_EQ(EXPECTED_SENTENCES.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const ExpectedSentence& want = EXPECTED_SENTENCES[i];
    EXPECT_EQ(want.key, rows[i].first) << "row " << i + 1;
    EXPECT_EQ(want.text, rows[i].second) << "row " << i + 1;
    EXPECT_EQ(want.text, ConnectivityResourceBundle::getString(want.key));
    if (want.id != 0) {
      EXPECT_EQ(want.key, veskl::VeskMessage::convertIdToString(want.id));
      EXPECT_EQ(want.text, Messages::getString(want.id));
    }
  }
}

TEST(ConnectivityMessages, SharedAndTrailingTexts) {
  EXPECT_EQ(' ', Messages::getString(8300).back());
  EXPECT_EQ(Messages::getString(8306), Messages::getString(8333));
  EXPECT_EQ(Messages::getString(8307), Messages::getString(8334));
  EXPECT_NE(std::string::npos, Messages::getString(8306).find("condition.  Retry"));
  EXPECT_EQ("The following parameter is NULL: ", Messages::getString(veskl::VeskMessage::ConnNullParameter));
  EXPECT_EQ("The following parameter is not valid: ", Messages::getString(veskl::VeskMessage::ConnNotValidParameter));
  EXPECT_EQ("Conn.InvalidURL", veskl::VeskMessage::getString(8318));
  EXPECT_NE("Conn.InvalidURL", Messages::getString(8318));
}

TEST(ConnectivityMessages, IdsWithoutASentenceReadAsTheirName) {
  struct Case {
    int id;
    const char* text;
  } cases[] = {
      {8203, "Cmn.ConfigInterfaceError"}, {8311, "Conn.ServiceProviderConfigTemporaryError"},
      {8335, "Conn.ConnKeyStoreError"},   {8337, "MessageID = 8337"},
      {8338, "MessageID = 8338"},         {0, "MessageID = 0"},
      {8000, "Gen.ParameterError"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, Messages::getString(c.id)) << c.id;
}

TEST(ConnectivityMessages, UnknownKeysComeBackUnchanged) {
  EXPECT_EQ("The following file can not be created: ", ConnectivityResourceBundle::getString("Conn.FileNotCreated"));
  EXPECT_EQ("The following path ID duplicates an existing path ID: ",
            ConnectivityResourceBundle::getString("Conn.DuplicatePathID"));
  for (const std::string key : {"conn.invalidurl", "Conn.InvalidURL ", "", "Conn.InvalidUR"})
    EXPECT_EQ(key, ConnectivityResourceBundle::getString(key));
}

}  // namespace
