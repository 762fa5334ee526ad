// Free functions shared by the web-service client and the platform code: the validation key of
// new credentials, the encodings it needs, small readers of the generated SOAP data and the
// configuration properties the system context starts from. They keep no state and may run on
// any number of threads at once.
//
// The 64-byte key constant that goes into every validation key is a build setting: configure
// with -DVESK_VALIDATION_KEY_CONSTANT=<128 lower-case hex digits> to use your own (the
// provider must verify with the same value); without it the library's default is used.
#pragma once

#include <string>

#include "cmn/Properties.h"
#include "cmn/VeskExport.h"
#include "soapH.h"

namespace veskl {

// The SHA-512 of the identity's texts (each as UTF-16 with its own byte-order mark), extra
// and the key constant, written to key when keyLength is 64 (else key stays zeroed).
// Returns 0 when key is null, else 64.
VESK_EXPORT int createValidationKey(const protocol__Identity* identity, const char* extra, unsigned char* key,
                                    int keyLength);
// FE FF, then each byte widened to a big-endian 16-bit unit; out holds 2 * length + 2 bytes.
// 0, with nothing written, when that count is negative or does not fit in an int.
VESK_EXPORT int utf16_encode(const char* text, int length, char* out);
// Two hex digits a byte (a last single digit alone); returns strlen(hex) / 2.
VESK_EXPORT int convertHexStringToByteArray(const char* hex, unsigned char* out);
// Standard base64 with "=" padding, NUL-terminated; returns the text length + 1, also when
// out is null (then nothing is written); 0, with nothing written, when that size does not fit
// in an int.
VESK_EXPORT int encodeBase64(const unsigned char* data, int length, char* out);
// The number of bytes decoded from text (of strlen length) into out, at most length; 0 for
// text that is not base64. With out null only the count is returned.
VESK_EXPORT int decodeBase64(const char* text, int length, unsigned char* out);
VESK_EXPORT std::string getStringFromPointer(const std::string* text);
// The transaction id of the protocol header the context holds; "" when anything is missing.
VESK_EXPORT std::string getTransactionID(soap* context);
// The first fault member of the fault's detail, in alphabetical order of the fault classes;
// null when there is none. The fault keeps owning it.
VESK_EXPORT const protocol__Fault* ExtractFault(const SOAP_ENV__Fault* fault);
VESK_EXPORT std::string getStringFromProtocolUpdateOrder__UpdateOrderState(protocolUpdateOrder__UpdateOrderState state);
VESK_EXPORT std::string getStringFromProtocolProfile__ProfileState(protocolProfile__ProfileState state);
VESK_EXPORT std::string getStringFromProtocol__AttachmentState(protocol__AttachmentState state);
// The inventory collection properties with "ConfigLocation" set to their directory; a failure
// to read the base file passes out, a missing inventory file leaves the set empty.
VESK_EXPORT Properties getConfigurationProperties();

}  // namespace veskl
