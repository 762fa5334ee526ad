#include "conn/SpConfigParser.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "cmn/FileHandles.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/LocationDefinition.h"

namespace veskl {

const std::string SpConfigParser::CLASSNAME = "veskl::SpConfigParser";

const std::string SpConfigParser::SERVICEPROVIDER = "<Service-Provider>";
const std::string SpConfigParser::SERVICEPROVIDEREND = "</Service-Provider>";
const std::string SpConfigParser::UPDATAINTERVAL = "<Update-Interval>";
const std::string SpConfigParser::UPDATAINTERVALEND = "</Update-Interval>";
const std::string SpConfigParser::HTTPSUPPORTED = "<HTTP-Supported>";
const std::string SpConfigParser::HTTPSUPPORTEDEND = "</HTTP-Supported>";
const std::string SpConfigParser::HTTPSSUPPORTED = "<HTTPS-Supported>";
const std::string SpConfigParser::HTTPSSUPPORTEDEND = "</HTTPS-Supported>";
const std::string SpConfigParser::FTPSUPPORTED = "<FTP-Supported>";
const std::string SpConfigParser::FTPSUPPORTEDEND = "</FTP-Supported>";
const std::string SpConfigParser::SPCONNINFO = "<Service-Provider-Connection-Information>";
const std::string SpConfigParser::SPCONNINFOEND = "</Service-Provider-Connection-Information>";
const std::string SpConfigParser::CONFIGURATIONDATE = "<Configuration-Date>";
const std::string SpConfigParser::CONFIGURATIONDATEEND = "</Configuration-Date>";
const std::string SpConfigParser::SPCONNINFOENTRY = "<Service-Provider-Connection-Information-Entry>";
const std::string SpConfigParser::SPCONNINFOENTRYEND = "</Service-Provider-Connection-Information-Entry>";
const std::string SpConfigParser::COUNTRYREGION = "<Country-Region>";
const std::string SpConfigParser::COUNTRYREGIONEND = "</Country-Region>";
const std::string SpConfigParser::SERVICEDESTINATION = "<Service-Destination>";
const std::string SpConfigParser::SERVICEDESTINATIONEND = "</Service-Destination>";
const std::string SpConfigParser::HOSTNAME = "<Host-Name>";
const std::string SpConfigParser::HOSTNAMEEND = "</Host-Name>";
const std::string SpConfigParser::IPADDRESS = "<IP-Address>";
const std::string SpConfigParser::IPADDRESSEND = "</IP-Address>";
const std::string SpConfigParser::PORT = "<Port>";
const std::string SpConfigParser::PORTEND = "</Port>";
const std::string SpConfigParser::SUPPORTEDTRANSPORTS = "<Supported-Transports>";
const std::string SpConfigParser::SUPPORTEDTRANSPORTSEND = "</Supported-Transports>";
const std::string SpConfigParser::URI = "<URI>";
const std::string SpConfigParser::URIEND = "</URI>";
const std::string SpConfigParser::STATE = "<State-Province>";
const std::string SpConfigParser::STATEEND = "</State-Province>";
const std::string SpConfigParser::SPPHONELIST = "<Service-Provider-Phone-List>";
const std::string SpConfigParser::SPPHONELISTEND = "</Service-Provider-Phone-List>";
const std::string SpConfigParser::SPPHONELISTAUTH = "<Service-Provider-Phone-List-Authentication>";
const std::string SpConfigParser::SPPHONELISTAUTHEND = "</Service-Provider-Phone-List-Authentication>";
const std::string SpConfigParser::VPNCONFIG = "<VPN-Configuration>";
const std::string SpConfigParser::VPNCONFIGEND = "</VPN-Configuration>";
const std::string SpConfigParser::VPNAUTH = "<VPN-Authentication>";
const std::string SpConfigParser::VPNAUTHEND = "</VPN-Authentication>";
// Matched without ">" so that attributes of the start tag do not matter.
const std::string SpConfigParser::DIGITALSIGNATURE = "<ds:Signature";
const std::string SpConfigParser::DIGITALSIGNATUREEND = "</ds:Signature>";
const std::string SpConfigParser::SPPHONELISTENTRY = "<Service-Provider-Phone-List-Entry>";
const std::string SpConfigParser::SPPHONELISTENTRYEND = "</Service-Provider-Phone-List-Entry>";
const std::string SpConfigParser::LOCATION = "<Location>";
const std::string SpConfigParser::LOCATIONEND = "</Location>";
const std::string SpConfigParser::PHONENUMBER = "<Phone-Number>";
const std::string SpConfigParser::PHONENUMBEREND = "</Phone-Number>";
const std::string SpConfigParser::CONNECTIONHINT = "<Connection-Hint>";
const std::string SpConfigParser::CONNECTIONHINTEND = "</Connection-Hint>";

namespace {

constexpr std::size_t npos = std::string::npos;

// The first occurrence of tag at or after from that begins at or before last; npos when none.
// Bounding the search keeps a field that no entry has from scanning the rest of the file once
// per entry.
std::size_t findUpTo(const std::string& text, const std::string& tag, std::size_t from, std::size_t last) {
  if (last >= text.size()) return text.find(tag, from);
  return std::string_view(text.data(), std::min(text.size(), last + tag.size())).find(tag, from);
}

// The same for a tag that must begin before to.
std::size_t findBefore(const std::string& text, const std::string& tag, std::size_t from, std::size_t to) {
  return to == 0 ? npos : findUpTo(text, tag, from, to - 1);
}

[[noreturn]] void throwInvalidFile() {
  throw VeskException(VeskMessage::ConnServiceProviderConfigPermanentError, std::string("Invalid file!"));
}

// Runs body; a VeskException leaving it gets the SEVERE line "Invalid File!" and goes on.
template <class Body>
void tracingInvalidFile(const std::string& methodName, Body body) {
  traceVeskFailuresAndRethrow(TraceLevel::SEVERE, SpConfigParser::CLASSNAME, methodName, "Invalid File!", body);
}

// Appends the file piece by piece as NUL-terminated strings, so a NUL drops the rest of its piece.
void appendPieces(std::FILE* file, std::string* text, int bufferSize) {
  std::vector<char> buffer(bufferSize);
  while (std::fgets(buffer.data(), bufferSize, file) != nullptr) text->append(buffer.data());
}

bool belongsToMachine(const ConnectionInfoEntry& entry, const std::string& country, const std::string& state) {
  const std::string entryCountry = entry.getXCountryRegion();
  const std::string entryState = entry.getXStateProvince();
  if (entryCountry.empty() || (entryCountry != country && entryCountry != "*")) return false;
  return entryState.empty() || entryState == state;
}

}  // namespace

std::string SpConfigParser::parseElement(std::string* text, std::string startTag, std::string endTag, std::size_t from,
                                         std::size_t to) {
  if (text == nullptr) return std::string();
  const std::size_t s = findUpTo(*text, startTag, from, to);
  if (s == npos) return std::string();
  const std::size_t e = findUpTo(*text, endTag, s, to);
  if (e == npos) throwInvalidFile();
  const std::size_t begin = s + startTag.size();
  return text->substr(begin, e - begin);
}

std::vector<std::string> SpConfigParser::parseElements(std::string* text, std::string startTag, std::string endTag,
                                                       std::size_t from, std::size_t to) {
  std::vector<std::string> result;
  if (text == nullptr) return result;
  std::size_t s = findBefore(*text, startTag, from, to);
  while (s != npos) {
    const std::size_t e = findUpTo(*text, endTag, s, to);
    if (e == npos) throwInvalidFile();
    const std::size_t begin = s + startTag.size();
    result.push_back(text->substr(begin, e - begin));
    s = findBefore(*text, startTag, e + endTag.size(), to);
  }
  return result;
}

// The end tag is searched from the start tag: an end tag before it must not cut the text.
void SpConfigParser::removeElement(std::string* text, std::string startTag, std::string endTag) {
  if (text == nullptr) return;
  const std::size_t s = text->find(startTag);
  if (s == npos) return;
  const std::size_t e = text->find(endTag, s);
  if (e == npos) throwInvalidFile();
  text->erase(s, e + endTag.size() - s);
}

void SpConfigParser::load(std::string fileName, std::string* text) {
  if (text == nullptr) return;
  UniqueFile file(std::fopen(fileName.c_str(), "r"));
  if (!file) throw VeskException(VeskMessage::ConnServiceProviderConfigLocationNotFound);
  appendPieces(file.get(), text, 240);
}

void SpConfigParser::readSpConnInfoEntry(std::string* text, ConnectionInfoEntry* entry, std::size_t from,
                                         std::size_t to) {
  static const std::string METHOD = "readSpConnInfoEntry()";
  if (text == nullptr || entry == nullptr) return;
  tracingInvalidFile(METHOD, [&] {
    entry->setXCountryRegion(parseElement(text, COUNTRYREGION, COUNTRYREGIONEND, from, to));
    entry->setXServiceDestination(parseElement(text, SERVICEDESTINATION, SERVICEDESTINATIONEND, from, to));
    entry->setXHostName(parseElement(text, HOSTNAME, HOSTNAMEEND, from, to));
    entry->setXIPAddress(parseElement(text, IPADDRESS, IPADDRESSEND, from, to));
    entry->setXPort(parseElement(text, PORT, PORTEND, from, to));
    entry->setXSupportedTransports(parseElements(text, SUPPORTEDTRANSPORTS, SUPPORTEDTRANSPORTSEND, from, to));
    entry->setXURI(parseElement(text, URI, URIEND, from, to));
    entry->setXStateProvince(parseElement(text, STATE, STATEEND, from, to));
  });
}

void SpConfigParser::parseSPConnInfoEntry(std::string* text, LocationDefinition* definition, std::size_t from,
                                          std::size_t to) {
  static const std::string METHOD = "parseSPConnInfoEntry()";
  if (text == nullptr || definition == nullptr) return;
  VESK_ENTRY(CLASSNAME, METHOD);
  ConnectionInfoEntry entry;
  std::size_t s = findBefore(*text, SPCONNINFOENTRY, from, to);
  while (s != npos) {
    const std::size_t e = findUpTo(*text, SPCONNINFOENTRYEND, s, to);
    if (e == npos) throwInvalidFile();
    tracingInvalidFile(METHOD, [&] { readSpConnInfoEntry(text, &entry, s, e); });
    definition->entries.push_back(entry);
    s = findBefore(*text, SPCONNINFOENTRY, e + SPCONNINFOENTRYEND.size(), to);
  }
  VESK_EXIT(CLASSNAME, METHOD);
}

void SpConfigParser::parseSPConnInfo(std::string* text, LocationDefinition* definition) {
  static const std::string METHOD = "parseSPConnInfo()";
  if (text == nullptr || definition == nullptr) return;
  const std::size_t s = text->find(SPCONNINFO);
  if (s == npos) throwInvalidFile();
  const std::size_t e = text->find(SPCONNINFOEND);
  if (e == npos) throwInvalidFile();
  tracingInvalidFile(METHOD, [&] {
    definition->configurationDate = parseElement(text, CONFIGURATIONDATE, CONFIGURATIONDATEEND, s, e);
    parseSPConnInfoEntry(text, definition, s, e);
  });
}

void SpConfigParser::parse(LocationDefinition* definition) {
  static const std::string METHOD = "parse()";
  if (definition == nullptr) return;
  VESK_ENTRY(CLASSNAME, METHOD);
  mapForeignExceptions(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError, std::string(), [&] {
    tracingInvalidFile(METHOD, [&] {
      std::string text;
      load(definition->fileName, &text);
      const std::size_t n = text.size();
      definition->serviceProvider = parseElement(&text, SERVICEPROVIDER, SERVICEPROVIDEREND, 0, n);
      definition->XUpdateInterval = parseElement(&text, UPDATAINTERVAL, UPDATAINTERVALEND, 0, n);
      // A flag is only ever set here, never cleared.
      if (stringEqualsIgnoreCase(parseElement(&text, HTTPSUPPORTED, HTTPSUPPORTEDEND, 0, n), "true"))
        definition->XHttpSupported = true;
      if (stringEqualsIgnoreCase(parseElement(&text, HTTPSSUPPORTED, HTTPSSUPPORTEDEND, 0, n), "true"))
        definition->XHttpsSupported = true;
      if (stringEqualsIgnoreCase(parseElement(&text, FTPSUPPORTED, FTPSUPPORTEDEND, 0, n), "true"))
        definition->XFtpSupported = true;
      parseSPConnInfo(&text, definition);
    });
  });
  VESK_EXIT(CLASSNAME, METHOD);
}

// One pass in the order of the text: each removed entry takes the text up to the next entry's
// start tag (the last entry of the block only its own end tag); the kept stretches are copied
// once, so the work stays linear in the size of the file however many entries go.
void SpConfigParser::filterSPConnInfo(std::string* text, std::size_t from, std::size_t to, std::string country,
                                      std::string state) {
  static const std::string METHOD = "filterSPConnInfo()";
  if (text == nullptr) return;
  std::size_t s = findBefore(*text, SPCONNINFOENTRY, from, to);
  tracingInvalidFile(METHOD, [&] {
    std::string kept;
    std::size_t copiedUpTo = 0;
    bool removed = false;
    ConnectionInfoEntry entry;
    while (s != npos) {
      const std::size_t e = findUpTo(*text, SPCONNINFOENTRYEND, s, to);
      if (e == npos) throwInvalidFile();
      readSpConnInfoEntry(text, &entry, s, e);
      const std::size_t next = findBefore(*text, SPCONNINFOENTRY, e, to);
      const std::size_t cut = next != npos ? next : e + SPCONNINFOENTRYEND.size();
      if (!belongsToMachine(entry, country, state)) {
        if (!removed) kept.reserve(text->size());
        kept.append(*text, copiedUpTo, s - copiedUpTo);
        copiedUpTo = cut;
        removed = true;
      }
      s = findBefore(*text, SPCONNINFOENTRY, cut, to);
    }
    if (!removed) return;
    kept.append(*text, copiedUpTo, npos);
    text->swap(kept);
  });
}

void SpConfigParser::formatSpecDoc(std::string sourceFile, std::string* text, std::string country, std::string state) {
  static const std::string METHOD = "formatSpecDoc()";
  if (text == nullptr) return;
  VESK_ENTRY(CLASSNAME, METHOD);
  {
    UniqueFile file(std::fopen(sourceFile.c_str(), "r"));
    if (!file)
      throw VeskException(VeskMessage::ConnServiceProviderConfigPermanentError, std::string(std::strerror(errno)));
    appendPieces(file.get(), text, 200);
  }
  const std::size_t s = text->find(SPCONNINFO);
  const std::size_t e = text->find(SPCONNINFOEND);
  if (e == npos) throwInvalidFile();
  tracingInvalidFile(METHOD, [&] {
    if (s == npos)
      VESK_TRACE(INFO, CLASSNAME, METHOD, "No ServiceProviderConnInfoElement in the file", nullptr);
    else
      filterSPConnInfo(text, s, e, country, state);
    removeElement(text, SPPHONELIST, SPPHONELISTEND);
    removeElement(text, SPPHONELISTAUTH, SPPHONELISTAUTHEND);
    removeElement(text, VPNCONFIG, VPNCONFIGEND);
    removeElement(text, VPNAUTH, VPNAUTHEND);
    removeElement(text, DIGITALSIGNATURE, DIGITALSIGNATUREEND);
  });
  VESK_EXIT(CLASSNAME, METHOD);
}

}  // namespace veskl
