#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cmn/Config.h"
#include "cmn/Sha512.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskSoapUtil.h"
#include "cmn/internal/SoapContext.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "common/VeskFailure.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytes(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<unsigned char>(v));
  return out;
}

TEST(Encodings, Utf16WidensEachByteAfterTheByteOrderMark) {
  struct Case {
    std::string text;
    Bytes expected;
  };
  const Case cases[] = {
      {"AB", bytes({0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42})},
      {"", bytes({0xFE, 0xFF})},
      {"\xE9", bytes({0xFE, 0xFF, 0x00, 0xE9})},
  };
  for (const Case& c : cases) {
    std::vector<char> out(2 * c.text.size() + 2, 'X');
    const int n = veskl::utf16_encode(c.text.data(), static_cast<int>(c.text.size()), out.data());
    EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.text;
    EXPECT_EQ(Bytes(out.begin(), out.end()), c.expected) << c.text;
  }
}

TEST(Encodings, HexStringToBytes) {
  struct Case {
    const char* hex;
    int result;
    Bytes expected;  // result + 1 bytes, the last one zeroed
  };
  const Case cases[] = {
      {"0aFF", 2, bytes({0x0A, 0xFF, 0x00})},
      {"abc", 1, bytes({0xAB, 0x0C})},
      {"", 0, bytes({0x00})},
      {"7", 0, bytes({0x07})},
  };
  for (const Case& c : cases) {
    unsigned char out[8];
    std::memset(out, 0x5A, sizeof out);
    EXPECT_EQ(veskl::convertHexStringToByteArray(c.hex, out), c.result) << c.hex;
    EXPECT_EQ(Bytes(out, out + c.expected.size()), c.expected) << c.hex;
    EXPECT_EQ(out[c.expected.size()], 0x5A) << "wrote past its bytes for " << c.hex;
  }
}

TEST(Encodings, Base64EncodeWithAndWithoutOutput) {
  struct Case {
    std::string data;
    std::string expected;
  };
  const Case cases[] = {{"abc", "YWJj"}, {"", ""}, {"ab", "YWI="}, {"a", "YQ=="}, {std::string("\0\xff", 2), "AP8="}};
  for (const Case& c : cases) {
    const auto* data = reinterpret_cast<const unsigned char*>(c.data.data());
    const int length = static_cast<int>(c.data.size());
    const int size = veskl::encodeBase64(data, length, nullptr);
    EXPECT_EQ(size, static_cast<int>(c.expected.size()) + 1);
    std::vector<char> out(static_cast<size_t>(size));
    EXPECT_EQ(veskl::encodeBase64(data, length, out.data()), size);
    EXPECT_STREQ(out.data(), c.expected.c_str());
  }
}

// Sizes past INT_MAX give 0 and touch nothing; the largest size that fits is still given.
TEST(Encodings, SizesNearTwoGigabytesFailCleanly) {
  char out[4] = {'X', 'X', 'X', 'X'};
  const unsigned char data[1] = {0};
  EXPECT_EQ(veskl::encodeBase64(data, 1610612733, nullptr), 2147483645);
  EXPECT_EQ(veskl::encodeBase64(data, 1610612734, nullptr), 0);
  EXPECT_EQ(veskl::encodeBase64(data, INT_MAX, nullptr), 0);
  EXPECT_EQ(veskl::encodeBase64(data, INT_MAX, out), 0);
  EXPECT_EQ(veskl::utf16_encode("a", 1073741823, out), 0);
  EXPECT_EQ(veskl::utf16_encode("a", INT_MAX, out), 0);
  EXPECT_EQ(veskl::utf16_encode("a", -1, out), 0);
  EXPECT_EQ(std::string(out, sizeof out), "XXXX");
}

TEST(Encodings, Base64DecodeIsSafeOnEmptyAndBadInput) {
  struct Case {
    std::string text;
    int decoded;
    std::string expected;
  };
  const Case cases[] = {
      {"YWJj", 3, "abc"}, {"YWI=", 2, "ab"}, {"YWJjZA", 4, "abcd"}, {"", 0, ""}, {"Y!Jj", 0, ""}, {"***", 0, ""},
  };
  for (const Case& c : cases) {
    const int length = static_cast<int>(c.text.size());
    std::vector<unsigned char> out(static_cast<size_t>((length + 3) / 4 * 3 + 1));
    EXPECT_EQ(veskl::decodeBase64(c.text.c_str(), length, out.data()), c.decoded) << c.text;
    EXPECT_EQ(std::string(out.begin(), out.begin() + c.decoded), c.expected) << c.text;
    EXPECT_EQ(veskl::decodeBase64(c.text.c_str(), length, nullptr), c.decoded) << c.text;
  }
  EXPECT_EQ(veskl::decodeBase64(nullptr, 4, nullptr), 0);
}

// The identity text as the key is defined: each text as FE FF + widened bytes, then the
// default key constant.
Bytes expectedKey(const std::vector<std::string>& texts) {
  Bytes message;
  for (const std::string& text : texts) {
    message.push_back(0xFE);
    message.push_back(0xFF);
    for (unsigned char c : text) {
      message.push_back(0);
      message.push_back(c);
    }
  }
#ifdef VESK_VALIDATION_KEY_CONSTANT
  const char* constant = VESK_VALIDATION_KEY_CONSTANT;
#else
  const char* constant =
      "be0aa061be614019d589fa3e7c7b4321675587ac621718a21d9bb78ae383a085"
      "a5790fd4c185ba521ee06d83c095b331d6657f0ea086fac4152f7cd2942634ca";
#endif
  for (int i = 0; i < 64; ++i) message.push_back(static_cast<unsigned char>(std::stoi(std::string(constant + 2 * i, 2), nullptr, 16)));
  Bytes key(64);
  Sha512().getDigest(message.data(), static_cast<int>(message.size()), key.data(), 64);
  return key;
}

Bytes keyOf(const protocol__Identity* identity, const char* extra) {
  Bytes key(64, 0x5A);
  EXPECT_EQ(veskl::createValidationKey(identity, extra, key.data(), 64), 64);
  return key;
}

// Owns the texts an identity points to.
struct IdentityFixture {
  protocol__Identity identity;
  std::vector<std::unique_ptr<std::string>> texts;
  std::unique_ptr<protocol__IdentityType> type;

  std::string* text(const std::string& value) {
    texts.push_back(std::make_unique<std::string>(value));
    return texts.back().get();
  }
  void setType(int value) {
    type = std::make_unique<protocol__IdentityType>(static_cast<protocol__IdentityType>(value));
    identity.type = type.get();
  }
};

TEST(ValidationKey, HashesTheFieldsInTheirFixedOrderThenExtraThenTheConstant) {
  IdentityFixture f;
  protocol__Identity& id = f.identity;
  f.setType(3);
  // Assigned out of order on purpose: the key's order is fixed, not the caller's.
  id.country = f.text("DE");
  id.id = f.text("id-13");
  id.name = f.text("name-12");
  id.partitionId = f.text("lpar-11");
  id.hostAddress = f.text("10.0.0.10");
  id.hostName = f.text("host-9");
  id.systemName = f.text("sys-8");
  id.component = f.text("comp-7");
  id.serialNumber = f.text("SN6");
  id.platformVersion = f.text("pv5");
  id.platform = f.text("Linux");
  id.version = f.text("1.2");
  id.product = f.text("Prod");
  id.customerNumber = {"C1", "C2"};
  id.level = f.text("not hashed");
  id.reference = f.text("not hashed either");
  const std::vector<std::string> order = {"3",     "Prod",   "1.2",    "Linux",     "pv5",     "SN6",   "comp-7", "sys-8",
                                          "host-9", "10.0.0.10", "lpar-11", "name-12", "id-13", "C1",     "DE",    "2024-01-01T00:00:00.000Z"};
  EXPECT_EQ(keyOf(&id, "2024-01-01T00:00:00.000Z"), expectedKey(order));
}

TEST(ValidationKey, TypeOutsideItsRangeAndLevelDoNotCount) {
  IdentityFixture plain;
  plain.identity.product = plain.text("Prod");
  const Bytes productOnly = keyOf(&plain.identity, nullptr);
  EXPECT_EQ(productOnly, expectedKey({"Prod"}));

  for (int outside : {12, 15}) {
    IdentityFixture typed;
    typed.identity.product = typed.text("Prod");
    typed.setType(outside);
    EXPECT_EQ(keyOf(&typed.identity, nullptr), productOnly) << outside;
  }
  IdentityFixture lastType;
  lastType.identity.product = lastType.text("Prod");
  lastType.setType(11);
  EXPECT_EQ(keyOf(&lastType.identity, nullptr), expectedKey({"11", "Prod"}));

  IdentityFixture leveled;
  leveled.identity.product = leveled.text("Prod");
  leveled.identity.level = leveled.text("L2");
  EXPECT_EQ(keyOf(&leveled.identity, nullptr), productOnly);
}

TEST(ValidationKey, LongTextsBeyondTheOldBuffersAreHashedWhole) {
  IdentityFixture f;
  const std::string big(6000, 'x');
  f.identity.product = f.text(big);
  f.identity.serialNumber = f.text(big);
  f.identity.hostName = f.text(big);
  EXPECT_EQ(keyOf(&f.identity, big.c_str()), expectedKey({big, big, big, big}));
}

TEST(ValidationKey, NullKeyAndOtherLengths) {
  IdentityFixture f;
  f.identity.product = f.text("Prod");
  EXPECT_EQ(veskl::createValidationKey(&f.identity, nullptr, nullptr, 64), 0);
  for (int length : {32, 65}) {
    Bytes key(80, 0x5A);
    EXPECT_EQ(veskl::createValidationKey(&f.identity, nullptr, key.data(), length), 64);
    EXPECT_EQ(Bytes(key.begin(), key.begin() + length), Bytes(static_cast<size_t>(length), 0)) << length;
    EXPECT_EQ(key[static_cast<size_t>(length)], 0x5A) << length;
  }
  EXPECT_EQ(keyOf(nullptr, nullptr), expectedKey({}));
}

// Sets one detail member to a fresh fault of its class and keeps it.
struct DetailFixture {
  SOAP_ENV__Detail detail;
  SOAP_ENV__Fault fault;
  std::vector<std::unique_ptr<protocol__Fault>> owned;
  DetailFixture() { fault.detail = &detail; }

  template <typename T>
  const protocol__Fault* set(T*& member) {
    auto object = std::make_unique<T>();
    member = object.get();
    owned.push_back(std::move(object));
    return owned.back().get();
  }
};

TEST(SoapReaders, ExtractFaultTakesTheFirstInAlphabeticalOrder) {
  using Setter = const protocol__Fault* (*)(DetailFixture&);
  // The detail's own member order differs from this one.
  const Setter alphabetical[] = {
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eAccountInformation_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eAuthentication_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eAuthentication_x002eCredentialsExpired_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eAuthentication_x002eCredentialsMismatch_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eAuthentication_x002eNotAuthorized_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eAuthentication_x002eNotRecognized_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eDataPortIncompatibility_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eDeliveryIncompatibility_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eInsufficientInformation_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eInvalidInformation_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eInvalidInformation_x002eDataSequenceError_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eInvalidRequest_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eLanguageIncompatibility_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eMalformedRequest_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eObjectNotAvailable_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eObjectNotAvailable_x002eDefective_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eObjectNotAvailable_x002eHeld_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eObjectNotFound_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Client_x002eTypeIncompatibility_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Server_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Server_x002eDataTooLarge_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Server_x002eProcessing_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Server_x002eProcessing_x002eObjectNotAvailable_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Server_x002eRedirection_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Server_x002eServiceUnavailable_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Server_x002eSystem_); },
      [](DetailFixture& f) { return f.set(f.detail.protocol__Server_x002eUnsupportedRequest_); },
      [](DetailFixture& f) {
        return f.set(f.detail.protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex_);
      },
  };
  constexpr size_t count = sizeof alphabetical / sizeof alphabetical[0];
  static_assert(count == 29, "every fault kind");
  for (size_t first = 0; first < count; ++first) {
    // The first one and every later one present, set in reverse so that setting order can't matter.
    DetailFixture f;
    const protocol__Fault* expected = nullptr;
    for (size_t i = count; i-- > first;) expected = alphabetical[i](f);
    EXPECT_EQ(veskl::ExtractFault(&f.fault), expected) << "position " << first;
  }
}

TEST(SoapReaders, ExtractFaultOfAbsentParts) {
  EXPECT_EQ(veskl::ExtractFault(nullptr), nullptr);
  SOAP_ENV__Fault noDetail;
  EXPECT_EQ(veskl::ExtractFault(&noDetail), nullptr);
  DetailFixture empty;
  EXPECT_EQ(veskl::ExtractFault(&empty.fault), nullptr);
}

TEST(SoapReaders, TransactionIdOfTheContextsHeader) {
  EXPECT_EQ(veskl::getTransactionID(nullptr), "");
  const veskl::SoapContext context;
  EXPECT_EQ(veskl::getTransactionID(context.get()), "");
  SOAP_ENV__Header envelopeHeader;
  context.get()->header = &envelopeHeader;
  EXPECT_EQ(veskl::getTransactionID(context.get()), "");
  protocol__Header header;
  envelopeHeader.protocol__Header_ = &header;
  EXPECT_EQ(veskl::getTransactionID(context.get()), "");
  std::string id = "T-42";
  header.transactionId = &id;
  EXPECT_EQ(veskl::getTransactionID(context.get()), "T-42");
  context.get()->header = nullptr;
}

TEST(SoapReaders, StateTexts) {
  struct Case {
    std::string got;
    std::string expected;
  };
  const Case cases[] = {
      {veskl::getStringFromProtocolUpdateOrder__UpdateOrderState(static_cast<protocolUpdateOrder__UpdateOrderState>(0)), "open"},
      {veskl::getStringFromProtocolUpdateOrder__UpdateOrderState(static_cast<protocolUpdateOrder__UpdateOrderState>(8)),
       "preprocessed_identified_partial"},
      {veskl::getStringFromProtocolUpdateOrder__UpdateOrderState(static_cast<protocolUpdateOrder__UpdateOrderState>(14)),
       "complete_shipped_partial"},
      {veskl::getStringFromProtocolUpdateOrder__UpdateOrderState(static_cast<protocolUpdateOrder__UpdateOrderState>(15)),
       "UnknownState"},
      {veskl::getStringFromProtocolProfile__ProfileState(static_cast<protocolProfile__ProfileState>(4)), "closed"},
      {veskl::getStringFromProtocolProfile__ProfileState(static_cast<protocolProfile__ProfileState>(2)), "inactive_suspended"},
      {veskl::getStringFromProtocolProfile__ProfileState(static_cast<protocolProfile__ProfileState>(7)), "UnknownState"},
      {veskl::getStringFromProtocol__AttachmentState(static_cast<protocol__AttachmentState>(2)), "error"},
      {veskl::getStringFromProtocol__AttachmentState(static_cast<protocol__AttachmentState>(3)), "UnknownState"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(ConfigurationProperties, DefaultsToTheRootDataDirectory) {
  vesktest::RootDataDir root;
  const veskl::Properties properties = veskl::getConfigurationProperties();
  EXPECT_EQ(properties.getAllProp(), std::vector<std::string>{"ConfigLocation"});
  EXPECT_EQ(properties.getProperty("ConfigLocation"), root.path());
}

TEST(ConfigurationProperties, ReadsTheInventoryFileOfTheConfiguredDirectory) {
  vesktest::TempDir inventory;
  inventory.write("InventoryCollectionConfig.properties", "BinDirectory=/opt/x/bin\nConfigLocation=/elsewhere\n");
  vesktest::RootDataDir root("INVENTORY_COLLECTION_CONFIG_DIR =  " + inventory.path() + "  \n");
  const veskl::Properties properties = veskl::getConfigurationProperties();
  EXPECT_EQ(properties.getProperty("BinDirectory"), "/opt/x/bin");
  EXPECT_EQ(properties.getProperty("ConfigLocation"), inventory.path());
}

TEST(ConfigurationProperties, AFailedBaseReadPassesOutUnchanged) {
  const auto direct = vesktest::veskFailureOf([] { veskl::Config base(veskl::Config::BASE); });
  ASSERT_TRUE(direct) << "the base file read should fail without a root data directory";
  EXPECT_VESK_FAILURE(veskl::getConfigurationProperties(), direct->getIdAsInt(), direct->getText());
}

}  // namespace
