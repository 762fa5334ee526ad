#include "conn/SpConfigParser.h"

#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// What the one pass over a file tells apart at a "<": the fields, the block and entry tags,
// the configuration date and the top-level elements that the whole-file parse reads.
enum class TagKind : unsigned char { OTHER, FIELD, ENTRY_START, ENTRY_END, BLOCK_START, BLOCK_END, DATE, TOP_LEVEL };

struct TagAt {
  TagKind kind = TagKind::OTHER;
  bool end = false;
  int index = 0;  // the field, or the top-level element
  std::size_t size = 1;
};

constexpr int TOP_LEVEL_COUNT = 5;

const FieldTags TOP_LEVEL_TAGS[TOP_LEVEL_COUNT] = {
    {&SpConfigParser::SERVICEPROVIDER, &SpConfigParser::SERVICEPROVIDEREND},
    {&SpConfigParser::UPDATAINTERVAL, &SpConfigParser::UPDATAINTERVALEND},
    {&SpConfigParser::HTTPSUPPORTED, &SpConfigParser::HTTPSUPPORTEDEND},
    {&SpConfigParser::HTTPSSUPPORTED, &SpConfigParser::HTTPSSUPPORTEDEND},
    {&SpConfigParser::FTPSUPPORTED, &SpConfigParser::FTPSUPPORTEDEND},
};

// Compared in line: the tags are short, and a call of memcmp costs more than the comparison.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
  for (; n >= 8; a += 8, b += 8, n -= 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; n > 0; ++a, ++b, --n)
    if (*a != *b) return false;
  return true;
}

// The next "<" in [p, end). The text between two tags is mostly short: sixteen bytes at a time
// are looked at in line before memchr is called for the rest.
inline const char* nextTagStart(const char* p, const char* end) {
#ifdef __SSE2__
  const __m128i open = _mm_set1_epi8('<');
  for (int block = 0; block < 2 && end - p >= 16; ++block, p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, open));
    if (hits != 0) return p + __builtin_ctz(static_cast<unsigned>(hits));
  }
#endif
  return p >= end ? nullptr : static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
}

// Every tag here ends with ">", so none is the beginning of another: at most one begins at a "<".
class TagTable {
 public:
  // Longer than every tag of the table.
  static constexpr std::size_t LONGEST = 64;

  TagTable() {
    add(SpConfigParser::SPCONNINFOENTRY, TagKind::ENTRY_START, 0);
    add(SpConfigParser::SPCONNINFOENTRYEND, TagKind::ENTRY_END, 0);
    for (int field = 0; field < FIELD_COUNT; ++field) {
      add(*FIELD_TAGS[field].start, TagKind::FIELD, field);
      add(*FIELD_TAGS[field].end, TagKind::FIELD, field);
    }
    add(SpConfigParser::SPCONNINFO, TagKind::BLOCK_START, 0);
    add(SpConfigParser::SPCONNINFOEND, TagKind::BLOCK_END, 0);
    add(SpConfigParser::CONFIGURATIONDATE, TagKind::DATE, 0);
    add(SpConfigParser::CONFIGURATIONDATEEND, TagKind::DATE, 0);
    for (int element = 0; element < TOP_LEVEL_COUNT; ++element) {
      add(*TOP_LEVEL_TAGS[element].start, TagKind::TOP_LEVEL, element);
      add(*TOP_LEVEL_TAGS[element].end, TagKind::TOP_LEVEL, element);
    }
  }

  // The tag that begins at p, a "<" followed by available - 1 bytes.
  TagAt at(const char* p, std::size_t available) const {
    if (available < 3) return TagAt();
    const bool end = p[1] == '/';
    const std::vector<Candidate>& candidates = byLetter_[end][static_cast<unsigned char>(p[end ? 2 : 1])];
    if (available < 2 * WORD) {
      for (const Candidate& candidate : candidates)
        if (candidate.size <= available && sameBytes(p, candidate.text, candidate.size)) return candidate.tag;
      return TagAt();
    }
    const std::uint64_t first = word(p);
    const std::uint64_t second = word(p + WORD);
    for (const Candidate& candidate : candidates) {
      if ((first & candidate.mask[0]) != candidate.head[0] || (second & candidate.mask[1]) != candidate.head[1])
        continue;
      if (candidate.size <= 2 * WORD) return candidate.tag;
      if (candidate.size <= available && sameTail(p, candidate.text, candidate.size)) return candidate.tag;
    }
    return TagAt();
  }

 private:
  static constexpr std::size_t WORD = sizeof(std::uint64_t);

  // The first sixteen bytes of the tag, and the mask of those that it has, for a quick test.
  struct Candidate {
    std::uint64_t head[2];
    std::uint64_t mask[2];
    const char* text;
    std::size_t size;
    TagAt tag;
  };

  static std::uint64_t word(const char* p) {
    std::uint64_t value;
    std::memcpy(&value, p, WORD);
    return value;
  }

  // The bytes after the first sixteen of a tag of size > 16, a word at a time; the last word
  // may overlap the one before it.
  static bool sameTail(const char* p, const char* tag, std::size_t size) {
    std::size_t at = 2 * WORD;
    for (; at + WORD < size; at += WORD)
      if (word(p + at) != word(tag + at)) return false;
    return word(p + size - WORD) == word(tag + size - WORD);
  }

  void add(const std::string& text, TagKind kind, int index) {
    Candidate candidate{};
    char bytes[2 * WORD] = {};
    char mask[2 * WORD] = {};
    for (std::size_t i = 0; i < 2 * WORD && i < text.size(); ++i) {
      bytes[i] = text[i];
      mask[i] = static_cast<char>(0xff);
    }
    for (int half = 0; half < 2; ++half) {
      candidate.head[half] = word(bytes + half * WORD);
      candidate.mask[half] = word(mask + half * WORD);
    }
    candidate.text = text.data();
    candidate.size = text.size();
    candidate.tag.kind = kind;
    candidate.tag.end = text[1] == '/';
    candidate.tag.index = index;
    candidate.tag.size = text.size();
    byLetter_[candidate.tag.end][static_cast<unsigned char>(text[candidate.tag.end ? 2 : 1])].push_back(candidate);
  }

  std::vector<Candidate> byLetter_[2][256];
};

const TagTable& tagTable() {
  static const TagTable table;
  return table;
}

// Cuts the first element of a stream, as removeElement cuts it from the whole text: the text
// up to its start tag passes, the element up to the end of its first end tag goes, the rest
// passes. Fed piece by piece; only a tail that could begin a tag is held back.
class FirstElementCut {
 public:
  FirstElementCut(const std::string& startTag, const std::string& endTag) : start_(startTag), end_(endTag) {}

  void feed(std::string_view piece, std::string* out) {
    if (state_ == DONE) {
      out->append(piece);
      return;
    }
    held_.append(piece);
    if (state_ == SEEKING_START) {
      const std::size_t s = held_.find(start_);
      if (s == std::string::npos) {
        passAllBut(start_.size() - 1, out);
        return;
      }
      out->append(held_, 0, s);
      // The end tag begins with "</", so it cannot begin inside the start tag.
      held_.erase(0, s + start_.size());
      state_ = SEEKING_END;
    }
    const std::size_t e = held_.find(end_);
    if (e == std::string::npos) {
      held_.erase(0, held_.size() - std::min(held_.size(), end_.size() - 1));
      return;
    }
    out->append(held_, e + end_.size(), std::string::npos);
    held_.clear();
    state_ = DONE;
  }

  // False when the element has a start tag and no end tag.
  bool finish(std::string* out) {
    if (state_ == SEEKING_END) return false;
    out->append(held_);
    held_.clear();
    return true;
  }

 private:
  enum State { SEEKING_START, SEEKING_END, DONE };

  void passAllBut(std::size_t kept, std::string* out) {
    if (held_.size() <= kept) return;
    out->append(held_, 0, held_.size() - kept);
    held_.erase(0, held_.size() - kept);
  }

  const std::string& start_;
  const std::string& end_;
  State state_ = SEEKING_START;
  std::string held_;
};

// The local copy's text made from a file in one pass through a window of the file: the entries
// of the block are read and kept or left out as filterSPConnInfo does, and the phone lists, VPN
// parts and signature cut from what is kept as formatSpecDoc cuts them. Alongside, the first
// entry of a given name is taken out, and the pass notes whether the whole-file parse would
// succeed, so that a lookup by that name can be answered without a second pass. A file of
// another shape than this pass handles (a NUL byte, no block or a block end before it, an
// element that is never closed) makes run return false; the caller then reads the file whole,
// which also gives the failures their trace lines.
class LocalCopyPass {
 public:
  LocalCopyPass(const std::string& country, const std::string& state, const std::string* name)
      : country_(country), state_(state), name_(name) {}

  bool run(int fd, std::string* out) {
    out_ = out;
    for (;;) {
      if (!scan()) return false;
      if (eof_) return finish();
      if (!fill(fd)) return false;
    }
  }

  // After a successful run: a parse of the whole file would succeed.
  bool parseHolds() const {
    if (date_ == OPEN) return false;
    return std::none_of(topLevel_, topLevel_ + TOP_LEVEL_COUNT, [](Sighting s) { return s == OPEN; });
  }
  bool found() const { return found_; }
  const ConnectionInfoEntry& entry() const { return entry_; }

 private:
  static constexpr std::size_t CHUNK = 256 * 1024;
  // Kept text waits here until a piece of this size goes through the cuts.
  static constexpr std::size_t BATCH = 64 * 1024;

  enum Phase { BEFORE_BLOCK, IN_BLOCK, IN_ENTRY, AFTER_BLOCK };
  // An element that the parse reads: its start tag seen and then its end tag.
  enum Sighting { UNSEEN, OPEN, CLOSED };

  // Reads the next piece after the text that is still needed; false on a NUL byte or an error.
  bool fill(int fd) {
    std::size_t keepFrom = pos_;
    if (phase_ == IN_ENTRY) keepFrom = entryStart_;
    if (pending_) keepFrom = pendingStart_;
    emitUpTo(keepFrom);
    const std::size_t kept = size_ - (keepFrom - base_);
    if (kept + CHUNK > capacity_) {
      capacity_ = std::max(2 * capacity_, kept + CHUNK);
      std::unique_ptr<char[]> larger(new char[capacity_]);
      if (kept > 0) std::memcpy(larger.get(), window_.get() + (keepFrom - base_), kept);
      window_ = std::move(larger);
    } else if (kept > 0) {
      std::memmove(window_.get(), window_.get() + (keepFrom - base_), kept);
    }
    base_ = keepFrom;
    size_ = kept;
    ssize_t got;
    do {
      got = ::read(fd, window_.get() + size_, CHUNK);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return false;
    const char* const fresh = window_.get() + size_;
    size_ += static_cast<std::size_t>(got);
    eof_ = got == 0;
    return std::memchr(fresh, '\0', static_cast<std::size_t>(got)) == nullptr;
  }

  // Reads the tags of the window as far as they lie whole in it; false when the file is not of
  // the shape this pass handles.
  bool scan() {
    const char* const data = window_.get();
    const std::size_t size = size_;
    std::size_t p = pos_ - base_;
    while (p < size) {
      const char* next = nextTagStart(data + p, data + size);
      if (next == nullptr) {
        p = size;
        break;
      }
      p = static_cast<std::size_t>(next - data);
      if (!eof_ && size - p < TagTable::LONGEST) break;
      const TagAt tag = tagTable().at(data + p, size - p);
      if (!onTag(tag, base_ + p)) return false;
      // A tag holds no "<" but its first.
      p += tag.size;
    }
    pos_ = base_ + p;
    return true;
  }

  bool onTag(const TagAt& tag, std::size_t at) {
    if (tag.kind == TagKind::TOP_LEVEL) see(&topLevel_[tag.index], tag.end);
    switch (phase_) {
      case BEFORE_BLOCK:
        if (tag.kind == TagKind::BLOCK_END) return false;
        if (tag.kind == TagKind::BLOCK_START) phase_ = IN_BLOCK;
        return true;
      case IN_BLOCK:
        if (tag.kind == TagKind::DATE) see(&date_, tag.end);
        if (tag.kind == TagKind::ENTRY_START) {
          closePending(at);
          startEntry(at);
        } else if (tag.kind == TagKind::BLOCK_END) {
          closePending(pendingEnd_ + SpConfigParser::SPCONNINFOENTRYEND.size());
          phase_ = AFTER_BLOCK;
        }
        return true;
      case IN_ENTRY:
        if (tag.kind == TagKind::DATE) see(&date_, tag.end);
        if (tag.kind == TagKind::FIELD) noteField(tag, at);
        if (tag.kind == TagKind::BLOCK_END) return false;
        return tag.kind != TagKind::ENTRY_END || endEntry(at);
      case AFTER_BLOCK:
        return true;
    }
    return true;
  }

  static void see(Sighting* sighting, bool end) {
    if (!end && *sighting == UNSEEN) *sighting = OPEN;
    if (end && *sighting == OPEN) *sighting = CLOSED;
  }

  void startEntry(std::size_t at) {
    phase_ = IN_ENTRY;
    entryStart_ = at;
    for (EntryFields::Span& span : fields_.fields) span = EntryFields::Span();
    fields_.transports.clear();
    transportOpen_ = false;
  }

  // As scanFields reads the entry's tags.
  void noteField(const TagAt& tag, std::size_t at) {
    const std::size_t begin = at + tag.size;
    if (tag.index == TRANSPORTS_FIELD) {
      if (!tag.end && !transportOpen_) {
        fields_.transports.push_back({begin, npos});
        transportOpen_ = true;
      } else if (tag.end && transportOpen_) {
        fields_.transports.back().end = at;
        transportOpen_ = false;
      }
      return;
    }
    EntryFields::Span& span = fields_.fields[tag.index];
    if (!tag.end && span.begin == npos)
      span.begin = begin;
    else if (tag.end && span.begin != npos && span.end == npos)
      span.end = at;
  }

  std::string_view field(Field which) const {
    const EntryFields::Span& span = fields_.fields[which];
    if (span.begin == npos) return std::string_view();
    return std::string_view(window_.get() + (span.begin - base_), span.end - span.begin);
  }

  bool endEntry(std::size_t at) {
    if (fields_.firstBroken() != FIELD_COUNT) return false;
    if (name_ != nullptr && !found_ && field(DESTINATION_FIELD) == *name_) {
      std::string text(window_.get() + (entryStart_ - base_), at - entryStart_);
      SpConfigParser::readSpConnInfoEntry(&text, &entry_, 0, text.size());
      found_ = true;
    }
    phase_ = IN_BLOCK;
    pending_ = !belongsToMachine(field(COUNTRY_FIELD), field(STATE_FIELD), country_, state_);
    pendingStart_ = entryStart_;
    pendingEnd_ = at;
    return true;
  }

  // A left-out entry takes the text up to cut with it.
  void closePending(std::size_t cut) {
    if (!pending_) return;
    emitUpTo(pendingStart_);
    emitted_ = cut;
    pending_ = false;
  }

  void emitUpTo(std::size_t end) {
    if (end <= emitted_) return;
    kept_.append(window_.get() + (emitted_ - base_), end - emitted_);
    emitted_ = end;
    if (kept_.size() >= BATCH) cut(false);
  }

  // Sends the kept text through the cuts, in their order; false when an element is not closed.
  bool cut(bool last) {
    std::string* in = &kept_;
    std::string* out = &scratch_;
    for (FirstElementCut& stage : cuts_) {
      out->clear();
      stage.feed(*in, out);
      if (last && !stage.finish(out)) return false;
      std::swap(in, out);
    }
    out_->append(*in);
    kept_.clear();
    return true;
  }

  bool finish() {
    if (phase_ != AFTER_BLOCK) return false;
    emitUpTo(base_ + size_);
    return cut(true);
  }

  const std::string& country_;
  const std::string& state_;
  const std::string* name_;
  std::string* out_ = nullptr;

  std::unique_ptr<char[]> window_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t base_ = 0;  // the file offset of the window's first byte
  std::size_t pos_ = 0;   // where the scan goes on
  bool eof_ = false;

  Phase phase_ = BEFORE_BLOCK;
  std::size_t entryStart_ = 0;
  EntryFields fields_;
  bool transportOpen_ = false;
  // A left-out entry whose cut is known at the next entry's start tag or the block's end tag.
  bool pending_ = false;
  std::size_t pendingStart_ = 0;
  std::size_t pendingEnd_ = 0;

  std::size_t emitted_ = 0;
  std::string kept_;
  std::string scratch_;
  FirstElementCut cuts_[5] = {
      {SpConfigParser::SPPHONELIST, SpConfigParser::SPPHONELISTEND},
      {SpConfigParser::SPPHONELISTAUTH, SpConfigParser::SPPHONELISTAUTHEND},
      {SpConfigParser::VPNCONFIG, SpConfigParser::VPNCONFIGEND},
      {SpConfigParser::VPNAUTH, SpConfigParser::VPNAUTHEND},
      {SpConfigParser::DIGITALSIGNATURE, SpConfigParser::DIGITALSIGNATUREEND},
  };

  Sighting topLevel_[TOP_LEVEL_COUNT] = {UNSEEN, UNSEEN, UNSEEN, UNSEEN, UNSEEN};
  Sighting date_ = UNSEEN;
  bool found_ = false;
  ConnectionInfoEntry entry_;
};

// The local copy's text of a regular file in one pass into an empty text; false, with the text
// and the file's offset as they were, when the file must be read whole instead.
bool inOnePass(std::FILE* file, std::string* text, LocalCopyPass* pass) {
  struct stat info {};
  const int fd = fileno(file);
  if (!text->empty() || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (pass->run(fd, text)) return true;
  text->clear();
  if (::lseek(fd, 0, SEEK_SET) != 0) throwInvalidFile();
  return false;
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
  formatSpecDoc(sourceFile, text, country, state, nullptr, nullptr);
}

SpConfigParser::Lookup SpConfigParser::formatSpecDoc(const std::string& sourceFile, std::string* text,
                                                     const std::string& country, const std::string& state,
                                                     const std::string* name, ConnectionInfoEntry* entry) {
  static const std::string METHOD = "formatSpecDoc()";
  if (text == nullptr) return Lookup::UNKNOWN;
  VESK_ENTRY(CLASSNAME, METHOD);
  UniqueFile file = openFileStream(sourceFile);
  if (!file)
    throw VeskException(VeskMessage::ConnServiceProviderConfigPermanentError, std::string(std::strerror(errno)));
  LocalCopyPass pass(country, state, name);
  if (inOnePass(file.get(), text, &pass)) {
    VESK_EXIT(CLASSNAME, METHOD);
    if (!pass.parseHolds()) return Lookup::UNKNOWN;
    if (!pass.found()) return Lookup::ABSENT;
    if (entry != nullptr) *entry = pass.entry();
    return Lookup::FOUND;
  }
  readFile(file.get(), text, 200);
  file.reset();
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
  return Lookup::UNKNOWN;
}

}  // namespace veskl
