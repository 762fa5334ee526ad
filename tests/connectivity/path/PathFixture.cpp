#include "connectivity/path/PathFixture.h"

#include "conn/SecurityType.h"
#include "conn/URL.h"

namespace vesktest {

const char* const LOCAL_LOCATION_FILE =
    "<Service-Provider>Dravik</Service-Provider>\n"
    "<HTTPS-Supported>true</HTTPS-Supported>\n"
    "<Service-Provider-Connection-Information>\n"
    "<Configuration-Date>2024-05-01</Configuration-Date>\n"
    "<Service-Provider-Connection-Information-Entry><Country-Region>US</Country-Region>"
    "<Service-Destination>Profile</Service-Destination><Host-Name>127.0.0.1</Host-Name><Port>8080</Port>"
    "<Supported-Transports>http</Supported-Transports><URI>/services/Profile</URI>"
    "</Service-Provider-Connection-Information-Entry>\n"
    "</Service-Provider-Connection-Information>\n";

PathFixture::PathFixture(const std::string& connect)
    : root("", connect), destination(veskl::URL("http://127.0.0.1:8080/services/Profile"), nullptr) {
  root.write("conn/serviceProviderDravikLocationDefinition.xml", LOCAL_LOCATION_FILE);
  config = std::make_unique<veskl::Config>(veskl::Config::CONNECT);
  location = std::make_unique<veskl::LocationDefinition>("", true);
}

std::string PathFixture::localFile() const { return root.file("conn/serviceProviderDravikLocationDefinition.xml"); }

veskl::ConnectivityPath PathFixture::open(const veskl::DestinationEntry& target) const {
  return veskl::ConnectivityPath(veskl::Config::SP_DRAVIK, &veskl::SecurityType::APPL_SPECIFIC, -1, 50, 0, &target,
                                 "Profile", false, config.get(), location.get(), nullptr);
}

std::string describeCandidate(const veskl::CandidatePath& candidate) {
  const std::string type = candidate.getPathType().getValue();
  const std::string word = (type == "DirectLANConnect"            ? "L"
                            : type == "CustomerSuppliedHTTPProxy" ? "C"
                                                                  : "S") +
                           std::to_string(candidate.getPriority());
  if (type == "DirectLANConnect") return word;
  return word + " " + candidate.getProxyHost() + ":" + std::to_string(candidate.getProxyPort());
}

std::string describeTried(const veskl::ConnectivityPath& path) {
  std::string text;
  for (const veskl::CandidatePath& candidate : path.getTriedPaths())
    text += (text.empty() ? "" : ", ") + describeCandidate(candidate);
  return text;
}

}  // namespace vesktest
