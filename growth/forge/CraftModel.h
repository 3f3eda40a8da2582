#pragma once
#include <cstdint>
#include <vector>

#include "framework/core/Singleton.h"
#include "framework/data/ConfigData.h"

// The crafting recipes and the crafting rule: two goods materials make one goods product.
class CraftModel : public Singleton<CraftModel> {
 public:
  std::vector<Row<Base_craft>> bcs;  // every recipe, in table order

  // The recipe of id; a fresh empty row for a missing id, or null when default_data is false.
  static Row<Base_craft> CraftBasic(int32_t id, bool default_data);

  // One craft of recipe id.
  bool Craft(int32_t id);
  // num crafts of recipe id at once: the materials of all of them are taken from what is held
  // before any product is added, and num products are added together. False, with nothing
  // taken or made, for a missing recipe, a recipe or a num that is not a positive count, totals
  // above the 32-bit range, too low a hero level (with its toast) or short materials.
  bool BatchCraft(int32_t id, int32_t num);

 private:
  friend class Singleton<CraftModel>;
  CraftModel();
};
