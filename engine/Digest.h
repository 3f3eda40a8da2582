#pragma once
#include <string>
#include <string_view>

namespace engine {

// Message digests through OpenSSL's EVP interface, as lower-case hex (two digits per byte).
class Digest {
 public:
  static std::string Md5Hex(std::string_view bytes);
  static std::string Sha1Hex(std::string_view bytes);
  // Whether two texts are equal, in a time that depends only on their lengths (for comparing
  // signatures and authenticators).
  static bool EqualConstantTime(std::string_view a, std::string_view b);
};

}  // namespace engine
