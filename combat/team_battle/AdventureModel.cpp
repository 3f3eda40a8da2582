/*
 * Holds the hero slots and the state of the team battle and tells listeners when either changes.
 * HeroModel's join event feeds the slots from construction to destruction.
 */
#include "combat/team_battle/AdventureModel.h"

#include "combat/stages/MapVo.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/HeroVo.h"

AdventureModel::AdventureModel() { HeroModel::Ist().Event_HeroJoinTeam.Add(this, &AdventureModel::HeroJoinTeam); }

AdventureModel::~AdventureModel() {
  // Asks first, because HeroModel may already be gone when this singleton is destroyed.
  if (HeroModel::Exists()) HeroModel::Ist().Event_HeroJoinTeam.Remove(this, &AdventureModel::HeroJoinTeam);
}

void AdventureModel::HeroJoinTeam(std::shared_ptr<HeroVo> hero) {
  if (!hero) return;
  bool changed = false;
  // Emptying comes before placing, so a hero moved from position 1 to 3 does not fill two slots.
  for (auto& slot : heroList) {
    if (slot && slot->id() == hero->id()) {
      slot = nullptr;
      changed = true;
    }
  }
  if (hero->teamNum == teamNum && hero->teamPos >= 1 && hero->teamPos <= 3) {
    heroList[static_cast<size_t>(hero->teamPos - 1)] = hero;
    changed = true;
  }
  if (changed) Event_DataChange.Invoke();
}

void AdventureModel::IntoDungeonBattle(std::shared_ptr<MapVo> map) {
  StateChange(AdventureState::stop);
  // Set between the two state changes, so battle handlers find the new map.
  scene = std::move(map);
  StateChange(AdventureState::battle);
}

void AdventureModel::StateChange(AdventureState newState) {
  state = newState;
  Event_StateChange.Invoke(newState);
}

int32_t AdventureModel::HeroNum() const {
  int32_t n = 0;
  for (const auto& slot : heroList)
    if (slot) ++n;
  return n;
}
