/*
 * Builds a folder of generated files and starts the local servers that hand them out. The
 * constructor does all the work in a fixed order: directories, certificates, file servers, profile
 * server, then the location file and the packages, and last the optional proxy. The accessors then
 * give out what it left in the members.
 */
#include "provider/LocalProvider.h"

#include <random>

#include "ExampleUtil.h"

namespace veskexample {

const std::string LocalProvider::NAME = "Dravik";
const std::string LocalProvider::UPLOAD_PATH = "/upload";
const std::string LocalProvider::PROXY_USER = "example";

namespace {

const long long PACKAGE_SIZES[] = {300 * 1024, 1 << 20, 2 << 20, 4 << 20};

// Bytes that differ from package to package and from run to run.
std::string packageBytes(long long size) {
  // One 32-bit random seed starts the generator, and the low byte of each 64-bit number it yields
  // becomes one package byte.
  std::mt19937_64 generator(std::random_device{}());
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// The values go into the XML unescaped, so none of them may contain characters such as & or <.
std::string entry(const std::string& destination, int port, const std::string& transport, const std::string& uri) {
  return "<Service-Provider-Connection-Information-Entry><Country-Region>US</Country-Region>"
         "<Service-Destination>" +
         destination + "</Service-Destination><Host-Name>127.0.0.1</Host-Name><Port>" + std::to_string(port) +
         "</Port><Supported-Transports>" + transport + "</Supported-Transports><URI>" + uri +
         "</URI></Service-Provider-Connection-Information-Entry>\n";
}

}  // namespace

LocalProvider::LocalProvider(const std::string& folder, bool withProxy) : folder_(folder) {
  // Whatever an earlier run left in the folder goes first, so the folder must hold nothing worth
  // keeping.
  removeTree(folder_);
  for (const std::string& dir : {folder_ + "/keys", servedDir() + "/sp", servedDir() + "/packages", uploadsDir()})
    makeDirectories(dir);
  certificates_ = std::make_unique<ProviderCertificates>(folder_ + "/keys");
  const TlsFiles tls = certificates_->server();
  files_ = std::make_unique<FileServer>(servedDir(), UPLOAD_PATH, uploadsDir());
  secureFiles_ = std::make_unique<FileServer>(servedDir(), UPLOAD_PATH, uploadsDir(), &tls);
  profile_ = std::make_unique<ProfileServer>(certificates_->serverKeyAndCertificate());
  // Publishing comes after the servers are up because the location file names the ports they were
  // given.
  publishProviderFile();
  publishPackages();
  if (!withProxy) return;
  makeDirectories(folder_ + "/proxy");
  proxyPassword_ = randomText(20);
  proxy_ = std::make_unique<ProxyProcess>(folder_ + "/proxy", PROXY_USER, proxyPassword_);
}

// Members go in reverse order of declaration: the proxy ends first, then the profile service and
// the file servers. The folder stays on disk.
LocalProvider::~LocalProvider() = default;

std::string LocalProvider::providerFileUrl(bool compressed) const {
  return compressed ? secureFiles_->url("/sp/" + NAME + ".xml.gzip") : files_->url("/sp/" + NAME + ".xml");
}

void LocalProvider::publishProviderFile() {
  const std::string text = "<Service-Provider>" + NAME +
                           "</Service-Provider>\n<HTTPS-Supported>true</HTTPS-Supported>\n" +
                           "<Service-Provider-Connection-Information>\n"
                           "<Configuration-Date>2026-12-29</Configuration-Date>\n" +
                           entry("Profile_1", profile_->port(), "https", "/profile") +
                           entry("SP_Config_1", secureFiles_->port(), "https", "/sp/" + NAME + ".xml.gzip") +
                           entry("Update_Order_1", files_->port(), "http", "/packages") +
                           entry("Problem_Report_1", secureFiles_->port(), "https", UPLOAD_PATH) +
                           "</Service-Provider-Connection-Information>\n";
  writeFile(servedDir() + "/sp/" + NAME + ".xml", text);
  writeGzipFile(servedDir() + "/sp/" + NAME + ".xml.gzip", text);
}

void LocalProvider::publishPackages() {
  int index = 0;
  for (const long long size : PACKAGE_SIZES) {
    const std::string name = "package-" + std::to_string(++index) + ".bin";
    const std::string path = servedDir() + "/packages/" + name;
    // The file is written before it is hashed below, so the published SHA-256 describes the bytes
    // on disk. The counter is already raised here: packages 1 and 3 get plain HTTP addresses, 2
    // and 4 get TLS ones.
    writeFile(path, packageBytes(size));
    // Half of them over TLS.
    const std::string url = (index % 2 == 0 ? secureFiles_ : files_)->url("/packages/" + name);
    packages_.push_back({name, url, size, sha256OfFile(path)});
  }
}

}  // namespace veskexample
