#include "cmn/VeskCopy.h"

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "cmn/internal/ProtocolVisit.h"

namespace veskl {

namespace {

// Member copies by the member's type: optional texts, values and objects become new ones, a
// list of objects is copied element by element (a null element stays null), values and lists
// of values are assigned, and the runtime context is shared.
void copyValue(soap* const& from, soap*& to) { to = from; }

template <class T>
void copyValue(T* const& from, T*& to) {
  if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>)
    to = from != nullptr ? new T(*from) : nullptr;
  else
    to = veskCreate(from);
}

template <class T>
void copyValue(const std::vector<T*>& from, std::vector<T*>& to) {
  to.reserve(from.size());
  for (const T* element : from) to.push_back(veskCreate(element));
}

template <class T>
void copyValue(const T& from, T& to) {
  to = from;
}

// Member releases by the member's type; what is held by value goes with the object.
void releaseValue(soap* const&) {}

template <class T>
void releaseValue(T* const& member) {
  if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>)
    delete member;
  else
    veskDestroy(member);
}

template <class T>
void releaseValue(const std::vector<T*>& members) {
  for (const T* element : members) veskDestroy(element);
}

template <class T>
void releaseValue(const T&) {}

struct Copier {
  template <class T>
  void operator()(const char*, const T& from, T& to) const {
    copyValue(from, to);
  }
};

struct Releaser {
  template <class T>
  void operator()(const char*, const T& member) const {
    releaseValue(member);
  }
};

constexpr const char* SUBMITTER = "Submitter";

template <class C>
void releaseMembers(const C& object) {
  Releaser releaser;
  protocol::visitAll<C>(releaser, object);
}

// An identity always names its submitter: an absent or empty one becomes "Submitter".
template <class C>
void completeCopy(const C& from, C& to) {
  if constexpr (std::is_base_of_v<protocol__Identity, C>) {
    if (from.submitter == nullptr || from.submitter->empty()) {
      delete to.submitter;
      to.submitter = nullptr;
      to.submitter = new std::string(SUBMITTER);
    }
  }
}

// A new object of exactly class C; what was copied before an allocation failed is released.
template <class C>
C* copyExact(const C& from) {
  std::unique_ptr<C> to(new C());
  try {
    Copier copier;
    protocol::visitAll<C>(copier, from, *to);
    completeCopy(from, *to);
  } catch (...) {
    releaseMembers(*to);
    throw;
  }
  return to.release();
}

template <class Root>
struct CreateByRuntimeClass {
  template <class C>
  Root* operator()(const C& from) const {
    return copyExact(from);
  }
  Root* unknown() const { return nullptr; }
};

struct ReleaseByRuntimeClass {
  template <class C>
  void operator()(const C& object) const {
    releaseMembers(object);
  }
  void unknown() const {}
};

template <class C>
C* create(const C* from) {
  if (from == nullptr) return nullptr;
  if constexpr (protocol::isFamilyRoot<C>)
    return protocol::withRuntimeClass(*from, CreateByRuntimeClass<C>());
  else
    return copyExact(*from);
}

template <class C>
void destroy(const C* object) {
  if (object == nullptr) return;
  if constexpr (protocol::isFamilyRoot<C>)
    protocol::withRuntimeClass(*object, ReleaseByRuntimeClass());
  else
    releaseMembers(*object);
  delete object;
}

template <class T>
T* createValue(const T* from) {
  return from != nullptr ? new T(*from) : nullptr;
}

}  // namespace

#define VESK_DEFINE_COPY(C, B)                              \
  C* veskCreate(const C* source) { return create(source); } \
  void veskDestroy(const C* object) { destroy(object); }
VESK_PROTOCOL_CLASSES(VESK_DEFINE_COPY)
#undef VESK_DEFINE_COPY

#define VESK_DEFINE_VALUE_COPY(T)                                \
  T* veskCreate(const T* source) { return createValue(source); } \
  void veskDestroy(const T* value) { delete value; }
VESK_PROTOCOL_ENUMERATIONS(VESK_DEFINE_VALUE_COPY)
VESK_DEFINE_VALUE_COPY(std::string)
VESK_DEFINE_VALUE_COPY(int)
VESK_DEFINE_VALUE_COPY(bool)
#undef VESK_DEFINE_VALUE_COPY

char* veskCreate(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

void veskDestroy(const char* text) { delete[] text; }

unsigned char* veskCreate(const unsigned char* data, int size) {
  if (data == nullptr || size <= 0) return nullptr;
  unsigned char* copy = new unsigned char[static_cast<std::size_t>(size)];
  std::memcpy(copy, data, static_cast<std::size_t>(size));
  return copy;
}

void veskDestroy(const unsigned char* data) { delete[] data; }

xsd__base64Binary* veskCreate(const xsd__base64Binary* source) {
  if (source == nullptr) return nullptr;
  std::unique_ptr<xsd__base64Binary> copy(new xsd__base64Binary());
  copy->__size = source->__size;
  try {
    copy->__ptr = veskCreate(source->__ptr, source->__size);
    copy->id = veskCreate(source->id);
    copy->type = veskCreate(source->type);
    copy->options = veskCreate(source->options);
  } catch (...) {
    veskDestroy(copy.release());
    throw;
  }
  return copy.release();
}

void veskDestroy(const xsd__base64Binary* object) {
  if (object == nullptr) return;
  veskDestroy(object->__ptr);
  veskDestroy(object->id);
  veskDestroy(object->type);
  veskDestroy(object->options);
  delete object;
}

bool veskCompare(const protocolUpdateOrderFilter__FilterNode* a, const protocolUpdateOrderFilter__FilterNode* b) {
  if (a == nullptr || b == nullptr) return false;
  const int type = a->soap_type();
  if (type != b->soap_type()) return false;
  if (type == SOAP_TYPE_protocolUpdateOrderFilter__UpdateMetaDataImplicitExclusionComparison) {
    using Node = protocolUpdateOrderFilter__UpdateMetaDataImplicitExclusionComparison;
    const Node& x = static_cast<const Node&>(*a);
    const Node& y = static_cast<const Node&>(*b);
    if (x.op != y.op) return false;
    if (x.value == nullptr || y.value == nullptr) return x.value == y.value;
    return *x.value == *y.value;
  }
  if (type == SOAP_TYPE_protocolUpdateOrderFilter__UpdateMetaDataRestrictionTypeSetComparison) {
    using Node = protocolUpdateOrderFilter__UpdateMetaDataRestrictionTypeSetComparison;
    const Node& x = static_cast<const Node&>(*a);
    const Node& y = static_cast<const Node&>(*b);
    return x.op == y.op && x.value == y.value;
  }
  return true;
}

}  // namespace veskl
