#include "conn/SpConfigParser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "cmn/FileHandles.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "cmn/internal/FileForReading.h"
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

// The first occurrence of tag that begins in [from, last]; npos when none. The search is
// bounded so that a field that no entry has does not scan the rest of the file once per entry.
std::size_t findUpTo(const std::string& text, const std::string& tag, std::size_t from, std::size_t last) {
  const std::size_t end = last >= text.size() ? text.size() : std::min(text.size(), last + tag.size());
  if (from >= end || end - from < tag.size()) return npos;
  const void* hit = memmem(text.data() + from, end - from, tag.data(), tag.size());
  return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

std::size_t findFrom(const std::string& text, const std::string& tag, std::size_t from) {
  return findUpTo(text, tag, from, npos);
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

const std::string READ_ENTRY = "readSpConnInfoEntry()";

// Appends the rest of the file in one read of its size (more reads only for a file that grows
// or has no size); a read error fails like an invalid file, never passing for the end.
void appendFile(std::FILE* file, std::string* text) {
  struct stat info {};
  const int fd = fileno(file);
  const std::size_t expected =
      fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
  std::size_t used = text->size();
  // One byte more than the size, so that the read that finds the end needs no larger buffer.
  text->resize(used + expected + 1);
  for (;;) {
    if (used == text->size()) text->resize(used + std::max<std::size_t>(used, 65536));
    const ssize_t got = ::read(fd, &(*text)[used], text->size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      text->resize(used);
      throwInvalidFile();
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  text->resize(used);
}

// The text from start on as a line reader with a buffer of bufferSize bytes has always taken it:
// pieces of at most bufferSize - 1 bytes, each ending after a line end at the latest, each kept
// only up to its first NUL byte. Compacted in place.
void dropAfterNulBytes(std::string* text, std::size_t start, std::size_t bufferSize) {
  char* const data = &(*text)[0];
  const std::size_t size = text->size();
  if (start >= size || std::memchr(data + start, '\0', size - start) == nullptr) return;
  std::size_t written = start;
  for (std::size_t piece = start; piece < size;) {
    const std::size_t limit = std::min(size, piece + bufferSize - 1);
    const void* lineEnd = std::memchr(data + piece, '\n', limit - piece);
    const std::size_t end = lineEnd == nullptr ? limit : static_cast<const char*>(lineEnd) - data + 1;
    const void* nul = std::memchr(data + piece, '\0', end - piece);
    const std::size_t kept = nul == nullptr ? end - piece : static_cast<const char*>(nul) - (data + piece);
    std::memmove(data + written, data + piece, kept);
    written += kept;
    piece = end;
  }
  text->resize(written);
}

void readFile(std::FILE* file, std::string* text, std::size_t bufferSize) {
  const std::size_t start = text->size();
  appendFile(file, text);
  dropAfterNulBytes(text, start, bufferSize);
}

// The fields of an entry in the order the entry reader sets them.
enum Field {
  COUNTRY_FIELD,
  DESTINATION_FIELD,
  HOST_FIELD,
  ADDRESS_FIELD,
  PORT_FIELD,
  TRANSPORTS_FIELD,
  URI_FIELD,
  STATE_FIELD,
  FIELD_COUNT
};

struct FieldTags {
  const std::string* start;
  const std::string* end;
};

const FieldTags FIELD_TAGS[FIELD_COUNT] = {
    {&SpConfigParser::COUNTRYREGION, &SpConfigParser::COUNTRYREGIONEND},
    {&SpConfigParser::SERVICEDESTINATION, &SpConfigParser::SERVICEDESTINATIONEND},
    {&SpConfigParser::HOSTNAME, &SpConfigParser::HOSTNAMEEND},
    {&SpConfigParser::IPADDRESS, &SpConfigParser::IPADDRESSEND},
    {&SpConfigParser::PORT, &SpConfigParser::PORTEND},
    {&SpConfigParser::SUPPORTEDTRANSPORTS, &SpConfigParser::SUPPORTEDTRANSPORTSEND},
    {&SpConfigParser::URI, &SpConfigParser::URIEND},
    {&SpConfigParser::STATE, &SpConfigParser::STATEEND},
};

// The field whose tag name begins with these two letters, if any does.
Field fieldNamed(char first, char second) {
  switch (first) {
    case 'C':
      return COUNTRY_FIELD;
    case 'H':
      return HOST_FIELD;
    case 'I':
      return ADDRESS_FIELD;
    case 'P':
      return PORT_FIELD;
    case 'U':
      return URI_FIELD;
    case 'S':
      return second == 'e'   ? DESTINATION_FIELD
             : second == 'u' ? TRANSPORTS_FIELD
             : second == 't' ? STATE_FIELD
                             : FIELD_COUNT;
    default:
      return FIELD_COUNT;
  }
}

// The field whose start or end tag (end set) begins at pos, a "<"; FIELD_COUNT for none. Tags
// hold no "<" but their first, so no two occurrences overlap and every one begins at a "<".
Field fieldTagAt(const std::string& text, std::size_t pos, bool* end) {
  std::size_t name = pos + 1;
  *end = name < text.size() && text[name] == '/';
  if (*end) ++name;
  if (name + 1 >= text.size()) return FIELD_COUNT;
  const Field field = fieldNamed(text[name], text[name + 1]);
  if (field == FIELD_COUNT) return FIELD_COUNT;
  const std::string& tag = *end ? *FIELD_TAGS[field].end : *FIELD_TAGS[field].start;
  return text.compare(pos, tag.size(), tag) == 0 ? field : FIELD_COUNT;
}

// Where an entry's fields stand: for each the text between its first start tag and the first
// end tag after that, with the end npos when that start tag has no end tag; a start npos for
// a field that is not there. The transports are every such element in turn.
struct EntryFields {
  struct Span {
    std::size_t begin = npos;
    std::size_t end = npos;
  };
  Span fields[FIELD_COUNT];
  std::vector<Span> transports;

  // The first field that has a start tag but no end tag; FIELD_COUNT when there is none.
  Field firstBroken() const {
    for (int field = 0; field < FIELD_COUNT; ++field) {
      const Span& span = field == TRANSPORTS_FIELD ? (transports.empty() ? Span() : transports.back()) : fields[field];
      if (span.begin != npos && span.end == npos) return static_cast<Field>(field);
    }
    return FIELD_COUNT;
  }
  std::string_view view(const std::string& text, Field field) const {
    const Span& span = fields[field];
    return span.begin == npos ? std::string_view() : std::string_view(text).substr(span.begin, span.end - span.begin);
  }
  std::string copy(const std::string& text, Field field) const { return std::string(view(text, field)); }
};

// One pass over the tags that begin in [from, last], as the entry reader's searches would find
// them one field at a time.
void scanFields(const std::string& text, std::size_t from, std::size_t last, EntryFields* found) {
  *found = EntryFields();
  const std::size_t end = std::min(text.size(), last == npos ? npos : last + 1);
  bool transportOpen = false;
  for (std::size_t pos = from; pos < end;) {
    const void* next = std::memchr(text.data() + pos, '<', end - pos);
    if (next == nullptr) break;
    pos = static_cast<std::size_t>(static_cast<const char*>(next) - text.data());
    bool isEnd = false;
    const Field field = fieldTagAt(text, pos, &isEnd);
    if (field == TRANSPORTS_FIELD) {
      // Another start tag before the end tag belongs to the open element's text.
      if (!isEnd && !transportOpen && pos < last) {
        found->transports.push_back({pos + SpConfigParser::SUPPORTEDTRANSPORTS.size(), npos});
        transportOpen = true;
      } else if (isEnd && transportOpen) {
        found->transports.back().end = pos;
        transportOpen = false;
      }
    } else if (field != FIELD_COUNT) {
      EntryFields::Span& span = found->fields[field];
      if (!isEnd && span.begin == npos)
        span.begin = pos + FIELD_TAGS[field].start->size();
      else if (isEnd && span.begin != npos && span.end == npos)
        span.end = pos;
    }
    ++pos;
  }
}

// Fails as the field reads of the entry reader fail, with its trace line.
void requireComplete(const EntryFields& fields) {
  tracingInvalidFile(READ_ENTRY, [&] {
    if (fields.firstBroken() != FIELD_COUNT) throwInvalidFile();
  });
}

bool belongsToMachine(std::string_view entryCountry, std::string_view entryState, const std::string& country,
                      const std::string& state) {
  if (entryCountry.empty() || (entryCountry != country && entryCountry != "*")) return false;
  return entryState.empty() || entryState == state;
}

}  // namespace

std::string SpConfigParser::parseElement(std::string* text, const std::string& startTag, const std::string& endTag,
                                         std::size_t from, std::size_t to) {
  if (text == nullptr) return std::string();
  const std::size_t s = findUpTo(*text, startTag, from, to);
  if (s == npos) return std::string();
  const std::size_t e = findUpTo(*text, endTag, s, to);
  if (e == npos) throwInvalidFile();
  const std::size_t begin = s + startTag.size();
  return text->substr(begin, e - begin);
}

std::vector<std::string> SpConfigParser::parseElements(std::string* text, const std::string& startTag,
                                                       const std::string& endTag, std::size_t from, std::size_t to) {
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
void SpConfigParser::removeElement(std::string* text, const std::string& startTag, const std::string& endTag) {
  if (text == nullptr) return;
  const std::size_t s = findFrom(*text, startTag, 0);
  if (s == npos) return;
  const std::size_t e = findFrom(*text, endTag, s);
  if (e == npos) throwInvalidFile();
  text->erase(s, e + endTag.size() - s);
}

void SpConfigParser::load(const std::string& fileName, std::string* text) {
  if (text == nullptr) return;
  UniqueFile file = openFileStream(fileName);
  if (!file) throw VeskException(VeskMessage::ConnServiceProviderConfigLocationNotFound);
  readFile(file.get(), text, 240);
}

void SpConfigParser::readSpConnInfoEntry(std::string* text, ConnectionInfoEntry* entry, std::size_t from,
                                         std::size_t to) {
  if (text == nullptr || entry == nullptr) return;
  EntryFields fields;
  scanFields(*text, from, to, &fields);
  tracingInvalidFile(READ_ENTRY, [&] {
    // Field by field as far as the first broken one, which fails.
    const Field broken = fields.firstBroken();
    const auto set = [&](Field field, auto setter) {
      if (field == broken) throwInvalidFile();
      setter();
    };
    set(COUNTRY_FIELD, [&] { entry->setXCountryRegion(fields.copy(*text, COUNTRY_FIELD)); });
    set(DESTINATION_FIELD, [&] { entry->setXServiceDestination(fields.copy(*text, DESTINATION_FIELD)); });
    set(HOST_FIELD, [&] { entry->setXHostName(fields.copy(*text, HOST_FIELD)); });
    set(ADDRESS_FIELD, [&] { entry->setXIPAddress(fields.copy(*text, ADDRESS_FIELD)); });
    set(PORT_FIELD, [&] { entry->setXPort(fields.copy(*text, PORT_FIELD)); });
    set(TRANSPORTS_FIELD, [&] {
      std::vector<std::string> transports;
      transports.reserve(fields.transports.size());
      for (const EntryFields::Span& span : fields.transports)
        transports.emplace_back(*text, span.begin, span.end - span.begin);
      entry->setXSupportedTransports(std::move(transports));
    });
    set(URI_FIELD, [&] { entry->setXURI(fields.copy(*text, URI_FIELD)); });
    set(STATE_FIELD, [&] { entry->setXStateProvince(fields.copy(*text, STATE_FIELD)); });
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
    // Every field is set again for the next entry, so the scratch entry can be handed over.
    definition->entries.push_back(std::move(entry));
    s = findBefore(*text, SPCONNINFOENTRY, e + SPCONNINFOENTRYEND.size(), to);
  }
  VESK_EXIT(CLASSNAME, METHOD);
}

void SpConfigParser::parseSPConnInfo(std::string* text, LocationDefinition* definition) {
  static const std::string METHOD = "parseSPConnInfo()";
  if (text == nullptr || definition == nullptr) return;
  const std::size_t s = findFrom(*text, SPCONNINFO, 0);
  if (s == npos) throwInvalidFile();
  const std::size_t e = findFrom(*text, SPCONNINFOEND, 0);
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

// One pass in the order of the text: only country and state are taken out of an entry (the
// other fields are only checked to be whole), and each removed entry takes the text up to the
// next entry's start tag (the last entry of the block only its own end tag). The kept stretches
// then move down in place, so the work stays linear in the size of the file, no second copy is
// made, and a failure leaves the text as it was.
void SpConfigParser::filterSPConnInfo(std::string* text, std::size_t from, std::size_t to, const std::string& country,
                                      const std::string& state) {
  static const std::string METHOD = "filterSPConnInfo()";
  if (text == nullptr) return;
  std::size_t s = findBefore(*text, SPCONNINFOENTRY, from, to);
  tracingInvalidFile(METHOD, [&] {
    std::vector<std::pair<std::size_t, std::size_t>> removals;
    EntryFields fields;
    while (s != npos) {
      const std::size_t e = findUpTo(*text, SPCONNINFOENTRYEND, s, to);
      if (e == npos) throwInvalidFile();
      scanFields(*text, s, e, &fields);
      requireComplete(fields);
      const std::size_t next = findBefore(*text, SPCONNINFOENTRY, e, to);
      const std::size_t cut = next != npos ? next : e + SPCONNINFOENTRYEND.size();
      if (!belongsToMachine(fields.view(*text, COUNTRY_FIELD), fields.view(*text, STATE_FIELD), country, state))
        removals.emplace_back(s, cut);
      s = next;
    }
    if (removals.empty()) return;
    char* const data = &(*text)[0];
    std::size_t written = removals.front().first;
    for (std::size_t i = 0; i < removals.size(); ++i) {
      const std::size_t keptEnd = i + 1 < removals.size() ? removals[i + 1].first : text->size();
      const std::size_t keptBegin = removals[i].second;
      std::memmove(data + written, data + keptBegin, keptEnd - keptBegin);
      written += keptEnd - keptBegin;
    }
    text->resize(written);
  });
}

void SpConfigParser::formatSpecDoc(const std::string& sourceFile, std::string* text, const std::string& country,
                                   const std::string& state) {
  static const std::string METHOD = "formatSpecDoc()";
  if (text == nullptr) return;
  VESK_ENTRY(CLASSNAME, METHOD);
  {
    UniqueFile file = openFileStream(sourceFile);
    if (!file)
      throw VeskException(VeskMessage::ConnServiceProviderConfigPermanentError, std::string(std::strerror(errno)));
    readFile(file.get(), text, 200);
  }
  const std::size_t s = findFrom(*text, SPCONNINFO, 0);
  const std::size_t e = findFrom(*text, SPCONNINFOEND, 0);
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
