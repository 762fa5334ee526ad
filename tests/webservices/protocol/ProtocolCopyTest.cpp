#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cmn/VeskCopy.h"
#include "common/ProtocolSamples.h"

namespace {

using veskl::veskCompare;
using veskl::veskCreate;
using veskl::veskDestroy;
using vesktest::SampleFiller;

template <class C>
struct Destroy {
  void operator()(const C* object) const { veskDestroy(object); }
};
template <class C>
using Owned = std::unique_ptr<C, Destroy<C>>;

template <class C>
Owned<C> own(C* object) {
  return Owned<C>(object);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Copies a filled sample of every class, by its own overload and, for a class of a family, by
// the root's overload; frees the source first and compares the copy with an equal twin.
struct CopyEveryClass {
  int classes = 0;

  template <class C>
  void operator()() {
    ++classes;
    copyThrough<C, C>();
    using Root = typename veskl::protocol::RootOf<C>::type;
    if constexpr (!std::is_same_v<Root, C>) copyThrough<C, Root>();
  }

  template <class C, class Through>
  void copyThrough() {
    SCOPED_TRACE(typeid(C).name());
    C* source = SampleFiller().make<C>();
    const Owned<C> twin(SampleFiller().make<C>());
    Through* copy = veskCreate(static_cast<const Through*>(source));
    veskDestroy(source);
    ASSERT_NE(nullptr, copy);
    const Owned<Through> owned(copy);
    ASSERT_EQ(twin->soap_type(), copy->soap_type());
    EXPECT_EQ("", joined(vesktest::compareDeep(*twin, static_cast<const C&>(*copy))));
  }
};

TEST(ProtocolCopy, EveryClassCopiesEveryMemberAndReleasesItAll) {
  CopyEveryClass test;
  veskl::protocol::forEachClass(test);
  EXPECT_GE(test.classes, 175);
}

// The table names every member of the generated class, in order: each member starts where
// the one before it ends (up to alignment), the first one right after the base (or the virtual
// table pointer of a root), and the last one ends the class.
struct CheckLayout {
  template <class C>
  void operator()() {
    using Base = typename veskl::protocol::Members<C>::Base;
    std::size_t end = veskl::protocol::isRoot<C> ? sizeof(void*) : sizeof(Base);
    std::string previous = veskl::protocol::isRoot<C> ? "(vtable)" : "(base)";
    const C object;
    auto check = [&](const char* name, auto member, bool) {
      const auto& value = object.*member;
      const std::size_t align = alignof(std::remove_reference_t<decltype(value)>);
      const std::size_t expected = (end + align - 1) / align * align;
      const std::size_t offset =
          static_cast<std::size_t>(reinterpret_cast<const char*>(&value) - reinterpret_cast<const char*>(&object));
      EXPECT_EQ(expected, offset) << typeid(C).name() << ": a member between " << previous << " and " << name;
      end = offset + sizeof(value);
      previous = name;
    };
    veskl::protocol::Members<C>::declared(check);
    EXPECT_EQ((end + alignof(C) - 1) / alignof(C) * alignof(C), sizeof(C))
        << typeid(C).name() << ": a member after " << previous;
  }
};

TEST(ProtocolCopy, TableNamesEveryMemberOfTheGeneratedClasses) { veskl::protocol::forEachClass(CheckLayout()); }

struct NullEveryClass {
  template <class C>
  void operator()() {
    EXPECT_EQ(nullptr, veskCreate(static_cast<const C*>(nullptr)));
    veskDestroy(static_cast<const C*>(nullptr));
  }
};

TEST(ProtocolCopy, NullGivesNullAndReleasesNothing) {
  veskl::protocol::forEachClass(NullEveryClass());
  EXPECT_EQ(nullptr, veskCreate(static_cast<const xsd__base64Binary*>(nullptr)));
  EXPECT_EQ(nullptr, veskCreate(static_cast<const std::string*>(nullptr)));
  EXPECT_EQ(nullptr, veskCreate(static_cast<const int*>(nullptr)));
  EXPECT_EQ(nullptr, veskCreate(static_cast<const bool*>(nullptr)));
  EXPECT_EQ(nullptr, veskCreate(static_cast<const char*>(nullptr)));
  EXPECT_EQ(nullptr, veskCreate(static_cast<const unsigned char*>(nullptr), 4));
  EXPECT_EQ(nullptr, veskCreate(static_cast<const protocol__Medium*>(nullptr)));
  veskDestroy(static_cast<const xsd__base64Binary*>(nullptr));
  veskDestroy(static_cast<const std::string*>(nullptr));
  veskDestroy(static_cast<const char*>(nullptr));
  veskDestroy(static_cast<const unsigned char*>(nullptr));
  veskDestroy(static_cast<const protocolProblemReport__ActionTiming*>(nullptr));
}

TEST(ProtocolCopy, PrimitivesAndEnumerationsAreNewValues) {
  const std::string text = "abc";
  const Owned<std::string> textCopy(veskCreate(&text));
  EXPECT_NE(&text, textCopy.get());
  EXPECT_EQ("abc", *textCopy);

  const int number = -7;
  const Owned<int> numberCopy(veskCreate(&number));
  EXPECT_EQ(-7, *numberCopy);
  const bool flag = true;
  const Owned<bool> flagCopy(veskCreate(&flag));
  EXPECT_TRUE(*flagCopy);

  const protocolProblemReport__ActionTiming timing = protocolProblemReport__ActionTiming__deferred;
  const Owned<protocolProblemReport__ActionTiming> timingCopy(veskCreate(&timing));
  EXPECT_NE(&timing, timingCopy.get());
  EXPECT_EQ(protocolProblemReport__ActionTiming__deferred, *timingCopy);

  char* chars = veskCreate("chars");
  EXPECT_STREQ("chars", chars);
  veskDestroy(static_cast<const char*>(chars));
  char* empty = veskCreate("");
  EXPECT_STREQ("", empty);
  veskDestroy(static_cast<const char*>(empty));

  const unsigned char bytes[] = {0, 1, 2};
  unsigned char* bytesCopy = veskCreate(bytes, 3);
  ASSERT_NE(nullptr, bytesCopy);
  EXPECT_EQ(0, std::memcmp(bytes, bytesCopy, 3));
  veskDestroy(static_cast<const unsigned char*>(bytesCopy));
  EXPECT_EQ(nullptr, veskCreate(bytes, 0));
  EXPECT_EQ(nullptr, veskCreate(bytes, -1));
}

TEST(ProtocolCopy, Base64OfSizeZeroCopiesWithoutData) {
  unsigned char byte = 9;
  xsd__base64Binary empty;
  empty.__ptr = &byte;
  empty.__size = 0;
  const Owned<xsd__base64Binary> copy(veskCreate(&empty));
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0, copy->__size);
  EXPECT_EQ(nullptr, copy->__ptr);
  EXPECT_EQ(nullptr, copy->id);

  empty.__size = -3;
  const Owned<xsd__base64Binary> negative(veskCreate(&empty));
  EXPECT_EQ(-3, negative->__size);
  EXPECT_EQ(nullptr, negative->__ptr);
  empty.__ptr = nullptr;
}

// A class the generator never made: its number names another class.
template <class Root>
struct Stranger : Root {
  long soap_type() const override { return SOAP_TYPE_protocol__Header; }
};

TEST(ProtocolCopy, UnknownRuntimeClassGivesNullInPlace) {
  protocol__ExchangeDetail detail;
  detail.exchanges = {new protocolHTTP__HttpGet(), new Stranger<protocol__Exchange>(), new protocolHTTP__HttpPost()};
  const Owned<protocol__ExchangeDetail> copy(veskCreate(&detail));
  ASSERT_EQ(3u, copy->exchanges.size());
  EXPECT_EQ(SOAP_TYPE_protocolHTTP__HttpGet, copy->exchanges[0]->soap_type());
  EXPECT_EQ(nullptr, copy->exchanges[1]);
  EXPECT_EQ(SOAP_TYPE_protocolHTTP__HttpPost, copy->exchanges[2]->soap_type());
  for (const protocol__Exchange* exchange : detail.exchanges) veskDestroy(exchange);
  detail.exchanges.clear();

  const Stranger<protocol__Fault> fault;
  EXPECT_EQ(nullptr, veskCreate(static_cast<const protocol__Fault*>(&fault)));
  const Stranger<protocolUpdateOrderFilter__FilterNode> node;
  EXPECT_EQ(nullptr, veskCreate(static_cast<const protocolUpdateOrderFilter__FilterNode*>(&node)));

  // Released without its members: the one it holds stays the caller's.
  std::string description = "kept";
  auto* stranger = new Stranger<protocol__Fault>();
  stranger->description = &description;
  veskDestroy(static_cast<const protocol__Fault*>(stranger));
  EXPECT_EQ("kept", description);

  protocolUpdateOrderFilter__And tree;
  tree.operand = {new Stranger<protocolUpdateOrderFilter__FilterNode>(), new protocolUpdateOrderFilter__Not()};
  const Owned<protocolUpdateOrderFilter__FilterNode> treeCopy(
      veskCreate(static_cast<const protocolUpdateOrderFilter__FilterNode*>(&tree)));
  const auto& andCopy = static_cast<const protocolUpdateOrderFilter__And&>(*treeCopy);
  ASSERT_EQ(2u, andCopy.operand.size());
  EXPECT_EQ(nullptr, andCopy.operand[0]);
  EXPECT_EQ(SOAP_TYPE_protocolUpdateOrderFilter__Not, andCopy.operand[1]->soap_type());
  for (const protocolUpdateOrderFilter__FilterNode* operand : tree.operand) veskDestroy(operand);
  tree.operand.clear();
}

TEST(ProtocolCopy, ClassesWithoutFamilyCopyAsTheirOwnClass) {
  // A metadata element of any runtime class becomes a plain metadata record with its context.
  protocol__Attachment attachment;
  auto* foreign = new Stranger<protocol__MetaData>();
  foreign->soap = SampleFiller::context();
  attachment.metaData = {foreign, nullptr};
  const Owned<protocol__Attachment> copy(veskCreate(&attachment));
  ASSERT_EQ(2u, copy->metaData.size());
  ASSERT_NE(nullptr, copy->metaData[0]);
  EXPECT_EQ(SOAP_TYPE_protocol__MetaData, copy->metaData[0]->soap_type());
  EXPECT_EQ(SampleFiller::context(), copy->metaData[0]->soap);
  EXPECT_EQ(nullptr, copy->metaData[1]);
  veskDestroy(static_cast<const protocol__MetaData*>(foreign));
  attachment.metaData.clear();
}

TEST(ProtocolCopy, FurtherMembersStayAtTheirInitialValue) {
  int timeToLive = 5;
  const Owned<protocol__Header> header(SampleFiller().make<protocol__Header>());
  header->timeToLive = &timeToLive;
  const Owned<protocol__Header> headerCopy(veskCreate(header.get()));
  EXPECT_EQ(nullptr, headerCopy->timeToLive);
  header->timeToLive = nullptr;

  int bits = 64;
  bool installed = true;
  const Owned<protocol__Identity> identity(SampleFiller().make<protocol__Identity>());
  identity->platformBits = &bits;
  identity->installed = &installed;
  const Owned<protocol__Identity> identityCopy(veskCreate(identity.get()));
  EXPECT_EQ(nullptr, identityCopy->platformBits);
  EXPECT_EQ(nullptr, identityCopy->installed);
  identity->platformBits = nullptr;
  identity->installed = nullptr;

  int severity = 3;
  protocol__FaultDetail detail;
  detail.severity = &severity;
  const Owned<protocol__FaultDetail> detailCopy(veskCreate(&detail));
  EXPECT_EQ(nullptr, detailCopy->severity);
  detail.severity = nullptr;
}

TEST(ProtocolCopy, IdentityAlwaysNamesItsSubmitter) {
  struct Case {
    const char* submitter;
    const char* expected;
  };
  for (const Case& c : {Case{nullptr, "Submitter"}, Case{"", "Submitter"}, Case{"abc", "abc"}}) {
    for (bool recognized : {false, true}) {
      SCOPED_TRACE(std::string(c.submitter != nullptr ? c.submitter : "(absent)") + (recognized ? " recognized" : ""));
      std::unique_ptr<protocol__Identity> identity(recognized ? new protocol__RecognizedSubject()
                                                              : new protocol__Identity());
      std::string submitter = c.submitter != nullptr ? c.submitter : "";
      identity->submitter = c.submitter != nullptr ? &submitter : nullptr;
      std::string empty;
      identity->name = &empty;
      const Owned<protocol__Identity> copy(veskCreate(static_cast<const protocol__Identity*>(identity.get())));
      ASSERT_NE(nullptr, copy->submitter);
      EXPECT_EQ(c.expected, *copy->submitter);
      ASSERT_NE(nullptr, copy->name);
      EXPECT_EQ("", *copy->name);
      identity->submitter = nullptr;
      identity->name = nullptr;
    }
  }
}

TEST(ProtocolCopy, ContactWithEmptyListsCopiesWithEmptyLists) {
  protocol__Contact contact;
  contact.contactPreference = {protocol__ContactPreference__fax, protocol__ContactPreference__email};
  const Owned<protocol__Contact> copy(veskCreate(&contact));
  EXPECT_TRUE(copy->address.empty());
  EXPECT_TRUE(copy->voice.empty());
  EXPECT_TRUE(copy->languagePreference.empty());
  EXPECT_EQ(contact.contactPreference, copy->contactPreference);
  EXPECT_EQ(nullptr, copy->name);
}

TEST(ProtocolCopy, NestedFaultCopiesByItsRuntimeClass) {
  auto* redirection = new protocol__Server_x002eRedirection();
  redirection->uri = "https://127.0.0.1:1/next";
  redirection->term = 7;
  auto* outer = new protocol__Client_x002eObjectNotFound();
  outer->detail = new protocol__FaultDetail();
  outer->detail->fault = redirection;
  const Owned<protocol__Fault> source(outer);
  const Owned<protocol__Fault> copy(veskCreate(static_cast<const protocol__Fault*>(source.get())));
  ASSERT_EQ(SOAP_TYPE_protocol__Client_x002eObjectNotFound, copy->soap_type());
  ASSERT_NE(nullptr, copy->detail);
  ASSERT_NE(nullptr, copy->detail->fault);
  ASSERT_NE(redirection, copy->detail->fault);
  ASSERT_EQ(SOAP_TYPE_protocol__Server_x002eRedirection, copy->detail->fault->soap_type());
  const auto& nested = static_cast<const protocol__Server_x002eRedirection&>(*copy->detail->fault);
  EXPECT_EQ("https://127.0.0.1:1/next", nested.uri);
  EXPECT_EQ(7, nested.term);
}

TEST(ProtocolCompare, FilterNodes) {
  using And = protocolUpdateOrderFilter__And;
  using Exclusion = protocolUpdateOrderFilter__UpdateMetaDataImplicitExclusionComparison;
  using TypeSet = protocolUpdateOrderFilter__UpdateMetaDataRestrictionTypeSetComparison;
  EXPECT_FALSE(veskCompare(nullptr, nullptr));
  const And left;
  EXPECT_FALSE(veskCompare(&left, nullptr));
  EXPECT_FALSE(veskCompare(nullptr, &left));

  // Logical nodes compare by class alone.
  And right;
  right.operand = {new protocolUpdateOrderFilter__Not()};
  EXPECT_TRUE(veskCompare(&left, &right));
  veskDestroy(right.operand[0]);
  right.operand.clear();
  const protocolUpdateOrderFilter__Or other;
  EXPECT_FALSE(veskCompare(&left, &other));

  TypeSet ab, ba, ab2;
  ab.value = {"A", "B"};
  ba.value = {"B", "A"};
  ab2.value = {"A", "B"};
  EXPECT_FALSE(veskCompare(&ab, &ba));
  EXPECT_TRUE(veskCompare(&ab, &ab2));
  ab2.op = 1;
  EXPECT_FALSE(veskCompare(&ab, &ab2));
  TypeSet shorter;
  shorter.value = {"A"};
  EXPECT_FALSE(veskCompare(&ab, &shorter));

  bool yes = true, alsoYes = true, no = false;
  struct Case {
    int opA, opB;
    bool *valueA, *valueB;
    bool equal;
  };
  for (const Case& c :
       {Case{0, 0, nullptr, nullptr, true}, Case{0, 0, &yes, nullptr, false}, Case{0, 0, nullptr, &no, false},
        Case{0, 0, &yes, &alsoYes, true}, Case{0, 0, &yes, &no, false}, Case{1, 2, nullptr, nullptr, false}}) {
    Exclusion a, b;
    a.op = c.opA;
    b.op = c.opB;
    a.value = c.valueA;
    b.value = c.valueB;
    EXPECT_EQ(c.equal, veskCompare(&a, &b)) << c.opA << " " << c.opB;
    a.value = b.value = nullptr;
  }

  // Other comparisons never look at their members.
  protocolUpdateOrderFilter__ProductNameComparison one, two;
  one.op = 1;
  two.op = 2;
  EXPECT_TRUE(veskCompare(&one, &two));
}

}  // namespace
