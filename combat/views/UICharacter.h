#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/fight/BattleUnit.h"
#include "combat/fight/DemageVo.h"
#include "combat/views/BuffIconVo.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"

class DamageNumberShow;
class SkillName;
class Progress;

// The action of a figure.
enum class MTYPE : int32_t { move_left = 0, move_right = 1, atk = 2, skill = 3, hit = 4, die = 5, stand = 6 };
// Where an effect sits on a figure.
enum class SKILL_EFFECT_TYPE : int32_t { bottom = 0, top = 1, center = 2, all = 3 };

// One buff marker of a view: the number it was added with and the object shown for it (none
// when its effect template is missing; null once something else removed the object).
struct ObjectVo {
  int32_t id = 0;
  engine::NodeRef obj;
};

// The on-screen view of one fighter: its bar and hit-point text, name line, buff markers, skill
// banner, hit effects and damage numbers. It animates nothing itself: a figure component next to
// it follows its action and figure events.
class UICharacter : public engine::Behaviour, public engine::Bindable {
 public:
  JXEventType<MTYPE> event_act_change;
  JXEventType<std::string, std::string> event_figure_change;  // skeleton asset, skin
  engine::Node* born = nullptr;  // birth effect, may be absent
  DamageNumberShow* damageNumberShow = nullptr;
  SkillName* skillName = nullptr;  // may be absent
  engine::Node* skillContainer = nullptr;
  Progress* hpProgress = nullptr;
  engine::Text* nameTxt = nullptr;
  bool isMon = false;  // faces left: hit effects are mirrored
  engine::Node* buffBox = nullptr;
  int64_t hp = 0;
  int64_t mhp = 0;
  float initX = 0;
  float initY = 0;
  engine::Node* hpObj = nullptr;  // the child "Hp"
  float roleHihgt = 0;  // the local y of "Hp"
  std::vector<ObjectVo> buffIdList;
  int64_t _hp = 1;

  void Bind(engine::Binder& b) override;

  void SetHpProess(int64_t _hp, int64_t _mhp);
  void HpChange(int64_t _hp);
  void SetPos(float px, float py);
  void SetName(const std::string& txt);
  void SetData(const std::shared_ptr<BattleUnit>& vo);
  void Attack(int32_t skillId);
  void Buff(int32_t talentId, const std::vector<BuffIconVo>& buffs);
  void SetBuffs(int32_t addBuffId, const std::vector<BuffIconVo>& data);
  void Hit(const DemageVo& dVo);
  void Stand();
  void Dead();
  void Revive();

  // The bar's fill for hit points of a maximum: 0 without a maximum, at most 1.
  static float Fill(int64_t value, int64_t max);
  // The monster's name line by its type.
  static std::string MonsterName(const BattleUnit& vo);

 private:
  void ShowHpText();
};
