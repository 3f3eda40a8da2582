#include "engine/Random.h"

namespace engine {

MersenneRandom::MersenneRandom() {
  std::random_device rd;
  std::seed_seq seq{rd(), rd(), rd(), rd()};
  gen_.seed(seq);
}

int32_t MersenneRandom::Range(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int64_t> d(lo, static_cast<int64_t>(hi) - 1);
  return static_cast<int32_t>(d(gen_));
}

float MersenneRandom::RangeF(float lo, float hi) {
  if (!(hi > lo)) return lo;
  // Closed range: draw an integer step and scale, so that hi itself can come out.
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  float t = static_cast<float>(d(gen_)) / static_cast<float>(kSteps);
  return lo + (hi - lo) * t;
}

namespace {
std::unique_ptr<RandomSource>& Holder() {
  static auto* h = new std::unique_ptr<RandomSource>(new MersenneRandom());
  return *h;
}
}  // namespace

RandomSource& Random::Source() { return *Holder(); }

void Random::SetSource(std::unique_ptr<RandomSource> src) {
  Holder() = src ? std::move(src) : std::make_unique<MersenneRandom>();
}

}  // namespace engine
