#include "cmn/VeskSoapUtil.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cmn/Config.h"
#include "cmn/Sha512.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/SoapContext.h"

#ifndef VESK_VALIDATION_KEY_CONSTANT
#define VESK_VALIDATION_KEY_CONSTANT                                       \
  "be0aa061be614019d589fa3e7c7b4321675587ac621718a21d9bb78ae383a085" \
  "a5790fd4c185ba521ee06d83c095b331d6657f0ea086fac4152f7cd2942634ca"
#endif

namespace veskl {

namespace {

constexpr bool isKeyConstant(const char* text) {
  int n = 0;
  for (; text[n] != '\0'; ++n) {
    const char c = text[n];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return n == 2 * Sha512::DIGEST_LENGTH;
}
static_assert(isKeyConstant(VESK_VALIDATION_KEY_CONSTANT),
              "VESK_VALIDATION_KEY_CONSTANT must be 128 lower-case hexadecimal digits");

constexpr int IDENTITY_TYPE_COUNT = 12;

// The identity's texts in the order the key is made of; absent ones are skipped.
std::vector<std::string> identityTexts(const protocol__Identity& identity) {
  std::vector<std::string> texts;
  if (identity.type != nullptr && *identity.type >= 0 && *identity.type < IDENTITY_TYPE_COUNT)
    texts.push_back(std::to_string(static_cast<int>(*identity.type)));
  for (const std::string* field :
       {identity.product, identity.version, identity.platform, identity.platformVersion, identity.serialNumber,
        identity.component, identity.systemName, identity.hostName, identity.hostAddress, identity.partitionId,
        identity.name, identity.id}) {
    if (field != nullptr) texts.push_back(*field);
  }
  if (!identity.customerNumber.empty()) texts.push_back(identity.customerNumber.front());
  if (identity.country != nullptr) texts.push_back(*identity.country);
  return texts;
}

// Up to the text's first NUL, as the key has always been made.
void appendUtf16(std::vector<unsigned char>& out, const std::string& text) {
  const int length = static_cast<int>(std::strlen(text.c_str()));
  std::vector<char> encoded(2 * static_cast<std::size_t>(length) + 2);
  utf16_encode(text.c_str(), length, encoded.data());
  out.insert(out.end(), encoded.begin(), encoded.end());
}

}  // namespace

int createValidationKey(const protocol__Identity* identity, const char* extra, unsigned char* key, int keyLength) {
  if (key == nullptr) return 0;
  if (keyLength > 0) std::memset(key, 0, static_cast<std::size_t>(keyLength));

  std::vector<unsigned char> message;
  if (identity != nullptr) {
    for (const std::string& text : identityTexts(*identity)) appendUtf16(message, text);
  }
  if (extra != nullptr) appendUtf16(message, extra);

  unsigned char constant[Sha512::DIGEST_LENGTH + 1];
  convertHexStringToByteArray(VESK_VALIDATION_KEY_CONSTANT, constant);
  message.insert(message.end(), constant, constant + Sha512::DIGEST_LENGTH);

  Sha512().getDigest(message.data(), static_cast<int>(message.size()), key, keyLength);
  return Sha512::DIGEST_LENGTH;
}

int utf16_encode(const char* text, int length, char* out) {
  // A size the result cannot carry writes nothing: a caller sizes its buffer by the result.
  if (length < 0) return 0;
  const std::size_t size = 2 * static_cast<std::size_t>(length) + 2;
  if (size > static_cast<std::size_t>(INT_MAX)) return 0;
  std::memset(out, 0, size);
  out[0] = static_cast<char>(0xFE);
  out[1] = static_cast<char>(0xFF);
  for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) out[2 * i + 3] = text[i];
  return static_cast<int>(size);
}

int convertHexStringToByteArray(const char* hex, unsigned char* out) {
  const std::size_t length = std::strlen(hex);
  std::memset(out, 0, length / 2 + 1);
  for (std::size_t i = 0; i < length; i += 2) {
    const char pair[3] = {hex[i], i + 1 < length ? hex[i + 1] : '\0', '\0'};
    out[i / 2] = static_cast<unsigned char>(std::strtol(pair, nullptr, 16));
  }
  return static_cast<int>(length / 2);
}

int encodeBase64(const unsigned char* data, int length, char* out) {
  if (length < 0) length = 0;
  const std::size_t size = (static_cast<std::size_t>(length) + 2) / 3 * 4 + 1;
  if (size > static_cast<std::size_t>(INT_MAX)) return 0;
  if (out == nullptr) return static_cast<int>(size);
  soap_s2base64(nullptr, data, out, length);
  return static_cast<int>(std::strlen(out)) + 1;
}

int decodeBase64(const char* text, int length, unsigned char* out) {
  if (text == nullptr || length <= 0) return 0;
  // The decoder reports bad input through its context, so it always gets one.
  const SoapContext holder;
  if (!holder) return 0;
  int decoded = 0;
  const char* result = soap_base642s(holder.get(), text, reinterpret_cast<char*>(out),
                                     out != nullptr ? static_cast<std::size_t>(length) : 0, &decoded);
  return result != nullptr ? decoded : 0;
}

std::string getStringFromPointer(const std::string* text) { return text != nullptr ? *text : std::string(); }

std::string getTransactionID(soap* context) {
  if (context == nullptr || context->header == nullptr) return "";
  const protocol__Header* header = context->header->protocol__Header_;
  return header != nullptr ? getStringFromPointer(header->transactionId) : "";
}

const protocol__Fault* ExtractFault(const SOAP_ENV__Fault* fault) {
  if (fault == nullptr || fault->detail == nullptr) return nullptr;
  const SOAP_ENV__Detail& d = *fault->detail;
  const protocol__Fault* const members[] = {
      d.protocol__Client_,
      d.protocol__Client_x002eAccountInformation_,
      d.protocol__Client_x002eAuthentication_,
      d.protocol__Client_x002eAuthentication_x002eCredentialsExpired_,
      d.protocol__Client_x002eAuthentication_x002eCredentialsMismatch_,
      d.protocol__Client_x002eAuthentication_x002eNotAuthorized_,
      d.protocol__Client_x002eAuthentication_x002eNotRecognized_,
      d.protocol__Client_x002eDataPortIncompatibility_,
      d.protocol__Client_x002eDeliveryIncompatibility_,
      d.protocol__Client_x002eInsufficientInformation_,
      d.protocol__Client_x002eInvalidInformation_,
      d.protocol__Client_x002eInvalidInformation_x002eDataSequenceError_,
      d.protocol__Client_x002eInvalidRequest_,
      d.protocol__Client_x002eLanguageIncompatibility_,
      d.protocol__Client_x002eMalformedRequest_,
      d.protocol__Client_x002eObjectNotAvailable_,
      d.protocol__Client_x002eObjectNotAvailable_x002eDefective_,
      d.protocol__Client_x002eObjectNotAvailable_x002eHeld_,
      d.protocol__Client_x002eObjectNotFound_,
      d.protocol__Client_x002eTypeIncompatibility_,
      d.protocol__Server_,
      d.protocol__Server_x002eDataTooLarge_,
      d.protocol__Server_x002eProcessing_,
      d.protocol__Server_x002eProcessing_x002eObjectNotAvailable_,
      d.protocol__Server_x002eRedirection_,
      d.protocol__Server_x002eServiceUnavailable_,
      d.protocol__Server_x002eSystem_,
      d.protocol__Server_x002eUnsupportedRequest_,
      d.protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex_,
  };
  for (const protocol__Fault* member : members) {
    if (member != nullptr) return member;
  }
  return nullptr;
}

namespace {

template <std::size_t N>
std::string stateText(const char* const (&texts)[N], int state) {
  return state >= 0 && static_cast<std::size_t>(state) < N ? texts[state] : "UnknownState";
}

}  // namespace

std::string getStringFromProtocolUpdateOrder__UpdateOrderState(protocolUpdateOrder__UpdateOrderState state) {
  static const char* const TEXTS[] = {"open",
                                      "processing",
                                      "complete",
                                      "closed",
                                      "cancelled",
                                      "error",
                                      "preprocessed",
                                      "preprocessed_identified",
                                      "preprocessed_identified_partial",
                                      "preprocessed_noUpdates",
                                      "complete_available",
                                      "complete_available_partial",
                                      "complete_noUpdates",
                                      "complete_shipped",
                                      "complete_shipped_partial"};
  return stateText(TEXTS, static_cast<int>(state));
}

std::string getStringFromProtocolProfile__ProfileState(protocolProfile__ProfileState state) {
  static const char* const TEXTS[] = {"active", "inactive", "inactive_suspended", "inactive_revoked", "closed"};
  return stateText(TEXTS, static_cast<int>(state));
}

std::string getStringFromProtocol__AttachmentState(protocol__AttachmentState state) {
  static const char* const TEXTS[] = {"pending", "complete", "error"};
  return stateText(TEXTS, static_cast<int>(state));
}

Properties getConfigurationProperties() {
  static const std::string CONFIG_FILE = "InventoryCollectionConfig.properties";
  Config base(Config::BASE);
  std::string directory = trim(base.getProperty(Config::INVENTORY_COLLECTION_CONFIG_DIR));
  if (directory.empty()) directory = Config::getRootDataDirectory();

  Properties properties;
  try {
    properties.load((directory + "/" + CONFIG_FILE).c_str());
  } catch (...) {
    // A missing or unreadable inventory file leaves the set empty.
    properties = Properties();
  }
  properties.setProperty("ConfigLocation", directory);
  return properties;
}

}  // namespace veskl
