// The two pieces of a reachability check: the HTTP/1.0 CONNECT request that asks a proxy for a
// tunnel to a destination, and the probe that opens one TCP connection to an address and, given
// a request, sends it and judges the proxy's status line. Internal to the connectivity checker.
// Stateless: any number of probes may run at once on different threads; a probe blocks its
// thread, never longer than the time limit it is given.
#pragma once

#include <chrono>
#include <string>

namespace veskl {

class Config;

// Whether host holds only what a host name or an address is written with (letters, digits,
// "-", ".", "_", and ":", "[", "]", "%" of an IPv6 literal), so that it cannot change the
// request it is written into. The empty text passes.
bool isHostText(const std::string& host);

// "CONNECT host:port HTTP/1.0", Host and User-Agent lines, a Basic Proxy-Authorization line
// when userId is not empty, and the blank line. The host is used as given (see isHostText).
// The trace line of the request shows asterisks in place of the credentials.
std::string assembleProxyRequest(std::string targetHost, int targetPort, std::string userId, std::string password);

// How long one probe may take as a whole: the connect time-out of the connectivity file
// (PATH_ESTABLISHMENT_TIMEOUT, read as the HTTP connection reads it: empty or negative gives
// 60 s, 0 or no digits the 300 s that the HTTP connection then leaves in force). Throws
// VeskException when the file cannot be read.
std::chrono::milliseconds probeTimeLimit();
// The same from a connectivity configuration the caller has loaded.
std::chrono::milliseconds probeTimeLimit(Config& connect);

// Connects to a numeric IPv4 or IPv6 address (brackets allowed, names never resolved) and the
// low 16 bits of port. An empty request: true once the connection is made. Otherwise the request
// is sent and true only when the status line that comes back is HTTP/1.x with a 2xx code.
// False on every failure, including the time limit running out; throws nothing.
bool testSockConnect(std::string address, int port, std::string request, std::chrono::milliseconds limit);

}  // namespace veskl
