/*
 * Holds the hero levels at which features open and builds the text for a player still below one.
 * UIMain tests with less-than, so the level itself is enough: with shop_lv 15, a level 14 hero
 * gets the lock message and a level 15 hero the shop.
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/core/Singleton.h"

// The hero levels that unlock features, and the lock message their buttons show below them.
class OpenModel : public Singleton<OpenModel> {
 public:
  static constexpr int32_t ora_lv = 10;
  static constexpr int32_t elite_lv = 10;
  // UIMain passes the same constant to its check and to LockTip, so a changed value moves both
  // together.
  static constexpr int32_t shop_lv = 15;
  static constexpr int32_t mail_lv = 10;
  static constexpr int32_t special_lv = 30;
  static constexpr int32_t boss_lv = 15;
  static constexpr int32_t dungeon_lv = 11;
  static constexpr int32_t box_lv = 10;
  static constexpr int32_t spinwheel_lv = 20;
  static constexpr int32_t rank_lv = 10;
  static constexpr int32_t arena_lv = 50;
  static constexpr int32_t special_sacristy = 41;
  static constexpr int32_t gbadge_lv = 40;
  static constexpr int32_t refine_lv = 30;
  static constexpr int32_t mystery_lv = 40;
  static constexpr int32_t dragon_lv = 120;
  static constexpr int32_t rein_lv = 140;
  static constexpr int32_t red_lv = 41;
  static constexpr int32_t daily_lv = 10;

  // "等级达到<lv>级开启该功能".
  static std::string LockTip(int32_t lv) { return "等级达到" + std::to_string(lv) + "级开启该功能"; }

 private:
  friend class Singleton<OpenModel>;
  OpenModel() = default;
};
