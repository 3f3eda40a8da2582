#pragma once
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

class MersenneRandom final : public RandomSource {
 public:
  MersenneRandom();  // unseeded: seeded from the device
  explicit MersenneRandom(uint64_t seed) : gen_(seed) {}
  int32_t Range(int32_t lo, int32_t hi) override { return Draw(lo, hi); }
  // Range without the virtual call, for the hot path of Random::Range.
  int32_t Draw(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int64_t> d(lo, static_cast<int64_t>(hi) - 1);
    return static_cast<int32_t>(d(gen_));
  }
  float RangeF(float lo, float hi) override;
  double NextDouble() override;

 private:
  std::mt19937_64 gen_;
};

class Random {
 public:
  static RandomSource& Source();
  // Replaces the game's source (tests inject a seeded or scripted one). Null restores an unseeded one.
  static void SetSource(std::unique_ptr<RandomSource> src);
  // Battles draw tens of thousands of integers: the current source is kept at hand, and the
  // plain generator is called without the virtual dispatch.
  static int32_t Range(int32_t lo, int32_t hi) {
    if (mersenne_) return mersenne_->Draw(lo, hi);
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
