#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/data/BasePro.h"
#include "growth/skills/SkillModel.h"
#include "growth/stones/AtkStoneModel.h"
#include "growth/stones/DefStoneModel.h"
#include "growth/stones/GbadgeModel.h"
#include "growth/stones/LifeStoneModel.h"

// The one hero: level, experience, the stat sources that feed it, and the totals (its own stat
// block) and powers computed from them.
class HeroVo : public BasePro {
 public:
  // 32-bit experience gains stop at MAX_LV; 200 is also the base of the level caps.
  static constexpr int32_t MAX_LV = 200;
  static constexpr int32_t MAX_LV_UP = 200;

  std::string name = "英雄";
  int64_t hp = 0;  // current life; only SetHp writes it
  int32_t level = 1;
  int32_t body = 0;  // saved and restored, nothing else
  int64_t exp = 0;
  int64_t exp_lim = 0;  // the experience the next level needs
  int64_t power = 0;  // full combat power
  int64_t bpow = 0;  // base power
  std::shared_ptr<BasePro> basic;  // the hero's own base stats
  BasePro equipPro;  // sum of the worn equipment
  BasePro mysteryPro;  // sum of the worn mystery items
  BasePro reinPro;  // rebirth record and its equipment
  std::shared_ptr<LifeStoneVo> lifeStone;
  std::shared_ptr<DefStoneVo> defStone;
  std::shared_ptr<AtkStoneVo> atkStone1, atkStone2, atkStone3, atkStone4;
  std::shared_ptr<GbadgeVo> gbadge;
  SkillList skills;
  int32_t teamNum = 0;
  int32_t teamPos = 0;

  // A new hero of the level: base stats, no other source, every stone and the badge at level
  // 0, no skills; then Calculate.
  explicit HeroVo(int32_t level);

  // Recomputes the totals and the two powers from every source.
  void Calculate();

  // Experience from goods and the idle tick: levels up to 200 + 10 per rebirth level, and at
  // that cap keeps gathering until it holds 20 levels' worth. A negative amount adds nothing.
  void AddExp(int64_t amount);
  // Experience from kills, dungeons, raids and tasks: nothing at all from level 200 on;
  // otherwise as above with the cap 200 + 20 per rebirth level.
  void AddExp(int32_t amount);

  // 1 when the hero has its base stats, else -1.
  int32_t id() const { return basic ? 1 : -1; }
  // The sum of the levels of all the hero's skills.
  int32_t GetSkillLevel() const;
  // Current life, kept between 0 and the maximum life.
  void SetHp(int64_t value);

 private:
  void GainExp(int64_t amount, int64_t cap);
};
