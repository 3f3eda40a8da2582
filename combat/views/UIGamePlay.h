#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "combat/fight/BattleUnit.h"
#include "combat/fight/DemageVo.h"
#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

class UICharacter;

// The battle screen: the stage title and background, the hero's and the monster's views, the
// fight's message line, the speed switch and the stage-challenge button. It is the fight's
// clock: while it is shown and the fight is in play it counts down one attack timer per side
// and asks the fight for the next attack, at most one a frame, the hero first.
class UIGamePlay : public engine::Behaviour, public engine::Bindable {
 public:
  using Unit = std::shared_ptr<BattleUnit>;

  // The one battle screen of the scene; null before it is placed.
  static UIGamePlay* Ist() { return ist_; }

  engine::Text* passTxt = nullptr;
  engine::Text* txt = nullptr;
  engine::Node* autoPass = nullptr;
  engine::Image* map = nullptr;
  UICharacter* hero = nullptr;
  UICharacter* mon = nullptr;
  engine::Toggle* multipleToggle = nullptr;
  float hero_time = 0.5f;
  float mon_time = 1.0f;

  ~UIGamePlay() override;
  void Bind(engine::Binder& b) override;
  // Shown: the handlers, the map-change display (which brings a monster), the hero's view.
  void OnEnable() override;
  void OnDisable() override;
  // The attack clock.
  void Update() override;

  void OnChangePlaySpeed();
  void ClickToElite();

  void ChangeMap();
  void HeroReborn();
  void ChangeMsg(std::string msg);
  void MonsterReborn();
  void KillMonster(Unit unit);
  void CureHero(Unit unit);
  void Change_mhp(Unit unit, int64_t mhp);
  void Change_hp(Unit unit, int64_t amount);

  void HeroAttack();
  void MonAttack();

  // The background atlas of a map picture.
  static int32_t AtlasOf(int32_t resId);

 private:
  void RefreshHero();
  static inline UIGamePlay* ist_ = nullptr;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { ist_ = nullptr; });  // between tests
};
