// Deep copy and release of a profile with 10,000 contacts and of a 100,000-node update-order
// filter tree: veskCreate/veskDestroy next to the copy and deletion functions that soapcpp2
// generates itself (-Ec -Ed) for the same definition, built into this program only under the
// namespace vesk_gsoap. Both sides copy onto the plain heap (no managing context).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmn/VeskCopy.h"
#include "vesk_gsoapH.h"

namespace {

// The classes a graph is made of, on one side.
struct Ours {
  using Content = ::protocolProfile__ProfileContent;
  using Contact = ::protocol__Contact;
  using Address = ::protocol__Address;
  using Telephone = ::protocol__Telephone;
  using Language = ::protocol__Language;
  using NameDetails = ::protocol__NameDetails;
  using Identity = ::protocol__Identity;
  using Node = ::protocolUpdateOrderFilter__FilterNode;
  using And = ::protocolUpdateOrderFilter__And;
  using Or = ::protocolUpdateOrderFilter__Or;
  using Not = ::protocolUpdateOrderFilter__Not;
  using NameComparison = ::protocolUpdateOrderFilter__ProductNameComparison;
  using TypeSet = ::protocolUpdateOrderFilter__RestrictionTypeSetComparison;
  using Exclusion = ::protocolUpdateOrderFilter__UpdateMetaDataImplicitExclusionComparison;

  // The overloads let the templates below call T::copy and T::release for a profile or a filter
  // node alike; the caller owns the copy and hands it back to the release of the same side.
  static Content* copy(const Content* content) { return veskl::veskCreate(content); }
  static Node* copy(const Node* node) { return veskl::veskCreate(node); }
  static void release(const Content* content) { veskl::veskDestroy(content); }
  static void release(const Node* node) { veskl::veskDestroy(node); }
  static bool* newBool(bool value) { return new bool(value); }
};

// Repeats the names of Ours for the generated classes, so one template builds and measures both
// sides. A name added to one struct and used in a template is needed in the other too.
struct Generated {
  using Content = vesk_gsoap::protocolProfile__ProfileContent;
  using Contact = vesk_gsoap::protocol__Contact;
  using Address = vesk_gsoap::protocol__Address;
  using Telephone = vesk_gsoap::protocol__Telephone;
  using Language = vesk_gsoap::protocol__Language;
  using NameDetails = vesk_gsoap::protocol__NameDetails;
  using Identity = vesk_gsoap::protocol__Identity;
  using Node = vesk_gsoap::protocolUpdateOrderFilter__FilterNode;
  using And = vesk_gsoap::protocolUpdateOrderFilter__And;
  using Or = vesk_gsoap::protocolUpdateOrderFilter__Or;
  using Not = vesk_gsoap::protocolUpdateOrderFilter__Not;
  using NameComparison = vesk_gsoap::protocolUpdateOrderFilter__ProductNameComparison;
  using TypeSet = vesk_gsoap::protocolUpdateOrderFilter__RestrictionTypeSetComparison;
  using Exclusion = vesk_gsoap::protocolUpdateOrderFilter__UpdateMetaDataImplicitExclusionComparison;

  static Content* copy(const Content* content) {
    // The first null means no managing context, the second that the function allocates the target
    // itself.
    return vesk_gsoap::soap_dup_protocolProfile__ProfileContent(nullptr, nullptr, content);
  }
  // A virtual call, so the copy has the node's real class although the pointer is to the base.
  static Node* copy(const Node* node) { return node->soap_dup(nullptr); }
  static void release(const Content* content) {
    // soap_del frees what the object points to but not the object, which is why the delete
    // follows, and must come second.
    vesk_gsoap::soap_del_protocolProfile__ProfileContent(content);
    delete content;
  }
  static void release(const Node* node) {
    node->soap_del();
    delete node;
  }
  // The generated deletion frees single values with free().
  static bool* newBool(bool value) {
    bool* flag = static_cast<bool*>(std::malloc(sizeof(bool)));
    *flag = value;
    return flag;
  }
};

// Each pointer field needs a string of its own, since release deletes them one by one; a shared
// string would be deleted twice.
std::string* text(const std::string& value) { return new std::string(value); }

// Builds one contact from 16 separately allocated objects (itself, its parts and their strings),
// not counting vector storage and string buffers. A profile of 10,000 contacts thus holds 160,000
// of them for a copy to repeat.
template <class T>
typename T::Contact* makeContact(int i) {
  auto* contact = new typename T::Contact();
  const std::string n = std::to_string(i);
  contact->name = text("Contact " + n);
  contact->organization = text("Organization " + n);
  contact->role = text("Administrator");
  contact->nameDetails = new typename T::NameDetails();
  contact->nameDetails->givenName = text("Given" + n);
  contact->nameDetails->familyName = text("Family" + n);
  auto* address = new typename T::Address();
  address->city = text("City " + n);
  address->postalCode = text("12345");
  address->country = text("US");
  contact->address.push_back(address);
  // Both numbers have the same text but separate strings.
  for (int t = 0; t < 2; ++t) {
    auto* phone = new typename T::Telephone();
    phone->number = text("+1 555 01" + n);
    contact->voice.push_back(phone);
  }
  contact->email = {"contact" + n + "@example.invalid"};
  auto* language = new typename T::Language();
  language->__item = "en";
  contact->languagePreference.push_back(language);
  // The element type is read from the vector, so the line compiles for either side without naming
  // that type.
  contact->contactPreference.push_back(static_cast<typename decltype(contact->contactPreference)::value_type>(0));
  return contact;
}

// The caller owns the whole graph and must free it with T::release of the same side. The content
// depends only on the count, so both sides copy equal profiles.
template <class T>
typename T::Content* makeProfile(int contacts) {
  auto* content = new typename T::Content();
  content->thisURI = {"https://127.0.0.1/profile/1", "https://127.0.0.1/profile/2"};
  content->authority = text("dravik/qiv");
  content->identity = new typename T::Identity();
  content->identity->systemName = text("system");
  for (int i = 0; i < contacts; ++i) content->contact.push_back(makeContact<T>(i));
  return content;
}

// A tree of exactly `nodes` nodes: logical nodes of three operands and negations over
// comparison leaves of three classes.
template <class T>
typename T::Node* makeTree(int nodes, int& made) {
  // Numbers the nodes in the order they are made, parent before operands, across the whole
  // recursion. The number alone picks classes below, so both sides get trees of the same shape.
  ++made;
  if (nodes <= 1) {
    // For example, leaf 6 is a name comparison with "product 6", leaf 4 a type set and leaf 5 an
    // exclusion.
    switch (made % 3) {
      case 0: {
        auto* leaf = new typename T::NameComparison();
        leaf->value = text("product " + std::to_string(made));
        return leaf;
      }
      case 1: {
        auto* leaf = new typename T::TypeSet();
        leaf->value = {"A", "B"};
        return leaf;
      }
      default: {
        auto* leaf = new typename T::Exclusion();
        leaf->value = T::newBool(true);
        return leaf;
      }
    }
  }
  // Three operands of at least one node each plus their parent need 4 nodes, so smaller budgets
  // become negations: 3 gives a negation of a negation of a leaf. The test on 7 also puts
  // negations higher up in the tree.
  if (nodes < 4 || made % 7 == 0) {
    auto* negation = new typename T::Not();
    negation->operand = makeTree<T>(nodes - 1, made);
    return negation;
  }
  // One node is this one; the last operand takes the remainder. With 12 nodes the share is 11 / 3
  // = 3 and the operands get 3, 3 and 5; with 100,000 each gets 33,333.
  const int share = (nodes - 1) / 3;
  auto makeOperands = [&](auto* node) {
    for (int i = 0; i < 3; ++i) node->operand.push_back(makeTree<T>(i < 2 ? share : nodes - 1 - 2 * share, made));
    return node;
  };
  // The parity is tested before the operands are made, while made is still this node's own number.
  // The root of the 100,000-node tree is number 1 and so an Or.
  if (made % 2 == 0) return makeOperands(new typename T::And());
  return makeOperands(new typename T::Or());
}

template <class T>
void BM_CopyProfile(benchmark::State& state) {
  // Built once, outside the timed loop; each iteration covers one copy and its release.
  const typename T::Content* profile = makeProfile<T>(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const typename T::Content* copy = T::copy(profile);
    benchmark::DoNotOptimize(copy);
    T::release(copy);
  }
  T::release(profile);
  // Items are contacts, so the rate reported is contacts per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class T>
void BM_CopyFilterTree(benchmark::State& state) {
  // Must start at 0: it numbers the nodes while the tree is built and ends as their total.
  int made = 0;
  const typename T::Node* tree = makeTree<T>(static_cast<int>(state.range(0)), made);
  for (auto _ : state) {
    const typename T::Node* copy = T::copy(tree);
    benchmark::DoNotOptimize(copy);
    T::release(copy);
  }
  T::release(tree);
  // Reports the nodes really built, which should equal the size asked for.
  state.counters["nodes"] = made;
}

// Receives one value per repetition, so the list is not empty here.
double minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void configure(benchmark::internal::Benchmark* b, int size) {
  // Adds the fastest of ten repetitions to the library's own statistics, as the figure least
  // disturbed by other load.
  b->Arg(size)->Repetitions(10)->ComputeStatistics("min", minimum)->Unit(benchmark::kMillisecond);
}

// Apply passes only the benchmark, so the lambda supplies the size. Both sides must get the same
// one for their times to be compared.
BENCHMARK_TEMPLATE(BM_CopyProfile, Ours)->Apply([](benchmark::internal::Benchmark* b) { configure(b, 10000); });
BENCHMARK_TEMPLATE(BM_CopyProfile, Generated)->Apply([](benchmark::internal::Benchmark* b) { configure(b, 10000); });
BENCHMARK_TEMPLATE(BM_CopyFilterTree, Ours)->Apply([](benchmark::internal::Benchmark* b) { configure(b, 100000); });
BENCHMARK_TEMPLATE(BM_CopyFilterTree, Generated)->Apply([](benchmark::internal::Benchmark* b) {
  configure(b, 100000);
});

}  // namespace

// Stands outside the unnamed namespace because it defines the program's main; the benchmarks above
// are registered during static initialization, before it runs.
BENCHMARK_MAIN();
