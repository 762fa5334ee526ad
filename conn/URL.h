// An absolute URL parsed from text or built from parts: scheme, host (IPv6 literals in
// brackets), port, path and query, with the scheme's default port. An immutable value apart
// from assignment; distinct objects may be used on different threads.
#pragma once

#include <string>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT URL {
 public:
  static const std::string CLASSNAME;

  // The empty URL.
  URL();
  // Throws VeskException ConnInvalidURL when the text is not an absolute URL of the accepted form.
  explicit URL(std::string text);
  // Never fails; a host holding ":" is put in brackets.
  URL(std::string protocol, std::string host, int port, std::string path);

  std::string getProtocol() const { return protocol; }
  std::string getHost() const { return host; }
  // The port given in the URL; -1 when none.
  int getPort() const { return port; }
  std::string getQuery() const { return query; }
  std::string getPath() const { return path; }
  // The host without IPv6 brackets.
  std::string getHostAddress() const { return hostAddress; }
  int getDefaultPort() const { return defaultPort; }
  // The path, then "?" and the query when there is one.
  std::string getFile() const;
  // "" for the empty URL.
  std::string toString() const;

  // Compares everything but the default port, case-sensitively.
  bool operator==(const URL& other) const;
  bool operator!=(const URL& other) const { return !(*this == other); }

 private:
  std::string protocol;
  std::string host;
  int port = -1;
  std::string query;
  std::string path;
  std::string hostAddress;
  int defaultPort = 80;
};

}  // namespace veskl
