#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

namespace engine {

// The random source: integers uniform in [lo, hi), floats uniform in [lo, hi].
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual int32_t Range(int32_t lo, int32_t hi) = 0;
  virtual float RangeF(float lo, float hi) = 0;
  // A double uniform in [0, 1). The default is built on Range with 2^30 steps.
  virtual double NextDouble();
};

// The 64-bit Mersenne Twister: from the same seed the same numbers as std::mt19937_64, with the
// draw inlined where it is called.
class Mt64 {
 public:
  using result_type = uint64_t;
  static constexpr size_t kN = 312;

  explicit Mt64(uint64_t seed = 5489) { Seed(seed); }
  void Seed(uint64_t seed);
  static constexpr uint64_t min() { return 0; }
  static constexpr uint64_t max() { return UINT64_MAX; }
  uint64_t operator()() {
    if (next_ >= kN) Twist();
    uint64_t x = state_[next_++];
    x ^= (x >> 29) & 0x5555555555555555ULL;
    x ^= (x << 17) & 0x71D67FFFEDA60000ULL;
    x ^= (x << 37) & 0xFFF7EEE000000000ULL;
    return x ^ (x >> 43);
  }

 private:
  void Twist();  // the next kN words of state, once every kN numbers
  std::array<uint64_t, kN> state_{};
  size_t next_ = kN;
};

class MersenneRandom final : public RandomSource {
 public:
  MersenneRandom();  // unseeded: seeded from the device
  explicit MersenneRandom(uint64_t seed) : gen_(seed) {}
  int32_t Range(int32_t lo, int32_t hi) override { return Draw(lo, hi); }
  // Range without the virtual call, for the hot path of Random::Range. The draw is that of
  // std::uniform_int_distribution<int64_t>(lo, hi - 1) on a 64-bit generator: the generator's
  // number times the range's size, in 128 bits; the high half is the draw unless the low half
  // falls below 2^64 mod the size, which draws again. So the same seed gives the same values.
  int32_t Draw(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    const uint64_t size = static_cast<uint64_t>(int64_t{hi} - lo);
    unsigned __int128 product = static_cast<unsigned __int128>(gen_()) * size;
    uint64_t low = static_cast<uint64_t>(product);
    if (low < size) {
      const uint64_t threshold = (0 - size) % size;
      while (low < threshold) {
        product = static_cast<unsigned __int128>(gen_()) * size;
        low = static_cast<uint64_t>(product);
      }
    }
    return static_cast<int32_t>(lo + static_cast<int64_t>(product >> 64));
  }
  float RangeF(float lo, float hi) override;
  double NextDouble() override;

 private:
  Mt64 gen_;
};

class Random {
 public:
  static RandomSource& Source();
  // Replaces the game's source (tests inject a seeded or scripted one). Null restores an unseeded one.
  static void SetSource(std::unique_ptr<RandomSource> src);
  // Battles draw tens of thousands of integers: the current source is kept at hand, and the
  // plain generator is called without the virtual dispatch.
  [[gnu::always_inline]] static int32_t Range(int32_t lo, int32_t hi) {
    if (mersenne_) [[likely]]
      return mersenne_->Draw(lo, hi);
    return Source().Range(lo, hi);
  }
  static float RangeF(float lo, float hi) { return Source().RangeF(lo, hi); }

  // A new generator of its own, started from a seed: the same seed gives the same draws.
  // Tests may replace the maker (for example with one that hands out scripted sources);
  // a null maker restores the seeded MersenneRandom.
  using SeededMaker = std::function<std::unique_ptr<RandomSource>(uint64_t seed)>;
  static std::unique_ptr<RandomSource> NewSeeded(uint64_t seed);
  static void SetSeededMaker(SeededMaker maker);

 private:
  // The current source when it is exactly a MersenneRandom; null otherwise or before the first use.
  static inline MersenneRandom* mersenne_ = nullptr;
};

}  // namespace engine
