// Free utility functions shared across the library: files and directories, texts, the machine,
// name and address lookups, TLS client set-up and log clean-up. They keep no state and may run
// on any number of threads at once; those that fail throw VeskException.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cmn/VeskException.h"
#include "cmn/VeskExport.h"
#include "cmn/VeskTime.h"

struct soap;

namespace veskl {

// Files, directories, processes.
VESK_EXPORT std::string getTempPath();
// Creates the directory and every missing parent (mode 0777 under the umask).
VESK_EXPORT bool createDirectory(std::string path);
// -1 when the status cannot be read.
VESK_EXPORT int64_t getFileSize(std::string path);
// -1 when the status cannot be read.
VESK_EXPORT long getFileLastModifiedTime(std::string path);
// time 0 sets both times to now and throws on failure; otherwise sets the modification time
// only and returns the system call's result.
VESK_EXPORT int setFileLastModifiedTime(std::string path, long time);
// True when anything at all exists at the path.
VESK_EXPORT bool isDirectoryExist(std::string path);
VESK_EXPORT bool isDirectoryRW(std::string path);
// True when the path can be opened for reading.
VESK_EXPORT bool isFileExist(std::string path);
VESK_EXPORT void vesksleep(int seconds);
VESK_EXPORT pthread_t getThreadId();
// Removes files of the directory named like prefix logs whose last change is over 30 days old.
VESK_EXPORT void removeOldLogFiles(std::string directory, std::string prefix);
VESK_EXPORT bool isRemoveableLogFile(std::string name, std::string prefix);
// True when time lies more than 30 days before now.
VESK_EXPORT bool isOutdated(long time);

// Texts.
VESK_EXPORT int64_t ato64(std::string text);
// ato64 kept within the range of int.
VESK_EXPORT int atoiClamped(std::string text);
VESK_EXPORT bool stringEqualsIgnoreCase(std::string a, std::string b);
// Removes leading and trailing blanks (" " only).
VESK_EXPORT std::string trim(std::string text);
// Removes one trailing "/" or "\".
VESK_EXPORT void eliminateSlash(std::string* path);
// Empty on invalid input.
VESK_EXPORT std::wstring UTF8ToWString(std::string text);
// Empty on invalid input.
VESK_EXPORT std::string WStringToUTF8(std::wstring text);

// The machine.
// "localhost" when the system gives no name.
VESK_EXPORT std::string getSystemName();
VESK_EXPORT std::string getOperatingSystemType();
VESK_EXPORT std::string getOperatingSystemVersion();
// The last listed IPv4 interface address that is up and not 127.0.0.1; else "127.0.0.1".
VESK_EXPORT std::string getLocalIpAddress();
// The two letters after "_" in LC_CTYPE when a "." follows them; else "US".
VESK_EXPORT std::string getCountryCode();

// Network. IPv6 addresses come in "[" "]".
// "" when the name does not resolve.
VESK_EXPORT std::string getIPByHostName(std::string name);
// In the resolver's order; empty when the name does not resolve.
VESK_EXPORT std::vector<std::string> getAllIPByHostName(std::string name);
// Reverse lookup of a literal address; throws ConnPathTemporaryError.
VESK_EXPORT std::string getHostName(std::string address, int port);
VESK_EXPORT bool IsIpMatchGateway(std::string ip, std::string gateway, std::string mask);
// Requires the server to authenticate against caFile alone (no system CA counts); throws
// GenOperationFailed.
VESK_EXPORT int initSSL(soap* context, std::string caFile);

}  // namespace veskl
