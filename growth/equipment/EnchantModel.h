#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/equipment/Enchant.h"

using EnchantList = std::vector<Enchant>;

// The extra-attribute rolls of equipment and mystery items. Every draw goes to the game's
// random source, in a fixed order: the pool index, then the roll percent, then the rate value.
class EnchantModel : public Singleton<EnchantModel> {
 public:
  static constexpr std::array<int32_t, 3> TypeA = {1, 2, 3};  // attack, defence, life
  static constexpr std::array<int32_t, 9> TypeB = {4, 5, 6, 7, 8, 9, 14, 15, 16};  // rates

  // Equipment: one distinct type of TypeA per colour step (so all three from colour 3 on),
  // sorted by type. The slot type plays no part.
  static EnchantList MakeData(int32_t EquipType, int32_t color, int32_t level);
  // Mystery items: color / 2 distinct types of TypeA, then the rest from the remaining TypeA
  // and TypeB less the two rates the slot type may not roll (dodge and critical resistance for
  // slot types up to 4, hit and critical from 5 on), sorted by type.
  static EnchantList MakeDataNew(int32_t EquipType, int32_t color, int32_t level);
  // One extra attribute of a type rolled at a colour and level.
  static Enchant OneData(int32_t type, int32_t color, int32_t level);
  // The enchant row's rate of the level as a factor; 0 without a row.
  static float LevelRate(int32_t level);
  // A rate value of the colour: 100 times a uniform whole number of its range; 0 outside 1..6.
  static int32_t SpeValue(int32_t color);
  static Row<Base_enchant> GetBasic(int32_t level, bool default_data);

 private:
  friend class Singleton<EnchantModel>;
  EnchantModel() = default;
};
