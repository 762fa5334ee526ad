#include "conn/LocationDefinition.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "cmn/Config.h"
#include "cmn/Guard.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "cmn/internal/FileLockHold.h"
#include "cmn/internal/FileReplacement.h"
#include "conn/SpConfigParser.h"

namespace veskl {

const std::string LocationDefinition::CLASSNAME = "veskl::LocationDefinition";
LockWrapper LocationDefinition::sLock_;
std::atomic<bool> LocationDefinition::xValidateLocationSubset_{false};

namespace {

// The provider name becomes part of file names that are written, renamed and removed.
bool isPlainNamePart(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

// One exclusive, waiting hold of the file lock; a refused hold is a temporary error.
FileLockHold exclusiveHold(const std::string& lockFileName, const std::string& methodName) {
  FileLockHold hold(FileLock::getFileLock(lockFileName), true, true);
  if (!hold)
    throwVeskException(LocationDefinition::CLASSNAME, methodName, VeskMessage::ConnServiceProviderConfigTemporaryError,
                       "Location definition file is locked");
  return hold;
}

bool highDraw() { return std::rand() / 2147483647.0 > 0.5; }

// P the URL's protocol, T one of the entry's transports: "http" stands for "tcp" and "zup" too.
bool transportMatches(const std::string& protocol, const std::string& transport) {
  if (stringEqualsIgnoreCase(protocol, "http"))
    return stringEqualsIgnoreCase(transport, "http") || stringEqualsIgnoreCase(transport, "tcp") ||
           stringEqualsIgnoreCase(transport, "zup");
  if (stringEqualsIgnoreCase(protocol, "tcp") || stringEqualsIgnoreCase(protocol, "zup"))
    return stringEqualsIgnoreCase(transport, protocol) || stringEqualsIgnoreCase(transport, "http");
  return stringEqualsIgnoreCase(transport, protocol);
}

// The entry's host name against host, else its IP address against address; empty fields never match.
bool hostMatches(const ConnectionInfoEntry& entry, const std::string& host, const std::string& address) {
  const std::string hostName = entry.getXHostName();
  if (!hostName.empty() && stringEqualsIgnoreCase(hostName, host)) return true;
  const std::string entryAddress = entry.getXIPAddress();
  return !entryAddress.empty() && stringEqualsIgnoreCase(entryAddress, address);
}

// The path, with "?" and the query when there is one.
std::string fileOf(const URL& url) {
  const std::string query = url.getQuery();
  return query.empty() ? url.getPath() : url.getPath() + "?" + query;
}

// What the scoring reads of a URL, taken out once for all entries.
struct UrlParts {
  explicit UrlParts(const URL& url)
      : host(url.getHost()),
        protocol(url.getProtocol()),
        port(url.getPort() == -1 ? url.getDefaultPort() : url.getPort()),
        file(fileOf(url)) {}

  std::string host;
  std::string protocol;
  int port;
  std::string file;
};

// 0 host differs; 1 host; 2 and a transport; 3 and the port; 4 and the URI.
int matchScore(const ConnectionInfoEntry& entry, const UrlParts& url) {
  if (!hostMatches(entry, url.host, url.host)) return 0;
  bool transportFound = false;
  for (const std::string& transport : entry.getXSupportedTransports()) {
    if (transport.empty()) break;
    if (transportMatches(url.protocol, transport)) {
      transportFound = true;
      break;
    }
  }
  if (!transportFound) return 1;
  if (url.port != entry.getXPort()) return 2;
  const std::string uri = entry.getXURI();
  if (uri.empty()) return url.file == "/" ? 4 : 3;
  const std::size_t k = std::min(url.file.size(), uri.size());
  if (k == 0) return 3;
  return stringEqualsIgnoreCase(url.file.substr(0, k), uri.substr(0, k)) ? 4 : 3;
}

// createLocationFile, looking for the entry *name in the same pass when name is not null.
SpConfigParser::Lookup makeLocalCopy(LocationDefinition& definition, const std::string* name,
                                     ConnectionInfoEntry* found) {
  static const std::string METHOD = "createLocationFile()";
  const std::string& CLASSNAME = LocationDefinition::CLASSNAME;
  VESK_ENTRY(CLASSNAME, METHOD);
  const SystemLocale locale = definition.getSystemLocale();
  SpConfigParser::Lookup lookup = SpConfigParser::Lookup::UNKNOWN;
  traceVeskFailuresAndRethrow(TraceLevel::SEVERE, CLASSNAME, METHOD, "Invalid File!", [&] {
    std::string text;
    lookup = SpConfigParser::formatSpecDoc(definition.getFileName(), &text, locale.getCountryRegion(),
                                           locale.getStateProvince(), name, found);
    definition.writeDocumentToFile(&text);
  });
  VESK_EXIT(CLASSNAME, METHOD);
  return lookup;
}

// The lines of getServiceDestination(name) when its parse of the file succeeds, so that an
// update's trace stays as it was when the lookup parsed the file a second time.
void traceLookupOfParsedFile(const std::string& name, bool found) {
  static const std::string LOOKUP = "getServiceDestination(string)";
  static const std::string LAZY_PARSE = "lazyParse()";
  static const std::string PARSE = "parse()";
  static const std::string ENTRIES = "parseSPConnInfoEntry()";
  const std::string& CLASSNAME = LocationDefinition::CLASSNAME;
  VESK_ENTRY(CLASSNAME, LOOKUP);
  VESK_ENTRY(CLASSNAME, LAZY_PARSE);
  VESK_ENTRY(SpConfigParser::CLASSNAME, PARSE);
  VESK_ENTRY(SpConfigParser::CLASSNAME, ENTRIES);
  VESK_EXIT(SpConfigParser::CLASSNAME, ENTRIES);
  VESK_EXIT(SpConfigParser::CLASSNAME, PARSE);
  VESK_EXIT(CLASSNAME, LAZY_PARSE);
  if (!found) VESK_TRACE(WARNING, CLASSNAME, LOOKUP, "Entry " + name + " not Found", nullptr);
  VESK_EXIT(CLASSNAME, LOOKUP);
}

}  // namespace

LocationDefinition::LocationDefinition(std::string provider, bool create) {
  static const std::string METHOD = "LocationDefinition()";
  VESK_ENTRY(CLASSNAME, METHOD);
  init();
  serviceProvider = provider.empty() ? Config::SP_DRAVIK : provider;
  std::string directory;
  std::string name;
  const bool found =
      traceVeskFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, "Exception getting Location File from Properties", [&] {
        setProvider(serviceProvider);
        directory = getConnectivityConfigDir();
        Config connect;
        connect.load(Config::CONNECT, false);
        name = create ? getLocationSubsetName() + "xml"
                      : connect.getProperty(serviceProvider, Config::SP_LOCATION_DEFINITION_FILE);
      });
  if (!found) name.clear();
  if (name.empty()) {
    VESK_TRACE(SEVERE, CLASSNAME, METHOD, "Location Definition File Name not found in Properties", nullptr);
    VESK_EXIT(CLASSNAME, METHOD);
    return;
  }
  fileName = directory + name;
  lockFileName = companionName("lck");
  if (create && !isFileExist(fileName)) createMissingLocalCopy(directory);
  if (!create) VESK_TRACE(INFO, CLASSNAME, METHOD, "Location Def File already exists (outside lock)", nullptr);
  VESK_TRACE(INFO, CLASSNAME, METHOD, "Location File: " + fileName, nullptr);
  VESK_EXIT(CLASSNAME, METHOD);
}

LocationDefinition::LocationDefinition(std::string provider, std::string file) {
  static const std::string METHOD = "LocationDefinition()";
  VESK_ENTRY(CLASSNAME, METHOD);
  init();
  fileName = file;
  serviceProvider = provider.empty() ? Config::SP_DRAVIK : provider;
  setProvider(serviceProvider);
  connectivityDir = getConnectivityConfigDir();
  lockFileName = companionName("lck");
  VESK_EXIT(CLASSNAME, METHOD);
}

LocationDefinition::LocationDefinition(std::string provider, const char* file)
    : LocationDefinition(std::move(provider), std::string(file == nullptr ? "" : file)) {}

void LocationDefinition::init() {
  XHttpSupported = false;
  XHttpsSupported = false;
  XFtpSupported = false;
  xValidateLocationSubset_ = false;
}

void LocationDefinition::setProvider(const std::string& name) {
  static const std::string METHOD = "LocationDefinition()";
  if (!isPlainNamePart(name))
    throwVeskException(CLASSNAME, METHOD, VeskMessage::GenParameterError, "serviceProvider (\"" + name + "\")");
  fileProvider = name;
}

// Runs with both locks held; no failure of the creation leaves the constructor.
void LocationDefinition::createMissingLocalCopy(const std::string& directory) {
  static const std::string METHOD = "LocationDefinition()";
  Guard hold(&sLock_);
  const std::string localCopy = fileName;
  traceFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, "unlock after Exception", [&] {
    const FileLockHold fileHold = exclusiveHold(lockFileName, METHOD);
    if (isFileExist(localCopy)) {
      VESK_TRACE(INFO, CLASSNAME, METHOD, "Location Def File already exists (inside lock)", nullptr);
      return;
    }
    Config connect;
    connect.load(Config::CONNECT, false);
    fileName = directory + connect.getProperty(serviceProvider, Config::SP_LOCATION_DEFINITION_FILE);
    createLocationFile();
  });
  fileName = localCopy;
}

std::string LocationDefinition::companionName(const std::string& suffix) const {
  return connectivityDir + getLocationSubsetName() + suffix;
}

std::string LocationDefinition::getLocationSubsetName() const {
  return "serviceProvider" + fileProvider + "LocationDefinition.";
}

std::string LocationDefinition::getConnectivityConfigDir() {
  static const std::string METHOD = "getConnectivityConfigDir()";
  if (!connectivityDir.empty()) return connectivityDir;
  Config base;
  base.load(Config::BASE, false);
  std::string directory = base.getProperty("", Config::CONNECTIVITY_CONFIG_DIR);
  if (directory.empty())
    throwVeskException(CLASSNAME, METHOD, VeskMessage::CmnNoConnectivityConfigDirectory, "Can't get right dir");
  eliminateSlash(&directory);
  connectivityDir = directory + "/";
  return connectivityDir;
}

void LocationDefinition::createLocationFile() { makeLocalCopy(*this, nullptr, nullptr); }

ConnectionInfoEntry LocationDefinition::createLocationFileAndFind(const std::string& name) {
  ConnectionInfoEntry found;
  const SpConfigParser::Lookup lookup = makeLocalCopy(*this, &name, &found);
  if (lookup == SpConfigParser::Lookup::UNKNOWN) return getServiceDestination(name);
  traceLookupOfParsedFile(name, lookup == SpConfigParser::Lookup::FOUND);
  return found;
}

SystemLocale LocationDefinition::getSystemLocale() {
  static const std::string METHOD = "getSystemLocale()";
  SystemLocale locale = PlatformExtensionIfc::getPlatformExtension()->retrieveSystemLocaleInfo();
  std::srand(static_cast<unsigned int>(std::time(nullptr)));
  std::string country = locale.getCountryRegion();
  std::string state = locale.getStateProvince();
  if (!country.empty() && state.empty()) {
    if (country == "US")
      state = highDraw() ? "MN" : "KY";
    else if (country == "CA")
      state = highDraw() ? "AB" : "BC";
    locale.setStateProvince(state);
  } else if (country.empty()) {
    country = highDraw() ? "*WH" : "*EH";
    state.clear();
    locale.setCountryRegion(country);
    locale.setStateProvince(state);
  }
  VESK_TRACE(INFO, CLASSNAME, METHOD, "COUNTRY " + country + " STATE " + state, nullptr);
  return locale;
}

// The new text goes to the tmp name and reaches the disk first; the current copy is kept under
// the bak name by a link (or a copy) and then replaced by one rename, so a reader always finds
// a whole local copy, and any failure leaves the current one in place.
void LocationDefinition::writeDocumentToFile(std::string* document) {
  static const std::string METHOD = "writeDocumentToFile()";
  VESK_ENTRY(CLASSNAME, METHOD);
  if (document == nullptr) throw std::invalid_argument("Invalid File!");
  if (document->empty()) VESK_TRACE(WARNING, CLASSNAME, METHOD, "Empty in new file", nullptr);
  if (lockFileName.empty())
    throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError,
                       "Location Definition File Name not found in Properties");
  Guard hold(&sLock_);
  const FileLockHold fileHold = exclusiveHold(lockFileName, METHOD);
  const std::string temporary = companionName("tmp");
  const std::string previous = companionName("bak");

  FileReplacement replacement(companionName("xml"), temporary);
  if (replacement.open(false) != 0)
    throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnPathNotAvailable, "Invalid File!");
  // Up to the first NUL, as the copy has always been written.
  replacement.write(document->c_str(), std::strlen(document->c_str()));
  if (replacement.finish() != 0)
    throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnPathNotAvailable, "Invalid File!");
  VESK_TRACE(INFO, CLASSNAME, METHOD, " DOCUMENT FILE SAVED", nullptr);

  if (std::remove(previous.c_str()) == 0)
    VESK_TRACE(INFO, CLASSNAME, METHOD, "DELETING BACKUP FILE " + previous, nullptr);
  if (replacement.keepBackup(previous))
    VESK_TRACE(INFO, CLASSNAME, METHOD, "DELETING CURRENT FILE " + replacement.target(), nullptr);
  if (replacement.commit() != 0)
    throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnPathNotAvailable, "Invalid File!");
  VESK_TRACE(INFO, CLASSNAME, METHOD, "REPLACING CURRENT FILE WITH " + temporary, nullptr);
  VESK_EXIT(CLASSNAME, METHOD);
}

void LocationDefinition::lazyParse(bool force) {
  static const std::string METHOD = "lazyParse()";
  VESK_ENTRY(CLASSNAME, METHOD);
  if (!entries.empty() && !force) {
    VESK_TRACE(INFO, CLASSNAME, METHOD, "Document already parsed", nullptr);
    VESK_EXIT(CLASSNAME, METHOD);
    return;
  }
  // Without names there is nothing to read, and no lock file to make in the working directory.
  if (lockFileName.empty())
    throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError, std::string());
  mapAllExceptions(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError, std::string(), [&] {
    // Released in reverse order: the file lock, then sLock_.
    Guard hold(&sLock_);
    const FileLockHold fileHold = exclusiveHold(lockFileName, METHOD);
    if (force) entries.clear();
    parsedVersion = FileVersion();
    SpConfigParser::parse(this);
    parsedVersion = versionOf(fileName);
  });
  VESK_EXIT(CLASSNAME, METHOD);
}

bool LocationDefinition::FileVersion::operator==(const FileVersion& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
}

LocationDefinition::FileVersion LocationDefinition::versionOf(const std::string& path) {
  FileVersion version;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return version;
  version.device = status.st_dev;
  version.inode = status.st_ino;
  version.size = status.st_size;
  version.modifiedSeconds = status.st_mtim.tv_sec;
  version.modifiedNanoseconds = status.st_mtim.tv_nsec;
  return version;
}

// Every replacement of a local copy renames a new file over it, so a new version always shows
// as a new inode, and a change in place as a new time or size.
void LocationDefinition::adoptParse(const LocationDefinition& other) {
  if (this == &other || other.entries.empty() || other.parsedVersion.inode == 0) return;
  if (fileName.empty() || fileName != other.fileName || fileProvider != other.fileProvider) return;
  if (!(versionOf(fileName) == other.parsedVersion)) return;
  entries = other.entries;
  serviceProvider = other.serviceProvider;
  XHttpSupported = other.XHttpSupported;
  XHttpsSupported = other.XHttpsSupported;
  XFtpSupported = other.XFtpSupported;
  XUpdateInterval = other.XUpdateInterval;
  configurationDate = other.configurationDate;
  parsedVersion = other.parsedVersion;
}

std::string LocationDefinition::toString() const {
  const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
  return "\n=== LocationDefinition " + std::string(46, '=') + "\nConnectivity directory...: " + connectivityDir +
         "\nService provider.........: " + serviceProvider + "\nLocation definition file.: " + fileName +
         "\nHttp supported...........: " + flag(XHttpSupported) +
         "\nHttps supported..........: " + flag(XHttpsSupported) +
         "\nFTP supported............: " + flag(XFtpSupported) + "\nProvider config date.....: " + configurationDate;
}

ConnectionInfoEntry LocationDefinition::getServiceDestination(std::string name) {
  static const std::string METHOD = "getServiceDestination(string)";
  VESK_ENTRY(CLASSNAME, METHOD);
  ConnectionInfoEntry result;
  traceVeskFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, "Error Searching Service Destination", [&] {
    lazyParse(xValidateLocationSubset_);
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const ConnectionInfoEntry& entry) {
      return entry.getXServiceDestination() == name;
    });
    if (found == entries.end())
      VESK_TRACE(WARNING, CLASSNAME, METHOD, "Entry " + name + " not Found", nullptr);
    else
      result = *found;
  });
  VESK_EXIT(CLASSNAME, METHOD);
  return result;
}

ConnectionInfoEntry LocationDefinition::getServiceDestination(URL url) {
  static const std::string METHOD = "getServiceDestination(URL)";
  VESK_ENTRY(CLASSNAME, METHOD);
  static const std::string FAILURE = "Error Searching Service Destination";
  ConnectionInfoEntry result;
  const bool parsed =
      traceVeskFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, FAILURE, [&] { lazyParse(xValidateLocationSubset_); });
  // An empty URL matches nothing, and the lookup ends there.
  if (parsed && url == URL()) return result;
  if (parsed) {
    traceVeskFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, FAILURE, [&] {
      const ConnectionInfoEntry* best = nullptr;
      int bestScore = 0;
      const UrlParts parts(url);
      for (const ConnectionInfoEntry& entry : entries) {
        const int score = matchScore(entry, parts);
        if (score == 4) VESK_TRACE(INFO, CLASSNAME, METHOD, "Found an entry completely matching input URL", nullptr);
        if (score > bestScore) {
          best = &entry;
          bestScore = score;
        }
        if (bestScore == 4) break;
      }
      if (best == nullptr) {
        VESK_TRACE(WARNING, CLASSNAME, METHOD, "Entry " + url.toString() + " not Found", nullptr);
      } else {
        VESK_TRACE(INFO, CLASSNAME, METHOD, "Best Match = " + std::to_string(bestScore), nullptr);
        result = *best;
        if (bestScore < 4) fillConnectionInfoEntry(&result, url);
      }
    });
  }
  VESK_EXIT(CLASSNAME, METHOD);
  return result;
}

void LocationDefinition::fillConnectionInfoEntry(ConnectionInfoEntry* entry, URL url) {
  static const std::string METHOD = "fillConnectionInfoEntry( )";
  VESK_ENTRY(CLASSNAME, METHOD);
  VESK_TRACE(INFO, CLASSNAME, METHOD, "Modify the connection entry with URL info", nullptr);
  if (entry != nullptr) {
    if (url.getPort() != -1) entry->setXPort(url.getPort());
    if (!url.getPath().empty()) entry->setXURI(fileOf(url));
    if (!url.getProtocol().empty()) entry->setXSupportedTransports({url.getProtocol()});
  }
  VESK_EXIT(CLASSNAME, METHOD);
}

std::vector<std::string> LocationDefinition::getServiceDestinationAliasList(std::string prefix) {
  static const std::string METHOD = "getServiceDestinationAliasList()";
  VESK_ENTRY(CLASSNAME, METHOD);
  std::vector<std::string> result;
  traceVeskFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, "Exception list Service Desination", [&] {
    bool preferEdge = false;
    {
      Config base;
      base.load(Config::BASE, false);
      preferEdge = base.getProperty(Config::PREFER_EDGE) == Config::YES;
    }
    result = aliasesOf(prefix, preferEdge);
  });
  VESK_EXIT(CLASSNAME, METHOD);
  return result;
}

std::vector<std::string> LocationDefinition::getServiceDestinationAliasList(const std::string& prefix,
                                                                            bool preferEdge) {
  static const std::string METHOD = "getServiceDestinationAliasList()";
  VESK_ENTRY(CLASSNAME, METHOD);
  std::vector<std::string> result;
  traceVeskFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, "Exception list Service Desination",
                    [&] { result = aliasesOf(prefix, preferEdge); });
  VESK_EXIT(CLASSNAME, METHOD);
  return result;
}

std::vector<std::string> LocationDefinition::aliasesOf(const std::string& prefix, bool preferEdge) {
  std::vector<std::string> result;
  lazyParse(xValidateLocationSubset_);
  // Ascending byte order, each name once.
  std::set<std::string> plainNames;
  std::set<std::string> edgeNames;
  const std::string edgePrefix = Config::EDGE_STR + prefix;
  for (const ConnectionInfoEntry& entry : entries) {
    const std::string name = entry.getXServiceDestination();
    if (startsWith(name, prefix)) plainNames.insert(name);
    if (preferEdge && startsWith(name, edgePrefix)) edgeNames.insert(name);
  }
  result.assign(edgeNames.begin(), edgeNames.end());
  result.insert(result.end(), plainNames.begin(), plainNames.end());
  return result;
}

ConnectionInfoEntry LocationDefinition::getServiceDestinationIP(URL url) {
  static const std::string METHOD = "getServiceDestinationIP( )";
  VESK_TRACE(INFO, CLASSNAME, METHOD, "Full URL to Match: " + url.toString(), nullptr);
  const std::string host = url.getHost();
  std::optional<ConnectionInfoEntry> found;
  traceVeskFailures(TraceLevel::SEVERE, CLASSNAME, METHOD, "Exception list Service Desination", [&] {
    lazyParse(false);
    const std::string address = url.getHostAddress();
    const bool registered = std::any_of(entries.begin(), entries.end(), [&](const ConnectionInfoEntry& entry) {
      return hostMatches(entry, host, address);
    });
    if (!registered) return;
    found.emplace();
    found->setXHostName(host);
    found->setXURI(url.getPath());
  });
  if (found) return *found;
  VESK_TRACE(WARNING, CLASSNAME, METHOD, "Hostname " + host + " not Found", nullptr);
  return ConnectionInfoEntry();
}

}  // namespace veskl
