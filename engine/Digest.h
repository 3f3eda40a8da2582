#pragma once
#include <string>
#include <string_view>

namespace engine {

// Message digests through OpenSSL's EVP interface, as lower-case hex (two digits per byte).
class Digest {
 public:
  static std::string Md5Hex(std::string_view bytes);
  static std::string Sha1Hex(std::string_view bytes);
};

}  // namespace engine
