#include "cmn/VeskUtil.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "cmn/FileHandles.h"
#include "cmn/VeskLog.h"
#include "cmn/internal/FileForReading.h"
#include "stdsoap2.h"

namespace veskl {
namespace {

const std::string UTIL_CLASS = "VeskUtil";
constexpr long OUTDATED_SECONDS = 2592000;

// One resolver result, released on every path.
class AddrInfoHolder {
 public:
  AddrInfoHolder() = default;
  ~AddrInfoHolder() {
    if (list_ != nullptr) freeaddrinfo(list_);
  }
  AddrInfoHolder(const AddrInfoHolder&) = delete;
  AddrInfoHolder& operator=(const AddrInfoHolder&) = delete;

  // True when the resolver gave a result.
  bool resolve(const std::string& name, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = flags;
    return getaddrinfo(name.c_str(), nullptr, &hints, &list_) == 0 && list_ != nullptr;
  }
  const addrinfo* get() const { return list_; }

 private:
  addrinfo* list_ = nullptr;
};

class IconvHolder {
 public:
  IconvHolder(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvHolder() {
    if (valid()) iconv_close(cd_);
  }
  IconvHolder(const IconvHolder&) = delete;
  IconvHolder& operator=(const IconvHolder&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // One conversion call; false when it reports an error.
  bool convert(char* in, size_t inBytes, char* out, size_t outBytes) const {
    return iconv(cd_, &in, &inBytes, &out, &outBytes) != static_cast<size_t>(-1);
  }

 private:
  iconv_t cd_;
};

class DirHolder {
 public:
  explicit DirHolder(const std::string& path) : dir_(opendir(path.c_str())) {}
  ~DirHolder() {
    if (dir_ != nullptr) closedir(dir_);
  }
  DirHolder(const DirHolder&) = delete;
  DirHolder& operator=(const DirHolder&) = delete;

  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

// The numeric text of one resolved address, IPv6 in brackets; "" when it has none.
std::string numericText(const addrinfo* entry) {
  char host[NI_MAXHOST] = {};
  if (getnameinfo(entry->ai_addr, entry->ai_addrlen, host, sizeof(host), nullptr, 0, NI_NUMERICHOST) != 0) return "";
  if (entry->ai_family == AF_INET6) return "[" + std::string(host) + "]";
  return host;
}

// The address bytes of a numeric IPv4 or IPv6 text; empty when it is neither.
std::vector<unsigned char> numericAddressBytes(const std::string& text) {
  AddrInfoHolder result;
  if (!result.resolve(text, AI_NUMERICHOST)) return {};
  const sockaddr* address = result.get()->ai_addr;
  const unsigned char* bytes = nullptr;
  size_t length = 0;
  if (address->sa_family == AF_INET) {
    bytes = reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
    length = 4;
  } else if (address->sa_family == AF_INET6) {
    bytes = reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    length = 16;
  }
  return std::vector<unsigned char>(bytes, bytes + length);
}

// Bits of one unbroken run starting at bit `from`; -1 when set bits stand above a gap.
int runLength(unsigned char byte, int from) {
  int bit = from;
  while (bit < 8 && (byte & (1U << bit)) != 0) ++bit;
  if (bit < 8 && (byte >> bit) != 0) return -1;
  return bit - from;
}

// The prefix length of a net mask read from its last byte; -1 when the mask is malformed.
int maskPrefixLength(const std::vector<unsigned char>& mask) {
  int prefix = 0;
  bool counting = false;
  for (auto it = mask.rbegin(); it != mask.rend(); ++it) {
    const unsigned char byte = *it;
    int from = 0;
    if (!counting) {
      if (byte == 0) continue;
      while ((byte & (1U << from)) == 0) ++from;
      counting = true;
    } else if ((byte & 1U) == 0) {
      return -1;
    }
    const int run = runLength(byte, from);
    if (run < 0) return -1;
    prefix += run;
  }
  return prefix;
}

bool createOne(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

void throwVeskException(const std::string& className, const std::string& methodName, int id, const std::string& text) {
  const VeskMessage message(id, text);
  const VeskException exception(&message);
  VESK_TRACE(SEVERE, className, methodName, std::string(), &exception);
  throw exception;
}

void rethrowAsVesk(const std::string& className, const std::string& methodName, int id, const std::string& text) {
  try {
    throw;
  } catch (const VeskException&) {
    throw;
  } catch (...) {
    throwVeskException(className, methodName, id, text);
  }
}

std::string getTempPath() { return "/tmp"; }

bool createDirectory(std::string path) {
  if (path.empty()) return false;
  size_t pos = 0;
  while ((pos = path.find('/', pos)) != std::string::npos) {
    pos = path.find_first_not_of('/', pos);
    if (pos == std::string::npos) break;
    if (!createOne(path.substr(0, pos))) return false;
  }
  return createOne(path);
}

int64_t getFileSize(std::string path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return -1;
  return status.st_size;
}

long getFileLastModifiedTime(std::string path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return -1;
  return status.st_mtime;
}

int setFileLastModifiedTime(std::string path, long time) {
  static const std::string METHOD = "setFileLastModifiedTime()";
  if (time == 0) {
    if (utime(path.c_str(), nullptr) != 0)
      throwVeskException(UTIL_CLASS, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError, "");
    return 0;
  }
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return -1;
  utimbuf times{};
  times.actime = status.st_atime;
  times.modtime = time;
  return utime(path.c_str(), &times);
}

bool isDirectoryExist(std::string path) { return access(path.c_str(), F_OK) == 0; }

bool isDirectoryRW(std::string path) { return access(path.c_str(), R_OK | W_OK) == 0; }

// Opening a FIFO for reading would wait for a writer: it counts as no file.
bool isFileExist(std::string path) { return openFileForReading(path).isOpen(); }

// A negative count waits nothing; cast to unsigned it would sleep for decades.
void vesksleep(int seconds) {
  if (seconds > 0) sleep(static_cast<unsigned int>(seconds));
}

pthread_t getThreadId() { return pthread_self(); }

void removeOldLogFiles(std::string directory, std::string prefix) {
  const DirHolder dir(directory);
  if (dir.get() == nullptr) throw VeskException(VeskMessage::GenOperationFailed, "");
  while (const dirent* entry = readdir(dir.get())) {
    if (!isRemoveableLogFile(entry->d_name, prefix)) continue;
    const std::string path = directory + "/" + entry->d_name;
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && isOutdated(status.st_mtime)) remove(path.c_str());
  }
}

bool isRemoveableLogFile(std::string name, std::string prefix) {
  if (name.empty() || name == prefix + ".0.0.log") return false;
  return name.find(prefix) != std::string::npos && name.find(".log") != std::string::npos;
}

bool isOutdated(long time) { return std::time(nullptr) - OUTDATED_SECONDS > time; }

int64_t ato64(std::string text) { return std::strtoll(text.c_str(), nullptr, 10); }

int atoiClamped(std::string text) {
  const int64_t value = ato64(std::move(text));
  return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}

bool stringEqualsIgnoreCase(std::string a, std::string b) {
  if (a.empty()) return b.empty();
  if (a.size() != b.size()) return false;
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string trim(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void eliminateSlash(std::string* path) {
  if (path == nullptr || path->empty()) return;
  const char last = path->back();
  if (last == '/' || last == '\\') path->pop_back();
}

std::wstring UTF8ToWString(std::string text) {
  const IconvHolder converter("WCHAR_T", "UTF-8");
  if (!converter.valid()) return L"";
  const size_t inBytes = std::strlen(text.c_str());
  std::vector<wchar_t> out(inBytes + 1, L'\0');
  if (!converter.convert(&text[0], inBytes, reinterpret_cast<char*>(out.data()), inBytes * sizeof(wchar_t))) return L"";
  return out.data();
}

std::string WStringToUTF8(std::wstring text) {
  const IconvHolder converter("UTF-8", "WCHAR_T");
  if (!converter.valid()) return "";
  const size_t inChars = std::wcslen(text.c_str());
  std::vector<char> out(inChars * 16 + 1, '\0');
  if (!converter.convert(reinterpret_cast<char*>(&text[0]), inChars * sizeof(wchar_t), out.data(), inChars * 16))
    return "";
  return out.data();
}

std::string getCountryCode() {
  const char* value = std::getenv("LC_CTYPE");
  if (value == nullptr) return "US";
  const std::string text = value;
  const size_t underscore = text.find('_');
  const size_t dot = text.find('.');
  if (underscore == std::string::npos || dot == std::string::npos || underscore + 2 >= dot) return "US";
  return text.substr(underscore + 1, 2);
}

std::string getIPByHostName(std::string name) {
  AddrInfoHolder result;
  if (!result.resolve(name, 0)) return "";
  return numericText(result.get());
}

std::vector<std::string> getAllIPByHostName(std::string name) {
  std::vector<std::string> addresses;
  AddrInfoHolder result;
  if (!result.resolve(name, 0)) return addresses;
  for (const addrinfo* entry = result.get(); entry != nullptr; entry = entry->ai_next) {
    std::string text = numericText(entry);
    if (!text.empty()) addresses.push_back(std::move(text));
  }
  return addresses;
}

std::string getHostName(std::string address, int port) {
  static const std::string METHOD = "getHostName()";
  AddrInfoHolder result;
  if (!result.resolve(trim(address), AI_NUMERICHOST))
    throwVeskException(UTIL_CLASS, METHOD, VeskMessage::ConnPathTemporaryError, "Wrong ipAddress");
  sockaddr_storage storage{};
  const addrinfo* entry = result.get();
  std::memcpy(&storage, entry->ai_addr, entry->ai_addrlen);
  const uint16_t networkPort = htons(static_cast<uint16_t>(port));
  if (entry->ai_family == AF_INET) {
    reinterpret_cast<sockaddr_in*>(&storage)->sin_port = networkPort;
  } else if (entry->ai_family == AF_INET6) {
    reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port = networkPort;
  } else {
    throwVeskException(UTIL_CLASS, METHOD, VeskMessage::ConnPathTemporaryError, "Wrong ipAddress");
  }
  char host[256] = {};
  char service[256] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&storage), entry->ai_addrlen, host, sizeof(host), service,
                  sizeof(service), NI_NUMERICSERV) != 0)
    throwVeskException(UTIL_CLASS, METHOD, VeskMessage::ConnPathTemporaryError, "Can't find right hostName");
  return host;
}

bool IsIpMatchGateway(std::string ip, std::string gateway, std::string mask) {
  const std::vector<unsigned char> ipBytes = numericAddressBytes(ip);
  const std::vector<unsigned char> gatewayBytes = numericAddressBytes(gateway);
  const std::vector<unsigned char> maskBytes = numericAddressBytes(mask);
  if (ipBytes.empty() || ipBytes.size() != gatewayBytes.size() || ipBytes.size() != maskBytes.size()) return false;
  const int prefix = maskPrefixLength(maskBytes);
  if (prefix < 0) return false;
  const size_t whole = static_cast<size_t>(prefix / 8);
  if (!std::equal(ipBytes.begin(), ipBytes.begin() + whole, gatewayBytes.begin())) return false;
  const int rest = prefix % 8;
  if (rest == 0) return true;
  const unsigned char top = static_cast<unsigned char>(0xFFU << (8 - rest));
  return (ipBytes[whole] & top) == (gatewayBytes[whole] & top);
}

int initSSL(soap* context, std::string caFile) {
  static const std::string METHOD = "initSSL";
  // Only the provider's trust list vouches for its servers: not OpenSSL's default CA paths.
  if (soap_ssl_client_context(context, SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH, nullptr,
                              nullptr, caFile.c_str(), nullptr, nullptr) != 0)
    throwVeskException("veskl", METHOD, VeskMessage::GenOperationFailed, "soap_ssl_client_context fails:");
  return 0;
}

}  // namespace veskl
