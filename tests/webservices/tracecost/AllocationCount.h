// Counts the allocations of the calling thread: this program's operator new and delete are
// replaced (over malloc and free). Kept in a program of its own so that no other test loses
// the sanitizer's new/delete checks.
#pragma once

namespace vesktest {

// The allocations made on this thread so far.
long allocationsOfThisThread();

}  // namespace vesktest
