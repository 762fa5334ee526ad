#include "ExampleHost.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ExampleUtil.h"
#include "cmn/Config.h"
#include "cmn/DownloadCriteria.h"
#include "cmn/DownloadPackage.h"
#include "cmn/HTTPTransport.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/ProfileContext.h"
#include "cmn/SystemContext.h"
#include "cmn/SystemContextException.h"
#include "cmn/UploadManager.h"
#include "cmn/VeskCopy.h"
#include "cmn/VeskSoapUtil.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "conn/PathType.h"
#include "conn/ServiceChecker.h"
#include "conn/URL.h"
#include "soapH.h"

namespace veskexample {

const std::string ExampleHost::PROXY_PASSWORD_HANDLE = "exampleProxyPassword";

namespace {

const std::string NO_DMI_HINT =
    "(empty: this machine offers no DMI data under /sys/class/dmi/id, where biosinfo reads it)";
const std::string CONTACT_EMAIL = "@example.invalid";

std::string orHint(const std::string& value, const std::string& hint) { return value.empty() ? hint : value; }

std::string architectureInWords(int code) {
  switch (code) {
    case 0:
      return "0 (the x86 family: Intel or AMD)";
    case 1:
      return "1 (IBM POWER)";
    case 2:
      return "2 (IBM Z, s390)";
    default:
      return std::to_string(code) + " (unknown)";
  }
}

std::string megabytes(long long bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f MiB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "(none)" : text;
}

veskl::VeskOwned<protocol__Contact> contact(const std::string& name, const std::string& organization) {
  veskl::VeskOwned<protocol__Contact> made(new protocol__Contact());
  made->name = new std::string(name);
  made->organization = new std::string(organization);
  std::string mail = name;
  for (char& c : mail) c = c == ' ' ? '.' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  made->email.push_back(mail + CONTACT_EMAIL);
  return made;
}

std::vector<std::string> contactNames(const std::vector<protocol__Contact*>& contacts) {
  std::vector<std::string> names;
  for (const protocol__Contact* c : contacts) names.push_back(c->name != nullptr ? *c->name : "");
  return names;
}

// One multipart POST of the file to the upload receiver, complete on 200.
veskl::VeskOwned<protocol__DataPort> uploadPort(const std::string& host, const std::string& path) {
  auto* part = new protocolHTTP__FilePart();
  part->name = new std::string("report");
  part->fileName = new std::string("machine-report.txt");
  auto* status = new protocolHTTP__StatusCodeInformation();
  status->code = new int(200);
  status->interpretation = new protocolHTTP__StatusCodeInterpretation(protocolHTTP__StatusCodeInterpretation__success);
  status->directive = new protocolHTTP__StatusCodeDirective(protocolHTTP__StatusCodeDirective__complete);
  auto* exchange = new protocolHTTP__HttpPost();
  exchange->request = new protocolHTTP__HttpPostRequest();
  exchange->request->host = new std::string(host);
  exchange->request->path = new std::string(path);
  exchange->request->userAgent = new std::string("vesk-example-host");
  exchange->request->contentType = new std::string("multipart/form-data");
  exchange->request->parts.push_back(part);
  exchange->response = new protocolHTTP__HttpPostResponse();
  exchange->response->statusCodes.push_back(status);
  auto* detail = new protocol__ExchangeDetail();
  detail->exchanges.push_back(exchange);
  veskl::VeskOwned<protocol__DataPort> port(new protocol__DataPort());
  port->transport = new protocol__Transport(protocol__Transport__https);
  port->transportDetails.push_back(detail);
  return port;
}

}  // namespace

ExampleHost::ExampleHost(LocalProvider& provider, const std::string& folder, StepReport& report)
    : provider_(provider), folder_(folder), report_(report), viaProxy_(provider.proxy() != nullptr) {}

void ExampleHost::describeProvider() {
  report_.fact("provider", LocalProvider::NAME + ", in " + provider_.folder());
  report_.fact("plain file server", provider_.files().url("/") + " (location file, packages)");
  report_.fact("TLS file server", provider_.secureFiles().url("/") + " (location file, packages, uploads to " +
                                      LocalProvider::UPLOAD_PATH + ")");
  report_.fact("profile service", provider_.profile().url("/profile") + " (gSOAP, TLS)");
  report_.fact("certificate authority", provider_.caFile() + " (made for this run; signs the TLS servers)");
  if (viaProxy_)
    report_.fact("proxy", "tinyproxy on 127.0.0.1:" + std::to_string(provider_.proxy()->port()) +
                              ", Basic authentication as user \"" + LocalProvider::PROXY_USER + "\"");
}

std::string ExampleHost::connectProperties() const {
  using veskl::Config;
  const std::string scope = "_" + LocalProvider::NAME + ".";
  std::string text = "# The machine's place: country or region, and state or province.\n" + Config::COUNTRY_REGION +
                     " = US\n" + Config::STATE_PROVINCE + " = MN\n" +
                     "# Where the provider's location file is kept, and where to fetch it from.\n" + scope +
                     Config::SP_LOCATION_DEFINITION_FILE + " = sp" + LocalProvider::NAME + ".xml\n" + scope +
                     Config::SP_LOCATION_URL + " = " + provider_.providerFileUrl(true) + "\n" + scope +
                     Config::SP_LOCATION_URL + "_1 = " + provider_.providerFileUrl(false) + "\n";
  if (!viaProxy_) return text;
  // The password is not here: the library asks the secure store for it by its handle.
  return text + "# Only through the customer's HTTP proxy.\n" + Config::DIRECT_LAN_CONNECT_ENABLED + " = NO\n" +
         Config::CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED + " = YES\n" + Config::CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_ +
         "1 = 127.0.0.1\n" + Config::CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_ +
         "1 = " + std::to_string(provider_.proxy()->port()) + "\n" + Config::CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_ +
         "1 = " + LocalProvider::PROXY_USER + "\n" + Config::CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_ +
         "1 = " + PROXY_PASSWORD_HANDLE + "\n";
}

void ExampleHost::prepareRootDataDirectory() {
  const std::string root = rootDir();
  removeTree(root);
  makeDirectories(root + "/conn");
  // The library never creates its property files: the host ships them.
  writeFile(root + "/" + veskl::Config::BASE,
            veskl::Config::CONNECTIVITY_CONFIG_DIR + " = " + root + "/conn\n" +
                veskl::Config::DOWNLOAD_CONCURRENT_TASKS_NUM + " = 4\n" + veskl::Config::REQUEST_TIMEOUT + " = 30\n" +
                veskl::Config::RETRY_WAIT_INTERVAL + " = 1\n" + veskl::Config::DOWNLOAD_RETRY_WAIT_TIME + " = 1\n");
  writeFile(root + "/" + veskl::Config::CONNECT, connectProperties());
  writeFile(root + "/TrustList.pem", readFile(provider_.caFile()));
  writeFile(root + "/InventoryCollectionConfig.properties", std::string("BinDirectory = ") + VESK_BIOSINFO_DIR + "\n");
  veskl::Config::setRootDataDirectory(root);
  report_.fact("root data directory", veskl::Config::getRootDataDirectory());
  report_.line(veskl::Config::BASE + ": the location file folder (conn/), 4 download workers, time-outs");
  report_.line(veskl::Config::CONNECT + ": country US, state MN, where the provider's location file comes from" +
               std::string(viaProxy_ ? ", the proxy and its user" : ""));
  report_.line("TrustList.pem: the provider's CA; TLS peers must authenticate against it");
  report_.line("conn/ is empty: the provider's location file is fetched on first use");
  if (!viaProxy_) return;
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely(provider_.proxyPassword(), PROXY_PASSWORD_HANDLE);
  report_.line("the proxy password is held only in the library's secure store (handle \"" + PROXY_PASSWORD_HANDLE +
               "\"), in no file");
}

void ExampleHost::printMachineFacts() {
  veskl::PlatformExtensionIfc* extension = veskl::PlatformExtensionIfc::getPlatformExtension();
  const veskl::SystemIdentity identity = extension->retrieveSystemIdentityInfo();
  report_.fact("manufacturer", orHint(identity.getManufacturer(), NO_DMI_HINT));
  report_.fact("machine type", orHint(identity.getMachineType(), NO_DMI_HINT));
  report_.fact("model", orHint(identity.getModel(), NO_DMI_HINT));
  report_.fact("serial number", orHint(identity.getSerialNumber(), NO_DMI_HINT));
  report_.fact("partition",
               orHint(identity.getPartitionId(), "(empty: only logically partitioned POWER machines have one)"));
  report_.fact("host name", orHint(identity.getHostName(), "(empty: the machine has no host name)"));
  report_.fact("host address", orHint(identity.getHostAddress(), "(empty: the host name resolves to no address)"));
  const veskl::SystemLocale locale = extension->retrieveSystemLocaleInfo();
  report_.fact("country and state", locale.getCountryRegion() + " " + locale.getStateProvince() +
                                        " (country or region " + locale.getCountryRegion() + ", state or province " +
                                        orHint(locale.getStateProvince(), "not given") + ")");
  veskl::SystemContext* context = veskl::SystemContext::getContext(veskl::getConfigurationProperties());
  report_.fact("operating system", context->getOperatingSystemType() + " " + context->getOperatingSystemVersion());
  try {
    report_.fact("architecture", architectureInWords(context->getSystemArchitecture()));
  } catch (const veskl::SystemContextException& e) {
    report_.fact("architecture", "(unknown: " + e.getDefinedMessage().getMessageText() + ")");
  }
  std::string localTime = context->getLocalDateTime();
  while (!localTime.empty() && localTime.back() == '\n') localTime.pop_back();
  report_.fact("local time", localTime);
}

std::string ExampleHost::pathInWords(const std::string& pathType, const std::string& proxyHost, int proxyPort,
                                     const std::string& proxyUser) const {
  if (pathType == veskl::PathType::DirectLANConnect_.getValue()) return pathType + ": straight to the provider";
  return pathType + ": through the HTTP proxy " + proxyHost + ":" + std::to_string(proxyPort) + " as user \"" +
         proxyUser + "\"";
}

void ExampleHost::openPathWithUpdate() {
  const Marks before = mark();
  const auto started = std::chrono::steady_clock::now();
  const veskl::ConnectivityPath path = veskl::ConnectivityService::openPath("", veskl::ConnectivityService::Profile_1);
  const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  report_.fact("path", pathInWords(path.getCurrentPathType().getValue(), path.getProxyHostName(),
                                   path.getProxyPortNumber(), path.getProxyUserid()));
  report_.fact("destination", path.getURL().toString());
  const std::string kept = rootDir() + "/conn/sp" + LocalProvider::NAME + ".xml";
  const std::string location = rootDir() + "/conn/serviceProvider" + LocalProvider::NAME + "LocationDefinition.xml";
  if (fileSize(kept) <= 0 || fileSize(location) <= 0)
    throw std::runtime_error("the provider's location file was not brought up to date");
  report_.line("fetched the provider's location file (gzip) and unpacked it to conn/sp" + LocalProvider::NAME +
               ".xml, " + std::to_string(fileSize(kept)) + " bytes");
  report_.line("the entries for US MN are in conn/serviceProvider" + LocalProvider::NAME +
               "LocationDefinition.xml; the check is recorded in " + veskl::Config::CONNECT);
  report_.line("opening took " + std::to_string(static_cast<int>(millis)) + " ms, the download included");
  reportProviderSide(before);
  if (path.getURL().getPort() != provider_.profile().port())
    throw std::runtime_error("the path leads to " + path.getURL().toString() + ", not to the profile service");
}

void ExampleHost::checkConnectivity() {
  const Marks before = mark();
  const std::vector<std::string> services = {"Profile", "Update_Order", "Problem_Report"};
  veskl::ServiceChecker checker("", services, "");
  checker.prepareConnectivity();
  const bool reached = checker.testConnectivity();
  report_.line(std::string("services probed: ") + joined(services) +
               (viaProxy_ ? ", each by an HTTP CONNECT tunnel through the proxy" : ", each by a TCP connection"));
  reportProviderSide(before);
  if (!reached) throw std::runtime_error("some service of the provider cannot be reached");
  report_.line("every service answered: the provider can be reached from this machine");
}

void ExampleHost::useProfile() {
  const Marks before = mark();
  veskl::ProfileContext context;
  context.associateWithDefaultProfile();
  context.refresh();
  report_.line("registered and fetched the profile; the library keeps the credentials in its secure store");
  report_.fact("entity id", context.getEntityId());
  report_.fact("contacts now", joined(contactNames(context.getContacts())));
  const veskl::VeskOwned<protocol__Contact> pat = contact("Pat Example", "Example Operations");
  context.addContacts({pat.get()});
  report_.fact("after add", joined(contactNames(context.getContacts())));
  const veskl::VeskOwned<protocol__Contact> sam = contact("Sam Example", "Example Operations");
  const veskl::VeskOwned<protocol__Contact> kim = contact("Kim Example", "Example Support");
  context.setContacts({sam.get(), kim.get()});
  const std::vector<std::string> now = contactNames(context.getContacts());
  report_.fact("after set", joined(now));
  report_.fact("last transaction", context.getLastTransactionId());
  reportProviderSide(before);
  const std::vector<std::string> held = provider_.profile().contactsOf(context.getEntityId());
  report_.fact("provider holds", joined(held));
  if (held != now || now != std::vector<std::string>{"Sam Example", "Kim Example"})
    throw std::runtime_error("the profile the provider holds differs from the host's");
  context.close();
}

void ExampleHost::downloadPackages() {
  const Marks before = mark();
  const std::string target = folder_ + "/downloads";
  removeTree(target);
  makeDirectories(target);
  std::deque<veskl::DownloadPackage> records;
  std::vector<veskl::DownloadPackage*> list;
  long long total = 0;
  for (const PublishedPackage& published : provider_.packages()) {
    veskl::DownloadPackage& record = records.emplace_back();
    record.setDownloadURL(published.url);
    record.setSize(static_cast<long>(published.size));
    list.push_back(&record);
    total += published.size;
  }
  const veskl::ConnectivityPath path =
      veskl::ConnectivityService::openPath("", veskl::URL(provider_.packages().front().url));
  const veskl::DownloadCriteria criteria(static_cast<long>(total), 300);
  veskl::HTTPTransport transport(list, &criteria, target, &path);
  const auto started = std::chrono::steady_clock::now();
  transport.download();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  report_.line(std::to_string(list.size()) + " packages, " + megabytes(total) + ", by 4 worker threads in " +
               std::to_string(static_cast<int>(seconds * 1000)) + " ms, into " + target);
  report_.line(
      "the library asks for each package twice: first for its status, stopping once the headers have "
      "come, then for the file itself");
  reportProviderSide(before);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PublishedPackage& published = provider_.packages()[i];
    const std::string file = target + "/" + published.name;
    if (records[i].getState() != veskl::DownloadPackage::DOWNLOADED || sha256OfFile(file) != published.sha256)
      throw std::runtime_error(published.name + " did not arrive intact");
  }
  report_.line("each package is marked downloaded, and its size and SHA-256 match what the provider published");
}

void ExampleHost::uploadFile() {
  const Marks before = mark();
  const std::string file = folder_ + "/machine-report.txt";
  std::string text = "Machine report of the example host\n";
  for (int line = 0; line < 20000; ++line) text += "line " + std::to_string(line) + ": all well\n";
  writeFile(file, text);
  const veskl::VeskOwned<protocol__DataPort> port =
      uploadPort(provider_.secureFiles().url(""), LocalProvider::UPLOAD_PATH);
  veskl::ConnectivityPath path = veskl::ConnectivityService::openPath("", veskl::ConnectivityService::Problem_Report_1);
  const std::unique_ptr<veskl::UploadManager> upload(
      veskl::UploadManager::createUploadInstance(file, port.get(), &path));
  upload->upload();
  report_.line("posted " + file + " (" + megabytes(fileSize(file)) + ") as multipart/form-data over TLS");
  reportProviderSide(before);
  const std::vector<ReceivedFile> received = provider_.secureFiles().uploads();
  if (received.empty() || received.back().sha256 != sha256OfFile(file))
    throw std::runtime_error("the provider did not receive the file intact");
  report_.line("the provider stored it as " + received.back().storedPath + "; its SHA-256 matches");
}

ExampleHost::Marks ExampleHost::mark() {
  return {provider_.files().requests().size(), provider_.secureFiles().requests().size(),
          provider_.profile().calls().size(), viaProxy_ ? provider_.proxy()->log().size() : 0};
}

void ExampleHost::reportProviderSide(const Marks& since) {
  reportFileRequests(provider_.files(), since.files, "http");
  reportFileRequests(provider_.secureFiles(), since.secureFiles, "https");
  const std::vector<ProfileServer::Call> calls = provider_.profile().calls();
  for (std::size_t i = since.profileCalls; i < calls.size(); ++i)
    report_.line("provider saw: SOAP " + calls[i].operation + (calls[i].user.empty() ? "" : " by " + calls[i].user) +
                 " -> " + calls[i].answer);
  if (viaProxy_) reportProxyRequests(since.proxyLog);
}

// The proxy's requests since the mark, each kind once with its count.
void ExampleHost::reportProxyRequests(std::size_t since) {
  static const std::string REQUEST = "]: Request (file descriptor ";
  const std::string log = provider_.proxy()->log();
  std::vector<std::pair<std::string, int>> seen;
  for (std::size_t at = log.find(REQUEST, since); at != std::string::npos; at = log.find(REQUEST, at + 1)) {
    const std::size_t start = log.find("): ", at);
    const std::size_t end = log.find(" HTTP/", start);
    if (start == std::string::npos || end == std::string::npos) break;
    std::string request = log.substr(start + 3, end - start - 3);
    const auto known = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == request; });
    if (known == seen.end())
      seen.emplace_back(std::move(request), 1);
    else
      ++known->second;
  }
  for (const auto& [request, count] : seen)
    report_.line("proxy saw: " + request + (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
}

void ExampleHost::checkProxyPasswordKept() {
  const std::string& password = provider_.proxyPassword();
  for (const std::string& file : filesBelow(folder_)) {
    if (readFile(file).find(password) != std::string::npos)
      throw std::runtime_error("the proxy password stands in " + file);
  }
  report_.line(
      "searched every file of the run (property files, location files, trace, downloads): the password "
      "stands in none");
  for (const ServedRequest& request : provider_.files().requests()) {
    if (request.via.empty()) throw std::runtime_error(request.target + " went around the proxy");
  }
  report_.line("every plain HTTP request reached the provider through the proxy; TLS ones through its tunnels");
}

void ExampleHost::reportFileRequests(FileServer& server, std::size_t since, const std::string& scheme) {
  const std::vector<ServedRequest> requests = server.requests();
  for (std::size_t i = since; i < requests.size(); ++i) {
    const ServedRequest& r = requests[i];
    const long long bytes = r.method == "POST" ? r.bytesReceived : r.bytesSent;
    std::string line = "provider saw: " + r.method + " " + scheme + " " + r.target + " -> " + std::to_string(r.status) +
                       ", " + std::to_string(bytes) + (r.method == "POST" ? " bytes received" : " bytes sent");
    if (!r.via.empty()) line += ", via " + r.via;
    report_.line(line);
  }
}

}  // namespace veskexample
