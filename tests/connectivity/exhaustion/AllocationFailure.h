// Memory exhaustion on demand: this program's operator new and delete are replaced (over
// malloc and free), and one allocation of a chosen size can be made to throw std::bad_alloc.
// Kept in a program of its own so that no other test loses the sanitizer's new/delete checks.
// Any thread may arm it; the failure happens once.
#pragma once

#include <cstddef>

namespace vesktest {

// The next allocation of exactly size bytes throws std::bad_alloc.
void failNextAllocationOf(std::size_t size);
// Whether the armed failure has happened since it was armed; disarms it.
bool allocationFailed();

}  // namespace vesktest
