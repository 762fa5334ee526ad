#include "transfers/download/ThreadStartFailure.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

std::atomic<bool> armed{false};
std::atomic<pthread_t> owner{};
std::atomic<int> remaining{0};

Create libraryCreate() {
  static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  if (next == nullptr) std::abort();
  return next;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
  if (armed && pthread_equal(owner.load(), pthread_self()) && remaining-- <= 0) throw std::bad_alloc();
  return libraryCreate()(thread, attributes, start, argument);
}

namespace vesktest {

ThreadStartFailure::ThreadStartFailure(int allowed) {
  libraryCreate();
  remaining = allowed;
  owner = pthread_self();
  armed = true;
}

ThreadStartFailure::~ThreadStartFailure() { armed = false; }

}  // namespace vesktest
