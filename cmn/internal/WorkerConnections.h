// What one download worker keeps from one request to the next: a libcurl share of connections,
// DNS answers and TLS sessions, the multi handle that runs its transfers (made once, not for
// each handle), and the connection settings it read from the property files at its first
// request, so that a package costs its requests and nothing more. Every request still runs on
// a handle of its own, so that no request state of an earlier transfer (whose answer a server
// chose) is ever seen by a later one. Used by one thread; it outlives every connection it
// prepared.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <vector>

#include "cmn/HttpURLConnection.h"

namespace veskl {

class WorkerConnections {
 public:
  WorkerConnections();
  ~WorkerConnections();
  WorkerConnections(const WorkerConnections&) = delete;
  WorkerConnections& operator=(const WorkerConnections&) = delete;

  // Gives connection the settings read for its provider and security (reading them at the
  // first such connection; throws as its first request would) and the shared caches.
  void prepare(HttpURLConnection* connection);

 private:
  struct ShareCleanup {
    void operator()(CURLSH* share) const { curl_share_cleanup(share); }
  };

  struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };

  std::unique_ptr<CURLSH, ShareCleanup> share_;
  // After the share, so that it goes first; it holds no handle between two transfers.
  std::unique_ptr<CURLM, MultiCleanup> driver_;
  std::vector<HttpURLConnection::Settings> settings_;
};

}  // namespace veskl
