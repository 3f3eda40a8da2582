#include "engine/Random.h"

#include "engine/ResetHooks.h"

namespace engine {

double RandomSource::NextDouble() {
  constexpr int32_t kSteps = 1 << 30;
  return static_cast<double>(Range(0, kSteps)) / kSteps;
}

void Mt64::Seed(uint64_t seed) {
  state_[0] = seed;
  for (size_t i = 1; i < kN; ++i) state_[i] = 6364136223846793005ULL * (state_[i - 1] ^ (state_[i - 1] >> 62)) + i;
  next_ = kN;
}

void Mt64::Twist() {
  constexpr size_t kM = 156;
  constexpr uint64_t kUpper = ~uint64_t{0} << 31;
  constexpr uint64_t kLower = ~kUpper;
  constexpr uint64_t kMatrix = 0xB5026F5AA96619E9ULL;
  const auto mix = [](uint64_t hi, uint64_t lo, uint64_t far) {
    const uint64_t y = (hi & kUpper) | (lo & kLower);
    // The matrix when y is odd, without a branch or a select, so that the loops vectorise.
    return far ^ (y >> 1) ^ ((0 - (y & 1)) & kMatrix);
  };
  size_t k = 0;
  for (; k < kN - kM; ++k) state_[k] = mix(state_[k], state_[k + 1], state_[k + kM]);
  for (; k < kN - 1; ++k) state_[k] = mix(state_[k], state_[k + 1], state_[k + kM - kN]);
  state_[kN - 1] = mix(state_[kN - 1], state_[0], state_[kM - 1]);
  next_ = 0;
}

MersenneRandom::MersenneRandom() {
  std::random_device rd;
  gen_.Seed((uint64_t{rd()} << 32) ^ rd());
}

float MersenneRandom::RangeF(float lo, float hi) {
  if (!(hi > lo)) return lo;
  // Closed range: draw an integer step and scale, so that hi itself can come out.
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  float t = static_cast<float>(d(gen_)) / static_cast<float>(kSteps);
  return lo + (hi - lo) * t;
}

double MersenneRandom::NextDouble() {
  // The top 53 bits as a fraction: exactly uniform on the doubles k / 2^53, never 1.
  return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

namespace {
std::unique_ptr<RandomSource>& Holder() {
  static auto* h = new std::unique_ptr<RandomSource>(new MersenneRandom());
  return *h;
}
Random::SeededMaker& Maker() {
  static auto* m = new Random::SeededMaker();
  return *m;
}
}  // namespace

RandomSource& Random::Source() { return *Holder(); }

void Random::SetSource(std::unique_ptr<RandomSource> src) {
  Holder() = src ? std::move(src) : std::make_unique<MersenneRandom>();
  RandomSource& now = *Holder();
  mersenne_ = dynamic_cast<MersenneRandom*>(&now);  // final: exactly the plain generator
}

std::unique_ptr<RandomSource> Random::NewSeeded(uint64_t seed) {
  if (auto& m = Maker()) {
    if (auto src = m(seed)) return src;
  }
  return std::make_unique<MersenneRandom>(seed);
}

void Random::SetSeededMaker(SeededMaker maker) { Maker() = std::move(maker); }

// Between tests: an unseeded source and the plain seeded generators again.
namespace {
const bool kResetHooked = ResetHooks::Add([] {
  Random::SetSource(nullptr);
  Random::SetSeededMaker(nullptr);
});
}  // namespace

}  // namespace engine
