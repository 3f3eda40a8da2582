#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "combat/fight/BattleUnit.h"
#include "combat/fight/DemageVo.h"
#include "combat/fight/MonVo.h"
#include "engine/ResetHooks.h"
#include "framework/economy/GoodsVo.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/core/TimerModel.h"

class HeroVo;
class OtherPlayerVo;

// The state of the one-on-one fight: attacks run (play) or wait (stop: between monsters, after a
// death, before the first fight).
enum class PLAY_STATE : int32_t { play = 0, stop = 1 };

// The continuous fight of the hero against one monster at a time on the current map. It has no
// attack clock of its own: the battle screen calls HeroAttack and MonAttack.
class GamePlayModel : public Singleton<GamePlayModel> {
 public:
  using Unit = std::shared_ptr<BattleUnit>;

  static inline JXEventType<> event_monster_reborn;  // a new monster fighter is in place
  static inline JXEventType<std::string> event_updateMsg;  // a line for the fight's message line
  static inline JXEventType<Unit, int64_t> event_mhp;  // the hero's maximum changed (new value)
  static inline JXEventType<Unit> event_kill_mon;  // a monster was killed
  static inline JXEventType<Unit, int64_t> event_hp_res;  // hit points restored (amount)
  static inline JXEventType<bool> event_battle_over;  // a battle ended; true when the hero won
  static inline JXEventType<> event_hero_reborn;  // the revived hero is refilled
  static inline int32_t hero_atk_num = 0;  // hero attacks since the last upload
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_monster_reborn.Clear();
    event_updateMsg.Clear();
    event_mhp.Clear();
    event_kill_mon.Clear();
    event_hp_res.Clear();
    event_battle_over.Clear();
    hero_atk_num = 0;
  });

  Unit hero;
  Unit mon;  // an empty fighter (0 hit points) until the first monster
  PLAY_STATE state = PLAY_STATE::stop;
  std::shared_ptr<Timer> monTimer;  // the pending start of the next fight or the next monster
  int32_t multiple = 1;  // speed factor, 1 or 2, written by the battle screen
  bool on_challenge = false;  // a stage challenge is running

  // Rebuilds the hero fighter from the hero; runs on every hero update.
  void HeroChange();
  // A new monster of the current map; it fights 1000 ms later.
  void NextMon();
  // The current map's boss; it fights 500 ms later.
  void NextBoss();
  void StartAttack();
  DemageVo HeroAttack();
  DemageVo MonAttack();
  // Refills the hero; the battle screen calls it at every kill.
  void CureHero();
  // The hero fighter: keeps the old fighter's hit points (its maximum after a level-up) and
  // regeneration count, and replaces it.
  Unit CreateUnit(const HeroVo& vo);
  // A new monster fighter at full hit points.
  static Unit CreateUnit(const MonVo& vo);
  // Another player's hero as a fighter (side 3) at full hit points: its stats, nickname, level
  // and skills.
  static Unit CreateUnit(const OtherPlayerVo& vo);
  // One attack of a on d, with its four draws in order: hit, skill, talent, critical.
  DemageVo Attack(Unit a, Unit d);
  // The death of a fighter: the revive window for the hero, loot and experience for a monster.
  void Die(Unit unit);
  // The end of a battle by the current map's type.
  void BattleEnd(bool win);
  // Regeneration, every second: the hero, then the monster.
  void OnTimer();

  // The loot roll of a killed monster: an ordinary one (type 1) drops only below level 20; a
  // boss (3) or VIP boss (9) kill is also counted by its model.
  static MixList KillLoot(const BattleUnit& unit);
  // A kill's loot into the loot bag; returns the loot text, which names only what the bag took
  // ("，" and each item's name in its colour). With the equipment bag full it shows the toast
  // "背包已满，请设置自动分解装备或使用物品！" instead and names nothing.
  std::string AddLoot(const MixList& loot);
  // The hit chance of a against d: (hit + 10000) / (dge + hit + 10000); 0 for a blind attacker.
  static float HitChance(const BattleUnit& a, const BattleUnit& d);
  // The kill experience of a monster fighter: the experience rates times its experience; 0 for
  // an ordinary monster.
  static int32_t KillExp(const BattleUnit& unit);

 private:
  friend class Singleton<GamePlayModel>;
  GamePlayModel();
  void TurnEnd(const Unit& u);
  void MonsterDie(const Unit& unit);
  // A new pending step of ms that runs fn; the step it replaces is not cancelled.
  void SetStep(int32_t ms, void (GamePlayModel::*fn)());
  // The revive handler: a full hero (then event_hero_reborn), play, and a new monster.
  void OnRelive();
  void NextOpponent(std::shared_ptr<MonVo> vo, int32_t startMs);
  bool reliveHooked_ = false;
};
