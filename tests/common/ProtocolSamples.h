// Protocol objects with every member the copy table lists filled in, and a member-by-member
// comparison of two objects, for tests of anything that copies, sends or receives them.
//
//   vesktest::SampleFiller filler;                          // values depend only on the order of calls
//   protocol__Header* header = filler.make<protocol__Header>();
//   std::vector<std::string> differences = vesktest::compareDeep(*header, *other);
//   veskl::veskDestroy(header);
//
// Texts, values and lists are filled down to a nesting depth; lists of objects hold an object,
// a null element and an object of another runtime class where the class has a family; a
// member of a root class holds an object of a derived class in turn. Two fillers make equal
// objects. Use from one thread.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "cmn/internal/ProtocolVisit.h"
#include "soapH.h"

namespace vesktest {

template <class Root>
using SampleFactory = Root* (*)(class SampleFiller&);

class SampleFiller {
 public:
  explicit SampleFiller(int maxDepth = 3) : maxDepth_(maxDepth) {}

  // A new object of exactly class C, owned by the caller (veskl::veskDestroy).
  template <class C>
  C* make() {
    C* object = new C();
    ++depth_;
    veskl::protocol::visitAll<C>(*this, *object);
    --depth_;
    return object;
  }

  // An object of the next class of Root's family, as Root.
  template <class Root>
  Root* makeOfFamily();

  template <class T>
  void operator()(const char*, T& member) {
    fill(member);
  }

  // The context every sample points to; never used as a context.
  static soap* context();

 private:
  void fill(soap*& member) { member = context(); }
  void fill(std::string*& member) { member = new std::string(nextText()); }
  void fill(std::string& member) { member = nextText(); }
  void fill(int& member) { member = ++counter_; }
  void fill(std::vector<std::string>& member) { member = {nextText(), nextText()}; }
  void fill(xsd__base64Binary*& member);

  template <class T>
  void fill(std::vector<T>& member) {
    static_assert(std::is_enum_v<T>, "value lists hold enumeration values");
    member = {static_cast<T>(1), static_cast<T>(0)};
  }

  template <class T>
  void fill(T*& member) {
    if constexpr (std::is_enum_v<T>) {
      member = new T(static_cast<T>(++counter_ % 2));
    } else if constexpr (std::is_same_v<T, bool>) {
      member = new bool(++counter_ % 2 == 0);
    } else if constexpr (std::is_arithmetic_v<T>) {
      member = new T(static_cast<T>(++counter_));
    } else {
      member = depth_ < maxDepth_ ? makeMember<T>() : nullptr;
    }
  }

  template <class T>
  void fill(std::vector<T*>& member) {
    if (depth_ >= maxDepth_) {
      member = {nullptr};
      return;
    }
    T* first = makeMember<T>();
    T* second = makeMember<T>();
    member = {first, nullptr, second};
  }

  template <class T>
  T* makeMember() {
    if constexpr (veskl::protocol::isFamilyRoot<T>)
      return makeOfFamily<T>();
    else
      return make<T>();
  }

  std::string nextText() { return "t" + std::to_string(++counter_); }

  int maxDepth_;
  int depth_ = 0;
  int counter_ = 0;
  int rotation_ = 0;
};

template <class Root>
struct FamilyCollector {
  std::vector<SampleFactory<Root>>& members;
  template <class C>
  void operator()() {
    if constexpr (std::is_same_v<typename veskl::protocol::RootOf<C>::type, Root>)
      members.push_back([](SampleFiller& filler) -> Root* { return filler.make<C>(); });
  }
};

template <class Root>
std::vector<SampleFactory<Root>> familyOf() {
  std::vector<SampleFactory<Root>> members;
  veskl::protocol::forEachClass(FamilyCollector<Root>{members});
  return members;
}

template <class Root>
Root* SampleFiller::makeOfFamily() {
  static const std::vector<SampleFactory<Root>> family = familyOf<Root>();
  return family[static_cast<std::size_t>(rotation_++) % family.size()](*this);
}

// The differences between two objects of one class, each as "path: what"; empty when every
// listed member is equal and no owned member is shared between the two.
class DeepComparer {
 public:
  std::vector<std::string> differences;

  template <class C>
  void compareObjects(const std::string& path, const C& a, const C& b) {
    const std::string saved = path_;
    path_ = path;
    veskl::protocol::visitAll<C>(*this, a, b);
    path_ = saved;
  }

  template <class T>
  void operator()(const char* name, const T& a, const T& b) {
    compare(path_ + "." + name, a, b);
  }

 private:
  void differ(const std::string& path, const std::string& what) { differences.push_back(path + ": " + what); }

  void compare(const std::string& path, soap* const& a, soap* const& b) {
    if (a != b) differ(path, "other context");
  }
  void compare(const std::string& path, xsd__base64Binary* const& a, xsd__base64Binary* const& b);
  void compareText(const std::string& path, const char* a, const char* b);

  template <class T>
  void compare(const std::string& path, T* const& a, T* const& b) {
    if (a == nullptr || b == nullptr) {
      if (a != b) differ(path, "null on one side");
      return;
    }
    if (a == b) {
      differ(path, "shared");
      return;
    }
    if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      if (*a != *b) differ(path, "other value");
    } else {
      compareByRuntimeClass(path, *a, *b);
    }
  }

  template <class T>
  void compare(const std::string& path, const std::vector<T*>& a, const std::vector<T*>& b) {
    if (a.size() != b.size()) {
      differ(path, "other length");
      return;
    }
    for (std::size_t i = 0; i < a.size(); ++i) compare(path + "[" + std::to_string(i) + "]", a[i], b[i]);
  }

  template <class T>
  void compare(const std::string& path, const T& a, const T& b) {
    if (!(a == b)) differ(path, "other value");
  }

  template <class T>
  void compareByRuntimeClass(const std::string& path, const T& a, const T& b) {
    if (a.soap_type() != b.soap_type()) {
      differ(path, "other class");
      return;
    }
    using Root = typename veskl::protocol::RootOf<T>::type;
    if (!veskl::protocol::withRuntimeClass<Root>(a, RuntimeVisit<Root>{*this, path, b})) differ(path, "unknown class");
  }

  template <class Root>
  struct RuntimeVisit {
    DeepComparer& self;
    const std::string& path;
    const Root& other;
    template <class C>
    bool operator()(const C& object) {
      self.compareObjects(path, object, static_cast<const C&>(other));
      return true;
    }
    bool unknown() { return false; }
  };

  std::string path_;
};

template <class C>
std::vector<std::string> compareDeep(const C& a, const C& b) {
  DeepComparer comparer;
  comparer.compareObjects("", a, b);
  return comparer.differences;
}

}  // namespace vesktest
