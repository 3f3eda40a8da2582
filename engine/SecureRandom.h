#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Randomness for identity keys, from the operating system's secure source.
class SecureRandom {
 public:
  static bool Bytes(uint8_t* out, size_t n);
  // A uniform index in [0, n), without modulo bias.
  static uint32_t Below(uint32_t n);
  // `length` characters drawn uniformly and independently from the alphabet.
  static std::string Key(std::string_view alphabet, size_t length);
};

}  // namespace engine
