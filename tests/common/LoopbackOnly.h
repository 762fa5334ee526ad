// Moves the calling process into private network and mount namespaces where only loopback
// exists: /etc/hosts is the given text, /etc/resolv.conf is empty and /etc/nsswitch.conf reads
// "hosts: files dns", so unknown names fail locally and no lookup or connection can leave the
// machine. Call it while the process has one thread only. The three files are written into dir;
// the bind mounts keep them after dir is gone.
#pragma once

#include <string>

#include "common/TempDir.h"

namespace vesktest {

// "" when done; otherwise why the namespaces could not be made (no privilege, no user
// namespaces), and the process is left as it was or half moved: do not go on with network work.
std::string enterLoopbackOnly(const TempDir& dir, const std::string& hostsFileContent);

}  // namespace vesktest
