/*
 * Keeps a skill's level together with its table rows and raises it in exchange for gold or goods.
 * Config must run after a change of level, because price, power and description read the cached
 * rows. UpLevel first looks for a shortage that deserves a toast, then asks CheckUpLv, then pays,
 * and only then raises the level and informs the event's subscribers and the task count.
 */
#include "growth/skills/SkillModel.h"

#include <cstdint>
#include <iterator>

#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/skills/GrowthText.h"
#include "liveops/tasks/TaskModel.h"

SkillVo::SkillVo(int32_t id, int32_t lv) : id(id), lv(lv), basic(SkillModel::GetBasic(id)) { Config(); }

void SkillVo::Config() {
  data = SkillModel::UpBasic(id, lv, true);
  // A level at the top of the int range has no next row to look up.
  next = lv < INT32_MAX ? SkillModel::UpBasic(id, lv + 1, false) : nullptr;
}

bool SkillVo::CheckUpLv() const {
  // The null test comes first: the price and hero-level checks below read the next row.
  if (!next || lv >= MAX_LV) return false;
  if (lv == 0 || lv % 10 != 0) {
    const int64_t price = lv == 0 ? basic->price : next->g;
    if (GameModel::Ist().gold < price) return false;
  } else {
    const std::optional<int32_t> need = SkillModel::AdvNum(lv);
    if (!need || GoodsModel::Ist().GetBigNum(basic->gid) < *need) return false;
  }
  const int32_t heroLevel = HeroModel::HeroLevel();
  return heroLevel >= next->lv && heroLevel >= basic->level;
}

// With no next row this falls back to the skill row's price; CheckUpLv refuses that step anyway.
int32_t SkillVo::UpPrice() const { return lv > 0 && next ? next->g : basic->price; }

std::string SkillVo::Describe() const {
  int32_t chance, hurt;
  if (lv == 0 && next) {
    chance = basic->rand / 100;
    hurt = next->p / 100 + 100;
  } else {
    // Each part is cut to whole percent before adding: rand 1550 and ur 150 give 15 + 1 = 16, not
    // 17.
    chance = basic->rand / 100 + data->ur / 100;
    hurt = data->p / 100 + 100;
  }
  return FormatText(basic->des, {std::to_string(chance), std::to_string(hurt)});
}

int32_t SkillVo::Power() const {
  // The product wraps in 32 bits; the quotient truncates toward zero.
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(data->a) * static_cast<uint32_t>(basic->ap));
  return product / 10000;
}

float SkillVo::PowerAdd() const { return static_cast<float>(basic->pp) / 10000.0f; }

std::optional<int32_t> SkillModel::AdvNum(int32_t lv) {
  constexpr int32_t kSteps = static_cast<int32_t>(std::size(advNums));
  // Level 30 reads index 2, which is 20; level 100 reads the last entry, 55; level 110 has none.
  if (lv < 10 || lv % 10 != 0 || lv / 10 > kSteps) return std::nullopt;
  return advNums[lv / 10 - 1];
}

SkillList SkillModel::ArrToSkill(const std::vector<std::vector<int32_t>>& pairs) {
  SkillList skills;
  for (const auto& pair : pairs)
    if (pair.size() >= 2) skills.push_back(std::make_shared<SkillVo>(pair[0], pair[1]));
  return skills;
}

void SkillModel::NewGameSkill() {
  const auto& hero = HeroModel::Ist().data;
  if (!hero) return;
  SkillList skills;
  skills.reserve(ConfigData::skillDic.size());
  for (const auto& [id, row] : ConfigData::skillDic) skills.push_back(std::make_shared<SkillVo>(id, 0));
  hero->skills = std::move(skills);
}

UpResult SkillModel::UpLevel(const std::shared_ptr<SkillVo>& vo) {
  if (!vo) return UpResult::silent;
  SkillVo& s = *vo;
  if (s.lv == 0 || s.lv % 10 != 0) {
    const int32_t price = s.UpPrice();
    GameModel& wallet = GameModel::Ist();
    if (wallet.gold < price) {
      MessageModel::Show("金币不足");
      return UpResult::toast;
    }
    // Asked after the gold test, so a short purse gets its toast even when the hero level also
    // forbids the step.
    if (!s.CheckUpLv()) return UpResult::silent;
    if (price > 0 && !wallet.CostGold(price)) return UpResult::silent;
  } else {
    const std::optional<int32_t> need = AdvNum(s.lv);
    GoodsModel& goods = GoodsModel::Ist();
    if (need && goods.GetBigNum(s.basic->gid) < *need) {
      MessageModel::Show("材料不足");
      return UpResult::toast;
    }
    if (!need || !s.CheckUpLv()) return UpResult::silent;
    if (!goods.UseGoods(s.basic->gid, *need)) return UpResult::silent;
  }
  ++s.lv;
  // The rows are reloaded before the event, so subscribers see the new level with its own figures.
  s.Config();
  event_updateVo.Invoke(vo);
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::skill, 1);
  return UpResult::done;
}
