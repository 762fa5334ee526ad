// One service provider's location definition on this machine: the local copy filtered to the
// machine's region (made when missing, replaced through its tmp and bak companions) or the
// provider's full file, parsed on first use, and the lookups over its entries.
// Lock order: sLock_, then the file lock of lockFileName, then Config::SYNCOBJ with the
// configuration file lock. An object has no lock of its own and is used by one thread at a time.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "cmn/LockWrapper.h"
#include "cmn/SystemLocale.h"
#include "cmn/VeskExport.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/URL.h"

namespace veskl {

class VESK_EXPORT LocationDefinition {
 public:
  // With create set, reads the local copy and makes it first when it is missing; else reads
  // the provider's full file. Never fails on a missing or bad file; the first parse does.
  LocationDefinition(std::string serviceProvider, bool create);
  // Reads file; makes nothing.
  LocationDefinition(std::string serviceProvider, std::string file);
  // A literal path would otherwise convert to bool and make the local copy instead.
  LocationDefinition(std::string serviceProvider, const char* file);
  LocationDefinition(const LocationDefinition& other) = default;
  virtual ~LocationDefinition() = default;

  void init();
  // Parses the file unless entries are held and force is false.
  void lazyParse(bool force);
  // Takes over what other has parsed when both read the same file and it has not changed since
  // other parsed it, so that a new object for the same provider does not parse it again.
  void adoptParse(const LocationDefinition& other);
  // Makes a local copy from the file named by fileName and puts it in place.
  void createLocationFile();
  // createLocationFile, then getServiceDestination(name) on this object: the same copy, entry
  // and trace lines, from the one pass over the file that makes the copy wherever that pass can
  // tell what the parse would give, and without holding the file's entries.
  ConnectionInfoEntry createLocationFileAndFind(const std::string& name);
  // Replaces the local copy with the text; the current copy stays when that fails.
  void writeDocumentToFile(std::string* document);
  // The machine's country or region and state, with a random regional default for a missing one.
  SystemLocale getSystemLocale();
  // The connectivity directory ending in "/".
  std::string getConnectivityConfigDir();
  std::string getLocationSubsetName() const;
  std::string toString() const;

  bool isXHttpSupported() const { return XHttpSupported; }
  bool isXHttpsSupported() const { return XHttpsSupported; }
  bool isXFtpSupported() const { return XFtpSupported; }
  std::string getXUpdateInterval() const { return XUpdateInterval; }
  std::string getConfigurationDate() const { return configurationDate; }
  std::string getFileName() const { return fileName; }

  // The lookups never throw for "not found": they give the empty entry or the empty list.
  ConnectionInfoEntry getServiceDestination(std::string name);
  // The best-scoring entry, completed from the URL unless it matched completely.
  ConnectionInfoEntry getServiceDestination(URL url);
  // Names beginning with prefix; with PREFER_EDGE "YES" the "Edge_" + prefix names first.
  std::vector<std::string> getServiceDestinationAliasList(std::string prefix);
  // The same, with PREFER_EDGE already read by the caller (one read for many lists).
  std::vector<std::string> getServiceDestinationAliasList(const std::string& prefix, bool preferEdge);
  // Points the entry at the URL's port, path and protocol.
  void fillConnectionInfoEntry(ConnectionInfoEntry* entry, URL url);
  // An entry of the URL's host and path when that host is registered.
  ConnectionInfoEntry getServiceDestinationIP(URL url);

  static const std::string CLASSNAME;
  static LockWrapper sLock_;
  // Set by the host; every construction clears it. The lookups pass it as lazyParse's force.
  static std::atomic<bool> xValidateLocationSubset_;

 private:
  friend class SpConfigParser;

  void setProvider(const std::string& name);
  std::vector<std::string> aliasesOf(const std::string& prefix, bool preferEdge);
  void createMissingLocalCopy(const std::string& directory);
  std::string companionName(const std::string& suffix) const;

  // Which file, and which version of it, a path names; all zero when it cannot be examined.
  struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileVersion& other) const;
  };
  static FileVersion versionOf(const std::string& path);

  std::string serviceProvider;
  std::string connectivityDir;
  bool XHttpSupported = false;
  bool XHttpsSupported = false;
  bool XFtpSupported = false;
  std::string XUpdateInterval;
  std::string configurationDate;
  std::string fileName;
  std::string lockFileName;
  std::vector<ConnectionInfoEntry> entries;
  // The name the object was built with; every file name comes from it, never from a parse.
  std::string fileProvider;
  // The version of fileName that entries were parsed from; zero before a parse.
  FileVersion parsedVersion;
};

}  // namespace veskl
