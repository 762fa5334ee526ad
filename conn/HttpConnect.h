// The HTTP connection a connectivity path prepares for one URL: the connection with the path's
// proxy settings, and whether its URL is an https URL. A plain value used by one thread at a
// time; a copy holds a connection of its own.
#pragma once

#include <string>

#include "cmn/HttpURLConnection.h"

namespace veskl {

class HttpConnect {
 public:
  static const std::string CLASSNAME;

  // No URL, not secure, no proxy.
  HttpConnect();
  HttpConnect(const HttpConnect& other) = default;
  HttpConnect& operator=(const HttpConnect& other) = default;
  ~HttpConnect() = default;

  HttpURLConnection getHttpURLConnection() const { return httpURLConnection; }
  // A null connection is ignored.
  void setHttpURLConnection(const HttpURLConnection* connection);
  bool isSslEnabled() const { return sslEnabled; }
  void setSslEnabled(bool enabled) { sslEnabled = enabled; }

 private:
  HttpURLConnection httpURLConnection;
  bool sslEnabled = false;
};

}  // namespace veskl
