// Generated provider files for the location and update benchmarks: the text of a file with a
// given number of entries.
#pragma once

#include <cstddef>
#include <string>

namespace veskbench {

// One entry in four belongs to ("US", "MN"); the others name other countries or states.
// Without addresses no entry has an IP-Address element, the case where an unbounded search for
// a field runs on to the end of the file from every entry.
inline std::string generateProviderFile(int entries, bool withAddresses) {
  static const char* const regions[][2] = {{"US", "MN"}, {"US", "KY"}, {"CA", ""}, {"DE", ""}};
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Location-Definition>\n"
      "  <Service-Provider>Dravik</Service-Provider>\n  <Update-Interval>30</Update-Interval>\n"
      "  <HTTP-Supported>true</HTTP-Supported>\n  <HTTPS-Supported>true</HTTPS-Supported>\n"
      "  <Service-Provider-Phone-List>\n    <Service-Provider-Phone-List-Entry>\n"
      "      <Location>Minneapolis</Location>\n      <Phone-Number>555-0100</Phone-Number>\n"
      "    </Service-Provider-Phone-List-Entry>\n  </Service-Provider-Phone-List>\n"
      "  <VPN-Configuration>\n    <Gateway>192.0.2.1</Gateway>\n  </VPN-Configuration>\n"
      "  <Service-Provider-Connection-Information>\n    <Configuration-Date>2024-05-01</Configuration-Date>\n";
  for (int i = 0; i < entries; ++i) {
    const auto& region = regions[i % 4];
    const std::string n = std::to_string(i);
    text += "    <Service-Provider-Connection-Information-Entry>\n      <Country-Region>" + std::string(region[0]) +
            "</Country-Region>\n";
    if (region[1][0] != '\0') text += "      <State-Province>" + std::string(region[1]) + "</State-Province>\n";
    text += "      <Service-Destination>Profile_" + n + "</Service-Destination>\n      <Host-Name>host" + n +
            ".dravik.test</Host-Name>\n";
    if (withAddresses) text += "      <IP-Address>192.0.2." + std::to_string(i % 250) + "</IP-Address>\n";
    text +=
        "      <Port>443</Port>\n      <Supported-Transports>https</Supported-Transports>\n"
        "      <Supported-Transports>http</Supported-Transports>\n      <URI>/services/Profile</URI>\n"
        "    </Service-Provider-Connection-Information-Entry>\n";
  }
  return text +
         "  </Service-Provider-Connection-Information>\n"
         "  <ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">\n"
         "    <ds:SignatureValue>QUJD</ds:SignatureValue>\n  </ds:Signature>\n</Location-Definition>\n";
}

// A provider's file for every country, as an update downloads it: the first entry for this
// machine's country ("US"), the file's own "SP_Config_1" entry half way, and all the others for
// another country, which the local copy leaves out. About 276 bytes an entry.
inline std::string generateUpdateFile(int entries) {
  const auto entry = [](const std::string& country, const std::string& destination, const std::string& host) {
    return "<Service-Provider-Connection-Information-Entry><Country-Region>" + country +
           "</Country-Region><Service-Destination>" + destination + "</Service-Destination><Host-Name>" + host +
           "</Host-Name><Port>443</Port><Supported-Transports>https</Supported-Transports><URI>/p</URI>"
           "</Service-Provider-Connection-Information-Entry>\n";
  };
  const std::string other = entry("DE", "Profile", "profile.example.test");
  std::string text =
      "<Service-Provider>Dravik</Service-Provider>\n<Service-Provider-Connection-Information>\n"
      "<Configuration-Date>2024-05-01</Configuration-Date>\n";
  text.reserve(text.size() + static_cast<std::size_t>(entries) * other.size() + 256);
  for (int i = 0; i < entries; ++i) {
    if (i == 0)
      text += entry("US", "Profile", "127.0.0.1");
    else if (i == entries / 2)
      text += entry("DE", "SP_Config_1", "127.0.0.1");
    else
      text += other;
  }
  return text + "</Service-Provider-Connection-Information>\n";
}

}  // namespace veskbench
