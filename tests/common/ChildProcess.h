// Forked children for the tests, and the wait for their end. CI runs as root, which ignores
// permission bits, so permission failures are tested in a child that has dropped to an
// unprivileged uid first.
#pragma once

#include <sys/types.h>

#include <functional>

namespace vesktest {

// Forks a child that runs body and exits with its result (126 when body threw); the child's
// id, or -1 when the fork failed.
pid_t startChild(const std::function<int()>& body);
// Waits for the child to end: its exit status, or 128 + the signal that ended it; -1 when it
// cannot be waited for.
int waitForChild(pid_t pid);
// Waits at most seconds for the child to end; true when it has ended (or is no child of ours).
// exitStatus, when given, receives what waitForChild(pid) would have returned.
bool waitForChild(pid_t pid, double seconds, int* exitStatus = nullptr);

// The child's exit status: body's result, or 125 when the child could not be set up,
// 126 when body threw.
int runInChild(const std::function<int()>& body);
// As runInChild, after the child dropped to uid and gid 65534 ("nobody").
int runUnprivileged(const std::function<int()>& body);

}  // namespace vesktest
