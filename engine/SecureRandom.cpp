#include "engine/SecureRandom.h"

#include <openssl/rand.h>

#include <random>

namespace engine {

bool SecureRandom::Bytes(uint8_t* out, size_t n) {
  if (n == 0) return true;
  if (RAND_bytes(out, static_cast<int>(n)) == 1) return true;
  // The secure source failed: fall back to the device's random source rather than stop.
  std::random_device rd;
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(rd());
  return false;
}

uint32_t SecureRandom::Below(uint32_t n) {
  if (n <= 1) return 0;
  // Reject draws from the incomplete last block so every index is equally likely.
  const uint32_t limit = UINT32_MAX - (UINT32_MAX % n);
  while (true) {
    uint32_t v;
    Bytes(reinterpret_cast<uint8_t*>(&v), sizeof v);
    if (v < limit) return v % n;
  }
}

std::string SecureRandom::Key(std::string_view alphabet, size_t length) {
  std::string out;
  if (alphabet.empty()) return out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) out += alphabet[Below(static_cast<uint32_t>(alphabet.size()))];
  return out;
}

}  // namespace engine
