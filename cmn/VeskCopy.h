// Deep copies and releases of the generated protocol objects, the only way the library and
// the host copy and free them. veskCreate returns a new object (or value) the caller owns and
// frees with the matching veskDestroy; both accept null. The overload of a class that others
// derive from (for example protocol__Fault) copies and releases by the object's runtime
// class; every other overload handles exactly its own class. A copy of an object whose
// runtime class is not in the root's family is null, also inside lists and members. No state, no lock: callers keep
// other threads away from the objects for the length of a call.
#pragma once

#include <memory>
#include <string>

#include "cmn/VeskCopyTable.h"
#include "cmn/VeskExport.h"
// The protocol classes and their enumerations; the serializers of soapH.h are not needed here.
#include "soapStub.h"

namespace veskl {

#define VESK_DECLARE_COPY(C, B)               \
  VESK_EXPORT C* veskCreate(const C* source); \
  VESK_EXPORT void veskDestroy(const C* object);
VESK_PROTOCOL_CLASSES(VESK_DECLARE_COPY)
VESK_DECLARE_COPY(xsd__base64Binary, xsd__base64Binary)

// The enumerations that occur as optional values.
#define VESK_PROTOCOL_ENUMERATIONS(X)                   \
  X(protocol__AddressType)                              \
  X(protocol__AttachmentState)                          \
  X(protocol__Authentication)                           \
  X(protocol__ContactPreference)                        \
  X(protocol__CredentialsState)                         \
  X(protocol__DataPortState)                            \
  X(protocol__DayOfWeek)                                \
  X(protocol__Direction)                                \
  X(protocol__Encoding)                                 \
  X(protocol__IdentityType)                             \
  X(protocol__Medium)                                   \
  X(protocol__Transport)                                \
  X(protocol__URITypePreference)                        \
  X(protocolHTTP__StatusCodeDirective)                  \
  X(protocolHTTP__StatusCodeInterpretation)             \
  X(protocolProblemReport__ActionIntention)             \
  X(protocolProblemReport__ActionResult)                \
  X(protocolProblemReport__ActionTiming)                \
  X(protocolUpdateOrder__SelectCollections)             \
  X(protocolUpdateOrder__SelectConditionalReplacements) \
  X(protocolUpdateOrder__SelectRequisites)              \
  X(protocolUpdateOrder__SelectSupersedes)
#define VESK_DECLARE_ENUM_COPY(E) VESK_DECLARE_COPY(E, E)
VESK_PROTOCOL_ENUMERATIONS(VESK_DECLARE_ENUM_COPY)
#undef VESK_DECLARE_ENUM_COPY

VESK_DECLARE_COPY(std::string, std::string)
VESK_DECLARE_COPY(int, int)
VESK_DECLARE_COPY(bool, bool)
#undef VESK_DECLARE_COPY

// A new array holding the text and its NUL; released with veskDestroy(const char*).
VESK_EXPORT char* veskCreate(const char* text);
VESK_EXPORT void veskDestroy(const char* text);
// A new array of exactly size bytes; null when data is null or size is 0 or less.
VESK_EXPORT unsigned char* veskCreate(const unsigned char* data, int size);
VESK_EXPORT void veskDestroy(const unsigned char* data);

// Whether two filter nodes are equal: false when either is null or their runtime classes
// differ; only the implicit-exclusion and restriction-type-set comparisons of update metadata
// look at their members, every other pair of nodes of one class is equal.
VESK_EXPORT bool veskCompare(const protocolUpdateOrderFilter__FilterNode* a,
                             const protocolUpdateOrderFilter__FilterNode* b);

// Sole owner of one protocol object, released with veskDestroy.
struct VeskRelease {
  template <class C>
  void operator()(C* object) const {
    veskDestroy(object);
  }
};
template <class C>
using VeskOwned = std::unique_ptr<C, VeskRelease>;

}  // namespace veskl
