#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <span>

#include "engine/Random.h"

// Weighted draws over a list of entries. The weights are summed in 64 bits, so no sum of 32-bit
// weights can wrap; a zero or negative total draws nothing and picks nothing.
namespace weighted {

// Which entry a roll selects: the first whose running sum of weights is at least the roll, or
// the first whose running sum is above it.
enum class Rule { AtLeast, Above };

template <class List, class Weight>
int64_t Total(const List& entries, Weight weight) {
  int64_t total = 0;
  for (const auto& e : entries) total += static_cast<int64_t>(weight(e));
  return total;
}

// The index of the entry that the roll selects by the rule; none when no running sum qualifies.
template <class List, class Weight>
std::optional<size_t> PickIndex(const List& entries, Weight weight, int64_t roll, Rule rule) {
  int64_t sum = 0;
  size_t i = 0;
  for (const auto& e : entries) {
    sum += static_cast<int64_t>(weight(e));
    if (rule == Rule::AtLeast ? sum >= roll : sum > roll) return i;
    ++i;
  }
  return std::nullopt;
}

// A roll in [0, total) from the game's random source (a total beyond 32 bits is cut at the
// 32-bit limit); none, and nothing drawn, for a total of 0 or less.
inline std::optional<int64_t> Roll(int64_t total) {
  if (total <= 0) return std::nullopt;
  const int64_t hi = std::min<int64_t>(total, std::numeric_limits<int32_t>::max());
  return engine::Random::Range(0, static_cast<int32_t>(hi));
}

// Draws a roll over the total weight and picks by the rule; none for a zero or negative total.
template <class List, class Weight>
std::optional<size_t> Pick(const List& entries, Weight weight, Rule rule) {
  const std::optional<int64_t> roll = Roll(Total(entries, weight));
  if (!roll) return std::nullopt;
  return PickIndex(entries, weight, *roll, rule);
}

// A count drawn uniformly from lo to hi inclusive; a most below the least counts as the least.
// [lo, hi + 1) cannot be asked for at the top of the range; the draw then stops one short, and
// nothing is drawn when that leaves no range.
inline int32_t Between(int32_t lo, int32_t hi) {
  hi = std::max(lo, hi);
  const int32_t end = hi == std::numeric_limits<int32_t>::max() ? hi : hi + 1;
  if (end <= lo) return lo;
  return std::clamp(engine::Random::Range(lo, end), lo, hi);
}

// A fixed table row of goods: its weight and the goods it pays, a count from min to max inclusive.
struct GoodsRow {
  int32_t weight = 0;
  int32_t id = 0;
  int32_t min = 0;
  int32_t max = 0;
};

// The row a roll in [0, total weight) wins: the first whose running sum is above the roll, so a
// row of weight 0 is never won; none past the total.
inline std::optional<size_t> PickRow(std::span<const GoodsRow> table, int64_t roll) {
  return PickIndex(
      table, [](const GoodsRow& g) { return g.weight; }, roll, Rule::Above);
}

// One draw over a table: a roll over the total weight, then the count; none, and no roll, when
// the weights total 0 or less.
inline std::optional<std::pair<size_t, int32_t>> DrawRow(std::span<const GoodsRow> table) {
  const std::optional<int64_t> roll = Roll(Total(table, [](const GoodsRow& g) { return g.weight; }));
  if (!roll) return std::nullopt;
  const std::optional<size_t> index = PickRow(table, *roll);
  if (!index) return std::nullopt;
  return std::make_pair(*index, Between(table[*index].min, table[*index].max));
}

}  // namespace weighted
