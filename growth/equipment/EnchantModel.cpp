#include "growth/equipment/EnchantModel.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/QualityModel.h"

namespace {

// Draws one type out of the pool, appends its roll and removes the type; false on an empty pool.
bool DrawOne(std::vector<int32_t>& pool, int32_t color, int32_t level, EnchantList& out) {
  if (pool.empty()) return false;
  const int32_t n = static_cast<int32_t>(pool.size());
  // A source that strays outside [0, n) is kept inside the pool.
  const int32_t index = std::clamp(engine::Random::Range(0, n), 0, n - 1);
  const int32_t type = pool[static_cast<size_t>(index)];
  out.push_back(EnchantModel::OneData(type, color, level));
  pool.erase(pool.begin() + index);
  return true;
}

void SortByType(EnchantList& list) {
  std::stable_sort(list.begin(), list.end(), [](const Enchant& a, const Enchant& b) { return a.type < b.type; });
}

}  // namespace

EnchantList EnchantModel::MakeData(int32_t /*EquipType*/, int32_t color, int32_t level) {
  std::vector<int32_t> pool(TypeA.begin(), TypeA.end());
  EnchantList result;
  for (int32_t i = 1; i <= color; ++i)
    if (!DrawOne(pool, color, level, result)) break;
  SortByType(result);
  return result;
}

EnchantList EnchantModel::MakeDataNew(int32_t EquipType, int32_t color, int32_t level) {
  std::vector<int32_t> pool(TypeA.begin(), TypeA.end());
  EnchantList result;
  const int32_t k = color / 2;
  for (int32_t i = 0; i < k; ++i)
    if (!DrawOne(pool, color, level, result)) break;
  pool.insert(pool.end(), TypeB.begin(), TypeB.end());
  const auto drop = [&pool](int32_t type) { pool.erase(std::remove(pool.begin(), pool.end(), type), pool.end()); };
  if (EquipType <= 4) {
    drop(4);
    drop(7);
  } else {
    drop(5);
    drop(6);
  }
  // color - k cannot overflow: k has the sign of color and at most half its size.
  for (int32_t i = 0; i < color - k; ++i)
    if (!DrawOne(pool, color, level, result)) break;
  SortByType(result);
  return result;
}

Enchant EnchantModel::OneData(int32_t type, int32_t color, int32_t level) {
  float r = engine::Random::RangeF(0.8f, 1.2f);
  if (color >= 4) r = 1.2f;
  const float L = LevelRate(level);
  const float C = QualityModel::ColorRate(color);
  int32_t value = 0;
  if (type == 1 || type == 2 || type == 3) {
    const float b = type == 1 ? 24.0f : type == 2 ? 12.0f : 240.0f;
    value = RoundToInt32((((L * C) / 1.2f) * b * r) * 0.125f);
  } else {
    const int32_t v = SpeValue(color);
    value = (type == 8 || type == 9) ? RoundToInt32(static_cast<float>(v) * 2.5f) : v;
  }
  // The roll percent, cut toward zero (the conversion stays defined for any source).
  const float pct = r * 100.0f;
  const int32_t flow = std::isnan(pct) ? 0 : static_cast<int32_t>(std::clamp(pct, -2.0e9f, 2.0e9f));
  Enchant e;
  e.SetValue(type, value, flow);
  return e;
}

float EnchantModel::LevelRate(int32_t level) {
  Row<Base_enchant> row = GetBasic(level, false);
  return row ? static_cast<float>(row->rate) / 10000.0f : 0.0f;
}

int32_t EnchantModel::SpeValue(int32_t color) {
  int32_t lo = 0, hi = 0;  // whole numbers from lo to hi, both possible
  switch (color) {
    case 1: lo = 1, hi = 2; break;
    case 2: lo = 1, hi = 3; break;
    case 3: lo = 2, hi = 3; break;
    case 4: lo = 2, hi = 4; break;
    case 5: lo = 3, hi = 5; break;
    case 6: lo = 3, hi = 6; break;
    default: return 0;
  }
  const int32_t n = std::clamp(engine::Random::Range(lo, hi + 1), lo, hi);
  return n * 100;
}

Row<Base_enchant> EnchantModel::GetBasic(int32_t level, bool default_data) {
  return ConfigData::GetBasic(ConfigData::enchantDic, level, default_data);
}
