/*
 * Checks which candidate paths are chosen from the connectivity file, and in what order. Each case
 * writes a file into a temporary data directory, calls choosePath and turns the resulting list
 * into one line of text, so a single comparison covers kind, priority, proxy and credentials. The
 * file is read again for each choice, which lets one directory serve many cases. The other tests
 * look at the trace as well: what is logged when the file is missing, what a normal choice logs,
 * and how many lookups a huge list size costs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmn/Config.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "conn/ConnectivityPriorityManager.h"
#include "conn/SecurityType.h"

using veskl::CandidatePath;
using veskl::CandidatePathList;
using veskl::ConnectivityPriorityManager;
using veskl::SecurityType;

namespace {

// One word per candidate, in list order: "L10" for a direct LAN path of priority 10,
// "C1 host:port user handle" for a customer proxy, "S30 ..." for a provider-scoped one.
std::string describe(CandidatePathList* list) {
  std::string text;
  for (CandidatePath* c = list->getFirstCandidatePath(); c != nullptr; c = list->getNextCandidatePath()) {
    if (!text.empty()) text += " | ";
    const std::string type = c->getPathType().getValue();
    // A type that is neither direct LAN nor customer proxy is shown as "S". The priority printed
    // is the clamped one, so a configured 150 reads as 99.
    text += (type == "DirectLANConnect"            ? "L"
             : type == "CustomerSuppliedHTTPProxy" ? "C"
                                                   : "S") +
            std::to_string(c->getPriority());
    // A direct path has no proxy to show, so its word ends after the priority.
    if (type == "DirectLANConnect") continue;
    text += " " + c->getProxyHost() + ":" + std::to_string(c->getProxyPort());
    // Either credential brings in both, so a user ID without a handle leaves a blank at the end.
    if (!c->getProxyUserid().empty() || !c->getProxyPasswordHandle().empty())
      text += " " + c->getProxyUserid() + " " + c->getProxyPasswordHandle();
  }
  return text;
}

std::string choose(const std::string& provider, bool proxyRequired = false) {
  // The list lives until the end of this function; describe returns its own string, so nothing
  // handed back points into the list.
  auto list =
      ConnectivityPriorityManager::choosePath(provider, &SecurityType::APPL_SPECIFIC, nullptr, {}, proxyRequired);
  return describe(list.get());
}

// There is no priority key, so the candidate gets the lowest value, 1, and sorts ahead of the
// direct path at 10. The closing newline lets cases append further keys.
const std::string CUSTOMER_ON =
    "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=proxy1\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=3128\n";

}  // namespace

// The cases pin how values are read. A switch counts as on only for "YES" in capitals, with blanks
// around it ignored; "yes" turns the direct path off. Numbers are read from the front, so "+42abc"
// is 42, and "high" gives 0, which is clamped to 1.
TEST(ChoosePath, KeyTable) {
  struct Case {
    const char* name;
    // The whole file for this case; keys left out take their defaults. An empty direct priority
    // also falls back to its default of 10, but an empty list size does not: it gives no proxies,
    // like 0 or a negative size.
    std::string connect;
    // Scoped keys are looked up under "_" plus this name and a dot. An empty name stands for
    // Dravik, and one provider's keys or switch do not serve another.
    std::string provider;
    // Drops the direct path and keeps the proxies, so with the defaults alone the list is empty.
    bool proxyRequired;
    // Proxy indexes run from 1 up to and including the list size, and gaps are skipped: size 3
    // with locations 2, 3 and 4 gives p2 and p3.
    std::string expected;
  } cases[] = {
      {"defaults alone", "", "", false, "L10"},
      {"defaults, proxy required", "", "", true, ""},
      {"direct LAN enabled in lower case", "DIRECT_LAN_CONNECT_ENABLED=yes\n", "", false, ""},
      {"direct LAN allowed in mixed case", "DIRECT_LAN_CONNECT_ALLOWED=Yes\n", "", false, ""},
      {"switch with blanks around it", "DIRECT_LAN_CONNECT_ENABLED =  YES  \n", "", false, "L10"},
      {"empty direct priority", "DIRECT_LAN_CONNECT_PRIORITY=\n", "", false, "L10"},
      {"direct priority 0", "DIRECT_LAN_CONNECT_PRIORITY=0\n", "", false, "L1"},
      {"direct priority 150", "DIRECT_LAN_CONNECT_PRIORITY=150\n", "", false, "L99"},
      {"direct priority without digits", "DIRECT_LAN_CONNECT_PRIORITY=high\n", "", false, "L1"},
      {"direct priority with a sign and a tail", "DIRECT_LAN_CONNECT_PRIORITY=+42abc\n", "", false, "L42"},
      {"customer proxies off by default", "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=proxy1\n", "", false, "L10"},
      {"customer proxy without priority sorts first", CUSTOMER_ON, "", false, "C1 proxy1:3128 | L10"},
      {"customer proxies enabled in lower case",
       "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=yes\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=proxy1\n", "", false, "L10"},
      {"proxies not allowed",
       CUSTOMER_ON + "HTTP_PROXY_CONNECT_ALLOWED=NO\n_Dravik.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n"
                     "_Dravik.SP_SCOPED_HTTP_PROXY_LOCATION_1=sp1\n",
       "", false, "L10"},
      {"proxy required keeps the proxies", CUSTOMER_ON, "", true, "C1 proxy1:3128"},
      {"customer proxy with every key",
       CUSTOMER_ON + "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_1=20\nCUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1=proxyuser\n"
                     "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1=handle1\n",
       "", false, "L10 | C20 proxy1:3128 proxyuser handle1"},
      {"customer proxy without port",
       "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=p\n", "", false,
       "C1 p:0 | L10"},
      {"customer proxy at an IPv6 address",
       "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=2001:db8::7\n"
       "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=8080\n",
       "", false, "C1 [2001:db8::7]:8080 | L10"},
      {"index gap and the last index",
       "MAX_CONNECTIVITY_CFG_LIST_SIZE=3\nCUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
       "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_2=p2\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_3=p3\n"
       "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_4=p4\n",
       "", false, "C1 p2:0 | C1 p3:0 | L10"},
      {"list size empty", "MAX_CONNECTIVITY_CFG_LIST_SIZE=\n" + CUSTOMER_ON, "", false, "L10"},
      {"list size 0", "MAX_CONNECTIVITY_CFG_LIST_SIZE=0\n" + CUSTOMER_ON, "", false, "L10"},
      {"list size negative", "MAX_CONNECTIVITY_CFG_LIST_SIZE=-3\n" + CUSTOMER_ON, "", false, "L10"},
      {"list size without digits", "MAX_CONNECTIVITY_CFG_LIST_SIZE=ten\n" + CUSTOMER_ON, "", false, "L10"},
      {"list size beyond ten",
       "MAX_CONNECTIVITY_CFG_LIST_SIZE=12\nCUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
       "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_12=p12\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_13=p13\n",
       "", false, "C1 p12:0 | L10"},
      {"default provider's scoped proxy",
       "_Dravik.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n_Dravik.SP_SCOPED_HTTP_PROXY_LOCATION_1=sp1\n"
       "_Dravik.SP_SCOPED_HTTP_PROXY_PORT_1=8080\n_Dravik.SP_SCOPED_HTTP_PROXY_USERID_1=u\n"
       "_Dravik.SP_SCOPED_HTTP_PROXY_PASSWORD_HANDLE_1=h\n",
       "", false, "L10 | S30 sp1:8080 u h"},
      {"scoped proxy with its priority",
       "_Dravik.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n_Dravik.SP_SCOPED_HTTP_PROXY_LOCATION_1=sp1\n"
       "_Dravik.SP_SCOPED_HTTP_PROXY_PROVIDER_PRIORITY_1=5\n",
       "Dravik", false, "S5 sp1:0 | L10"},
      {"scoped keys without the provider prefix are not the provider's",
       "SP_SCOPED_HTTP_PROXY_ENABLED=YES\nSP_SCOPED_HTTP_PROXY_LOCATION_1=sp1\n", "", false, "L10"},
      {"second provider's scoped proxy",
       "_Acme.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n_Acme.SP_SCOPED_HTTP_PROXY_LOCATION_1=acme1\n"
       "_Dravik.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n_Dravik.SP_SCOPED_HTTP_PROXY_LOCATION_2=dravik2\n",
       "Acme", false, "L10 | S30 acme1:0"},
      {"second provider's keys are not the default provider's",
       "_Acme.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n_Acme.SP_SCOPED_HTTP_PROXY_LOCATION_1=acme1\n", "", false, "L10"},
      {"second provider without its own switch",
       "_Acme.SP_SCOPED_HTTP_PROXY_LOCATION_1=acme1\n_Dravik.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n", "Acme", false, "L10"},
      {"every kind",
       CUSTOMER_ON + "DIRECT_LAN_CONNECT_PRIORITY=40\n_Dravik.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n"
                     "_Dravik.SP_SCOPED_HTTP_PROXY_LOCATION_1=sp1\n",
       "", true, "C1 proxy1:3128 | S30 sp1:0"},
  };
  vesktest::RootDataDir root;
  for (const Case& c : cases) {
    // Replaces the previous content, so no key carries over from one case to the next.
    root.writeConnect(c.connect);
    EXPECT_EQ(choose(c.provider, c.proxyRequired), c.expected) << c.name;
  }
}

TEST(ChoosePath, MissingFileGivesTheEmptyList) {
  vesktest::RootDataDir root;
  root.remove(veskl::Config::CONNECT);
  vesktest::LogCapture log(4);
  // A file that cannot be loaded is neither thrown to the caller nor answered with null: the
  // caller gets a list without candidates and cannot tell it from one where nothing was
  // configured.
  auto list = ConnectivityPriorityManager::choosePath("", &SecurityType::SSL, nullptr, {}, false);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getFirstCandidatePath(), nullptr);
  const auto severe = log.textsStartingWith("vesk:[SEVERE]");
  ASSERT_EQ(severe.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test. The exception
  // text after the prefix is left open.
  EXPECT_EQ(severe[0].rfind("vesk:[SEVERE] msg:Exception loading config file exception:", 0), 0u) << severe[0];
  // The closing trace of the list is not written.
  for (const std::string& text : log.texts()) EXPECT_EQ(text.find("=== CandidatePathList"), std::string::npos);
}

TEST(ChoosePath, TracesItsParametersAndTheList) {
  vesktest::RootDataDir root;
  vesktest::LogCapture log(4);
  auto list = ConnectivityPriorityManager::choosePath("", &SecurityType::SSL, nullptr, {}, true);
  std::vector<std::string> info;
  // Records are filtered by source file, which keeps the traces of the configuration and the list
  // out of the count.
  for (const auto& record : log.records())
    if (record.file == "conn/ConnectivityPriorityManager.cpp") info.push_back(record.text);
  ASSERT_EQ(info.size(), 2u);
  // The provider is traced as it was passed, so the empty name stays empty here although Dravik's
  // keys are read for it.
  EXPECT_EQ(info[0],
            "vesk:[INFO] msg:\n=== choosePath() Parameters ========================================="
            "\nService provider.........: \nSecurity type............: SSL"
            "\nDestinationEntry count...: 0\nProxy required...........: true");
  EXPECT_EQ(info[1], "vesk:[INFO] msg:" + list->toString());
}

// A list size up to the largest int reads only the proxies that exist: each lookup of an
// indexed location is one trace line, so their count is the work done.
TEST(ChoosePath, AHugeListSizeCostsOnlyTheProxiesThatExist) {
  struct Case {
    // Kept as text, since the last value does not fit an int. 99999999999 less 23 times 4294967296
    // is 1215752191, which is above index 999999 but below 2147483647, so p999999 is found and
    // pmax is not.
    const char* size;
    std::string expected;
  } cases[] = {
      {"1000000", "C1 p1:0 | C1 p999999:0 | L10 | S30 s7:0"},
      {"2147483647", "C1 p1:0 | C1 p999999:0 | C1 pmax:0 | L10 | S30 s7:0"},
      {"99999999999", "C1 p1:0 | C1 p999999:0 | L10 | S30 s7:0"},  // narrowed to 32 bits: 1215752191
  };
  vesktest::RootDataDir root;
  for (const Case& c : cases) {
    // Two of the locations must not turn up in any result: "01" is not how index 1 is written, and
    // 2147483648 is one more than an int can hold.
    root.writeConnect(
        std::string("MAX_CONNECTIVITY_CFG_LIST_SIZE=") + c.size +
        "\nCUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=p1\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_999999=p999999\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_2147483647=pmax\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_01=leading zero\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_2147483648=beyond int\n"
        "_Dravik.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n_Dravik.SP_SCOPED_HTTP_PROXY_LOCATION_7=s7\n");
    vesktest::LogCapture log(4);
    EXPECT_EQ(choose(""), c.expected) << c.size;
    int lookups = 0;
    // Each match adds 1, for customer and scoped keys alike, as both contain this text. At most
    // four proxies are found, so a limit of six rules out trying the indexes one by one.
    for (const std::string& text : log.texts()) lookups += text.find("HTTP_PROXY_LOCATION_") != std::string::npos;
    EXPECT_LE(lookups, 6) << c.size;
  }
}
