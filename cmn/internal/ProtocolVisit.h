// Walks the members of the generated protocol classes as VeskCopyTable.h lists them, and picks
// the class an object really is from its generated type number. The copy and release
// functions are built on these, and so are their tests. Stateless templates; they only touch
// the objects handed to them.
#pragma once

#include <type_traits>

#include "cmn/VeskCopyTable.h"
#include "soapH.h"

namespace veskl {
namespace protocol {

template <class C>
struct Members;

// Members<C>::Base is the class C derives from (C itself for a root); visit(f, objects...)
// calls f(name, objects.member...) for each member C declares itself that the copies handle;
// declared(f) calls f(name, &C::member, handled) for each member C declares itself.
#define VESK_VISIT_MEMBER(member) f(#member, objects.member...);
#define VESK_SKIP_MEMBER(member)
#define VESK_HANDLED_MEMBER(member) f(#member, &Class::member, true);
#define VESK_FURTHER_MEMBER(member) f(#member, &Class::member, false);
#define VESK_DEFINE_MEMBERS(C, B)                                              \
  template <>                                                                  \
  struct Members<C> {                                                          \
    using Base = B;                                                            \
    using Class = C;                                                           \
    template <class F, class... O>                                             \
    static void visit([[maybe_unused]] F& f, [[maybe_unused]] O&... objects) { \
      VESK_MEMBERS_##C(VESK_VISIT_MEMBER, VESK_SKIP_MEMBER)                    \
    }                                                                          \
    template <class F>                                                         \
    static void declared([[maybe_unused]] F& f) {                              \
      VESK_MEMBERS_##C(VESK_HANDLED_MEMBER, VESK_FURTHER_MEMBER)               \
    }                                                                          \
  };
VESK_PROTOCOL_CLASSES(VESK_DEFINE_MEMBERS)
#undef VESK_DEFINE_MEMBERS
#undef VESK_FURTHER_MEMBER
#undef VESK_HANDLED_MEMBER
#undef VESK_SKIP_MEMBER
#undef VESK_VISIT_MEMBER

template <class C>
constexpr bool isRoot = std::is_same_v<typename Members<C>::Base, C>;

// Whether some class of the table derives from C directly.
template <class C>
constexpr bool hasDerived() {
#define VESK_DERIVES_FROM_C(D, B) || (std::is_same_v<B, C> && !std::is_same_v<D, B>)
  return false VESK_PROTOCOL_CLASSES(VESK_DERIVES_FROM_C);
#undef VESK_DERIVES_FROM_C
}

// A root with derived classes: its objects are copied and released by their runtime class.
template <class C>
constexpr bool isFamilyRoot = isRoot<C>&& hasDerived<C>();

template <class C, bool = isRoot<C>>
struct RootOf {
  using type = C;
};
template <class C>
struct RootOf<C, false> {
  using type = typename RootOf<typename Members<C>::Base>::type;
};

// The same object seen as its base class, keeping its constness.
template <class B, class O>
auto& asBase(O& object) {
  if constexpr (std::is_const_v<O>)
    return static_cast<const B&>(object);
  else
    return static_cast<B&>(object);
}

// Every member of C, those of its bases first, in declared order.
template <class C, class F, class... O>
void visitAll(F& f, O&... objects) {
  using Base = typename Members<C>::Base;
  if constexpr (!std::is_same_v<Base, C>) visitAll<Base>(f, asBase<Base>(objects)...);
  Members<C>::visit(f, objects...);
}

// Calls f(object as its runtime class) when that class is in Root's family, else returns
// f.unknown(). Root must be a root of the table.
template <class Root, class F>
auto withRuntimeClass(const Root& object, F&& f) -> decltype(f.unknown()) {
  static_assert(isRoot<Root>, "dispatch starts at a root class");
  switch (object.soap_type()) {
#define VESK_RUNTIME_CASE(C, B)                                                                            \
  case SOAP_TYPE_##C:                                                                                      \
    if constexpr (std::is_same_v<typename RootOf<C>::type, Root>) return f(static_cast<const C&>(object)); \
    break;
    VESK_PROTOCOL_CLASSES(VESK_RUNTIME_CASE)
#undef VESK_RUNTIME_CASE
    default:
      break;
  }
  return f.unknown();
}

// Calls f.template operator()<C>() for every class C of the table.
template <class F>
void forEachClass(F&& f) {
#define VESK_EACH_CLASS(C, B) f.template operator()<C>();
  VESK_PROTOCOL_CLASSES(VESK_EACH_CLASS)
#undef VESK_EACH_CLASS
}

}  // namespace protocol
}  // namespace veskl
