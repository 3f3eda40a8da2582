/*
 * Keeps the hero's stats in step with their sources. Change events from equipment, mystery items,
 * rebirth, stones and badges lead to UpdateHero, which recalculates the hero, notifies listeners
 * and reports a rise in power. The first three sources store a fresh total in the hero beforehand;
 * the others just trigger the recalculation.
 */
#include "growth/hero/HeroModel.h"

#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/ReinModel.h"
#include "growth/hero/StatusModel.h"
#include "growth/mystery/MysteryModel.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/tasks/TaskModel.h"

HeroModel::HeroModel() : data(std::make_shared<HeroVo>(1)) {
  StatusModel::event_update.Add(this, &HeroModel::UpdateHero);
  EquipModel::event_EquipChange.Add(this, &HeroModel::EquipChange);
  MysteryModel::event_mysteryChange.Add(this, &HeroModel::mysteryChange);
  ReinModel::event_ReinChange.Add(this, &HeroModel::ReinChange);
  LifeStoneModel::event_updateVo.Add(this, &HeroModel::LifeStoneChange);
  DefStoneModel::event_updateVo.Add(this, &HeroModel::DefStoneChange);
  AtkStoneModel::event_updateVo.Add(this, &HeroModel::AtkStoneChange);
  GbadgeModel::event_updateVo.Add(this, &HeroModel::GbadgeChange);
}

int32_t HeroModel::HeroLevel() {
  const auto& hero = Ist().data;
  return hero ? hero->level : 0;
}

void HeroModel::UpdateHero() {
  const std::shared_ptr<HeroVo> hero = data;  // handlers may replace data
  if (!hero) return;
  // Read before Calculate, which overwrites the power this is compared with.
  const int64_t oldPower = hero->power;
  hero->Calculate();
  const int64_t newPower = hero->power;
  // Raised before the comparison, so listeners also hear of unchanged or lower power. Both powers
  // are already in locals, so a handler that recomputes the hero cannot alter this report.
  event_update.Invoke();
  if (newPower <= oldPower) return;
  if (ActivityModel::wlc_activity >= 1 && ActivityModel::wlc_day <= 7)
    ActivityModel::Ist().TaskCond(ACTIVITY_TASK_COND_TYPE::power, RoundToInt32(static_cast<float>(newPower)));
  MessageModel::PowerChange(oldPower, newPower);
}

void HeroModel::Init() {
  // Each call recomputes the hero, so event_update is raised three times here.
  EquipChange();
  mysteryChange();
  ReinChange();
}

void HeroModel::EquipChange() {
  if (data) data->equipPro = EquipModel::Ist().CalcHeroEquip();
  UpdateHero();
}

void HeroModel::mysteryChange() {
  if (data) data->mysteryPro = MysteryModel::Ist().CalcHeromystery();
  UpdateHero();
}

void HeroModel::ReinChange() {
  if (data) data->reinPro = ReinModel::Ist().CalcHeroRein();
  UpdateHero();
}

void HeroModel::LifeStoneChange(std::shared_ptr<LifeStoneVo>) { UpdateHero(); }
void HeroModel::DefStoneChange(std::shared_ptr<DefStoneVo>) { UpdateHero(); }
void HeroModel::AtkStoneChange(std::shared_ptr<AtkStoneVo>) { UpdateHero(); }
void HeroModel::GbadgeChange(std::shared_ptr<GbadgeVo>) { UpdateHero(); }

void HeroModel::LevelUp() {
  MessageModel::Show("升级了");
  Dispatch(event_LevelUp);
  // The level is reported as it stands; nothing here raises it, so the caller must have done so
  // already.
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::level, HeroLevel());
}

void HeroModel::ChangeName(const std::string& name) {
  if (!data) return;
  data->name = name;
  // A name does not affect stats, so listeners are told without a recalculation.
  Dispatch(event_update);
  MessageModel::Show("修改名字成功");
}

void HeroModel::JoinAdventure() {
  if (!data) return;
  // Team and position are set first so that the event's handlers see them.
  data->teamNum = 1;
  data->teamPos = 1;
  Event_HeroJoinTeam.Invoke(data);
}
