#include "cmn/DefaultRecursiveLock.h"

namespace veskl {

DefaultRecursiveLock::DefaultRecursiveLock() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

DefaultRecursiveLock::~DefaultRecursiveLock() { pthread_mutex_destroy(&mutex); }

void DefaultRecursiveLock::lock() { pthread_mutex_lock(&mutex); }

void DefaultRecursiveLock::unlock() { pthread_mutex_unlock(&mutex); }

}  // namespace veskl
