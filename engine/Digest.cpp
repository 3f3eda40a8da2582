/*
 * Hashes bytes with one EVP call and spells the result as hex; texts are compared without stopping
 * at the first difference.
 */
#include "engine/Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace engine {
namespace {
std::string HexDigest(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // A digest that fails gives an empty string.
  if (EVP_Digest(bytes.data(), bytes.size(), out, &len, md, nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(static_cast<size_t>(len) * 2, '0');
  for (unsigned int i = 0; i < len; ++i) {
    // High half first: the byte 0x3a gives "3", then "a".
    hex[2 * i] = kHex[out[i] >> 4];
    hex[2 * i + 1] = kHex[out[i] & 0x0f];
  }
  return hex;
}
}  // namespace

std::string Digest::Md5Hex(std::string_view bytes) { return HexDigest(EVP_md5(), bytes); }
std::string Digest::Sha1Hex(std::string_view bytes) { return HexDigest(EVP_sha1(), bytes); }

bool Digest::EqualConstantTime(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Two empty texts are equal without handing CRYPTO_memcmp their pointers, which may be null.
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine
