/*
 * Encodes a secret in the ways it could show up in a text and searches the text for them.
 * secretFormIn builds the list of candidates from base64 and embeddedForms, then reports the label
 * of the first one found, so plain text takes precedence over the encoded forms.
 */
#include "common/SecretForms.h"

#include <utility>
#include <vector>

namespace vesktest {

std::string base64(const std::string& bytes) {
  static const char* const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned value = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += ALPHABET[(value >> shift) & 63];
  }
  // One or two bytes are left over and padded to a full group: "a" gives "YQ==".
  const std::size_t rest = bytes.size() - i;
  if (rest == 0) return out;
  unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
  if (rest == 2) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
  out += ALPHABET[(value >> 18) & 63];
  out += ALPHABET[(value >> 12) & 63];
  out += rest == 2 ? ALPHABET[(value >> 6) & 63] : '=';
  out += '=';
  return out;
}

namespace {

// The encoded groups that hold only the secret's bytes, for the secret starting at each of the
// three positions of a group inside some longer encoded text.
std::vector<std::string> embeddedForms(const std::string& secret) {
  std::vector<std::string> forms;
  for (std::size_t lead = 0; lead < 3; ++lead) {
    const std::string text = std::string(lead, '\0') + secret;
    const std::string encoded = base64(text);
    // With a lead, the first group mixes foreign bytes with the secret and is dropped.
    const std::size_t start = lead == 0 ? 0 : 4;
    // Cuts off an incomplete last group, whose characters depend on what follows the secret. For
    // "abcd", lead 0 leaves "YWJj", lead 1 leaves nothing and lead 2 leaves "YmNk".
    const std::size_t end = text.size() / 3 * 4;
    if (end >= start + 4) forms.push_back(encoded.substr(start, end - start));
  }
  return forms;
}

}  // namespace

std::string secretFormIn(const std::string& text, const std::string& secret, const std::string& userId) {
  if (secret.empty()) return "as an empty secret";
  std::vector<std::pair<std::string, std::string>> forms = {{"in the clear", secret}, {"in base64", base64(secret)}};
  for (const std::string& part : embeddedForms(secret)) forms.emplace_back("in base64 inside a longer text", part);
  if (!userId.empty()) forms.emplace_back("as a Basic authorisation", base64(userId + ":" + secret));
  for (const auto& form : forms)
    if (text.find(form.second) != std::string::npos) return form.first;
  return "";
}

}  // namespace vesktest
