#pragma once
#include <array>
#include <cstdint>

#include "framework/core/Singleton.h"
#include "framework/ui/ColorUtil.h"

// The multiplier that scales an item's base stats by its quality colour.
class QualityModel : public Singleton<QualityModel> {
 public:
  // Indexed by colour, white to red; pink has no entry.
  static constexpr std::array<float, 6> RateList = {1.0f, 1.25f, 1.56f, 1.95f, 2.93f, 8.79f};

  // The table entry for colours 0 to 5; 1.0 for any other value.
  static float ColorRate(int32_t color) {
    return color >= 0 && color < static_cast<int32_t>(RateList.size()) ? RateList[static_cast<size_t>(color)] : 1.0f;
  }
  static float ColorRate(COLOR_TYPE color) { return ColorRate(static_cast<int32_t>(color)); }

 private:
  friend class Singleton<QualityModel>;
  QualityModel() = default;
};
