/*
 * Array and nothrow forms of new funnel into the single plain one, so each request is counted
 * once, and a caller takes the difference of two readings.
 */
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

// Constant initialization lets operator new use it even during static start-up; frees never lower
// it.
thread_local long allocations = 0;

}  // namespace

long vesktest::allocationsOfThisThread() { return allocations; }

// Every plain form is replaced, so that all of them allocate and free alike.
void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would look like exhaustion, so zero bytes become one.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving this noexcept function would terminate the program.
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

void operator delete[](void* memory) noexcept { std::free(memory); }

void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
