#pragma once
#include <cstdint>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/equipment/Enchant.h"

class ForgeVo;

// Where an item is.
enum class EQUIP_POS : int32_t { none = 0, bag = 1, use = 2, prev = 3 };
// Slot types; an item's slot type is the type column of its row.
enum class EQUIP_TYPE : int32_t {
  all = 0,
  weapon = 1,
  neck = 2,
  hand = 3,
  ring = 4,
  head = 5,
  body = 6,
  belt = 7,
  leg = 8
};

// The instance numbers of equipment items. Saved with the game, so that the items of one save
// never share an id.
class AutoIncrement {
 public:
  static inline int32_t GoodsId = 0;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { GoodsId = 0; });  // between tests
  // The current number; the counter moves on by one.
  static int32_t Take() {
    const int32_t id = GoodsId;
    GoodsId = static_cast<int32_t>(static_cast<uint32_t>(GoodsId) + 1u);
    return id;
  }
};

// One equipment item. Its stat block holds the computed stats: its row and star row scaled by
// colour and stars, its extra attributes and, while worn, the forge record of its slot type.
class EquipVo : public BasePro {
 public:
  // The grade of an extra attribute by its roll percent (at least 120, 100, 80), for the tooltip.
  static constexpr std::array<int32_t, 3> enchanProValue = {120, 100, 80};
  static constexpr std::array<std::string_view, 3> enchantPro = {"卓越 ", "完美 ", "优秀 "};

  int32_t id = 0;  // instance number
  int32_t typeid_ = 0;  // key of the item's row in the equipment table
  int32_t color = 0;
  int32_t star = 0;
  int32_t locked = 0;  // 0 unlocked, anything else locked
  int32_t pos = 0;  // an EQUIP_POS value
  std::vector<Enchant> enchatList;
  int64_t bp = 0;  // power of the item's own stats
  int64_t power = 0;  // power with the applicable forge record
  float forgeAdd = 1.0f;
  bool other = false;  // an item of another player's snapshot, shown read-only
  Row<Base_equip> basic;
  std::shared_ptr<ForgeVo> otherVo;  // the other player's forge record of the slot, when set
  Row<Base_star> starBasic;

  // A new item of the row key at a position; it takes the next instance number. Nothing is
  // computed until Calculate.
  EquipVo(int32_t typeId, EQUIP_POS pos);
  EquipVo(int32_t typeId, int32_t pos);
  // A preview of an item, for the forge panels: it takes no instance number, so showing
  // previews leaves the saved counter alone. Its id is PREVIEW_ID, which no held item has.
  static constexpr int32_t PREVIEW_ID = -1;
  struct PreviewTag {};
  EquipVo(int32_t typeId, EQUIP_POS pos, PreviewTag);

  // Sets the row key and reloads the row.
  void Config(int32_t typeId);
  int32_t Star() const { return star; }
  // A new star count also loads the star row of (slot type, star).
  void SetStar(int32_t value);

  // The dismantling factor of a colour: 2, 3, 5, 5, 5 for green to red, 1 for any other.
  static int32_t ColorPrice(int32_t color);
  // Iron ore from dismantling: the row's yield times the colour's factor.
  int32_t StoneNum() const;

  void Calculate();
  // The forge record that applies: the other player's, the preview's, the slot's while worn,
  // and an empty one in the bag.
  std::shared_ptr<ForgeVo> ForgeData() const;

  // Texts for the cells, tooltips and forge panels. `space` is put before every line.
  // The base attributes (attack, defence, life as Calculate scaled them), then the row's
  // percent stats in purple and the star row's in red.
  std::string GetAttrString() const { return GetAttrString(""); }
  std::string GetAttrString(const std::string& space) const;
  // The percent stats of a stat block, one line each, led by a line break; empty when none.
  static std::string GetPerStr(const BasePro& pro, const std::string& space);
  // One line per extra attribute: its grade word, stat name and value.
  std::string GetEnchantString(const std::string& space) const;
  // The line of one extra attribute with its line break; for a stat type outside 1..17 only
  // the type number, without indent or line break.
  static std::string EnchantLine(int32_t type, int64_t value, int32_t flow, const std::string& space);
  static std::string TypeName(int32_t type);
  static std::string QualityName(int32_t color);
  // What an item's cell shows, in words: its name in its quality colour, level, quality, the
  // strengthen level of its forge record, its red stars, whether it is worn and locked.
  std::string Describe() const;
};
