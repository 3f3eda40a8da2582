#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "growth/hero/HeroVo.h"

// The hero's model: owns the one hero, recomputes it whenever a stat source changes and tells
// the game about recomputations, level-ups and experience gains.
class HeroModel : public Singleton<HeroModel> {
 public:
  static inline JXEventType<> event_update;  // after every recomputation and a name change
  static inline JXEventType<> event_LevelUp;  // raised by LevelUp
  static inline JXEventType<> event_AddExp;  // after a gain that did not level the hero up
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_update.Clear();
    event_LevelUp.Clear();
    event_AddExp.Clear();
  });

  JXEventType<std::shared_ptr<HeroVo>> Event_HeroJoinTeam;
  JXEventType<> Event_DataChange;  // nothing raises it

  std::shared_ptr<HeroVo> data;  // the one hero; a level-1 hero from creation on

  // The hero's current level (0 without a hero).
  static int32_t HeroLevel();

  // Recomputes the hero and raises event_update; a power that rose is also reported to the
  // welcome activity and shown by the power-change popup.
  void UpdateHero();
  // At game start: the equipment, mystery and rebirth sources, each followed by a recompute.
  void Init();
  void EquipChange();
  void mysteryChange();
  void ReinChange();
  // The record passed is not used: the hero reads its own records.
  void LifeStoneChange(std::shared_ptr<LifeStoneVo> vo);
  void DefStoneChange(std::shared_ptr<DefStoneVo> vo);
  void AtkStoneChange(std::shared_ptr<AtkStoneVo> vo);
  void GbadgeChange(std::shared_ptr<GbadgeVo> vo);

  // The level-up notice: the toast "升级了", event_LevelUp and the task report of the level.
  void LevelUp();
  static void Event_AddExp() { Dispatch(event_AddExp); }
  // The game server confirmed a new name.
  void ChangeName(const std::string& name);
  // A tower challenge starts: the hero joins team 1 at position 1.
  void JoinAdventure();
  // Raises the event when it is not empty.
  static void Dispatch(const JXEventType<>& handler) { handler.Invoke(); }

 private:
  friend class Singleton<HeroModel>;
  HeroModel();
};
