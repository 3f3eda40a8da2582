#pragma once
#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/equipment/Enchant.h"
#include "growth/equipment/EquipVo.h"

// One mystery item: a slot type and quality (its row), a level and up to ten stars. Its stat
// block holds the computed stats: the row scaled by the level, its extra attributes and one
// star attribute per star.
class MysteryVo : public BasePro, public std::enable_shared_from_this<MysteryVo> {
 public:
  static constexpr int32_t MAX_STAR_NUM = 10;
  static constexpr int32_t LLV = 60;  // hero levels before the first item level cap
  static constexpr int32_t MAX_QUA = 20;
  static constexpr int32_t MAX_STAR_UP_NUM = 10;
  // True-silver ore for the next star, by the stars held.
  static constexpr std::array<int32_t, MAX_STAR_NUM> star_lv = {8, 16, 24, 32, 64, 100, 100, 150, 150, 200};
  // The grade of an attribute by its roll percent, for the tooltip: the same as equipment's.
  static constexpr const std::array<int32_t, 3>& enchanProValue = EquipVo::enchanProValue;
  static constexpr const std::array<std::string_view, 3>& enchantPro = EquipVo::enchantPro;

  int32_t level = 1;
  int32_t pos = 0;  // EQUIP_POS bag or use
  int32_t locked = 0;  // 1: spared by dismantling
  int32_t color = 0;  // unused: the colour is the row's
  int32_t star_up_num = 0;  // star-ups since the last chosen one (saved, read by nothing)
  int32_t star_up_num_total = 0;
  int64_t power = 0;
  bool other = false;  // an item of another player's snapshot: read-only
  Row<Base_mystery> basic;  // the row of (slot type, quality)
  Row<Base_mystery_lv> basic_lv;  // the row of the level
  std::vector<Enchant> enchantList;  // extra attributes, rolled when the item is made
  std::vector<Enchant> starEnchantList;  // one per star, in the order gained

  // An item of no row (what an empty reward slot shows).
  MysteryVo();
  MysteryVo(int32_t type, int32_t qua, int32_t lv, int32_t sun, int32_t pos);
  void Config(int32_t type, int32_t qua, int32_t lv, int32_t sun);

  // The stat block: the row with its four power stats from the level's multiplier, then the
  // extra and star attributes; then the power.
  void Calculate();

  int32_t Star() const { return static_cast<int32_t>(starEnchantList.size()); }
  int32_t Type() const { return basic->type; }
  int32_t Qua() const { return basic->qua; }
  int32_t Color() const { return basic->color; }
  // Mithril ore that dismantling gives: the level's refund and the quality bonus.
  int32_t StoneNum() const;
  // The quality bonus of dismantling: 100, 200, 600, 2000, 5000 for 1 to 5, 0 for any other.
  static int32_t ColorPrice(int32_t qua);
  // The item level cap from the hero level; 0 or below lets no level up.
  static int32_t MAX_LV();

  // 0 allowed, 1 no next level, 2 mithril short, 3 the hero level caps it (toasts for 2 and 3).
  int32_t Check_Up() const;
  bool UpLevel();
  // A star of one of the item's own attribute types, rolled afresh; paid with true-silver ore.
  bool UpStar();
  // A star of the type of the chosen extra attribute; it takes no ore.
  bool TurnGold(int32_t idx);
  // True-silver for the next star; 0 with all ten.
  int32_t GetNextStarNum() const;
  // True-silver a star reset returns: half the last star's cost; 0 without stars.
  int32_t GetCurrentStarNum() const;
  // True-silver paid for the stars held.
  int32_t GetTotalStarNum() const;

  // One merged attribute: an extra attribute with the values of its type's stars added.
  struct MergedAttr {
    int32_t type = 0;
    int64_t value = 0;
    int32_t flow = 0;  // the extra attribute's roll percent
  };
  // The extra attributes in list order, one per stat type, each with the stars of its type
  // added; a star of a type no extra attribute has is left out.
  std::vector<MergedAttr> MergedAttrs() const;

  // Texts for the cells and tooltips. `space` is put before every line.
  static std::string TypeName(int32_t type) { return EquipVo::TypeName(type); }
  static std::string QualityName(int32_t color) { return EquipVo::QualityName(color); }
  // Attack, defence and life without what the extra and star attributes add, then life
  // regeneration.
  std::string GetAttrString() const { return GetAttrString(""); }
  std::string GetAttrString(const std::string& space) const;
  // One line per merged attribute: its grade word, stat name and value.
  std::string GetEnchantString(const std::string& space) const;
  // The same lines, one text each, without indent and line break.
  std::vector<std::string> GetEnchantStrList() const;
  // The percent stats of a stat block, one line each; empty when none.
  static std::string GetPerStr(const BasePro& pro, const std::string& space);
  // What a cell shows, in words: name in its quality colour, level, quality, stars, worn, locked.
  std::string Describe() const;

 private:
  // The refusals shared by the two star-ups; true when a star may be added.
  bool StarAllowed() const;
  // The cost of the star after n held, within the table.
  static int32_t StarCost(int32_t n);
};
