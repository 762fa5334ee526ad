// The source of the server program that HttpPeer runs.
#pragma once

namespace vesktest {

extern const char* const HTTP_PEER_SCRIPT;

}  // namespace vesktest
