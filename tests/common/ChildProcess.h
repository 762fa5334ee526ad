// Runs a function in a forked child and reports its exit status. CI runs as root, which
// ignores permission bits, so permission failures are tested in a child that has dropped to
// an unprivileged uid first.
#pragma once

#include <functional>

namespace vesktest {

// The child's exit status: body's result, or 125 when the child could not be set up,
// 126 when body threw.
int runInChild(const std::function<int()>& body);
// As runInChild, after the child dropped to uid and gid 65534 ("nobody").
int runUnprivileged(const std::function<int()>& body);

}  // namespace vesktest
