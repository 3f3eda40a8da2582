/*
 * Drives the fight from frame time and mirrors the fight model into the two fighter views. Update
 * counts down the attack timers and calls HeroAttack or MonAttack; these let GamePlayModel settle
 * the blow first and then draw its outcome from the returned record and the units' new values.
 * Changes that do not come from an attack arrive as model events, subscribed while the screen is
 * enabled. The model owns the units and the speed, so the handlers read them afresh instead of
 * keeping copies.
 */
#include "combat/views/UIGamePlay.h"

#include "combat/challenges/DunMysteryModel.h"
#include "combat/challenges/DungeonModel.h"
#include "combat/challenges/LimitModel.h"
#include "combat/fight/GamePlayModel.h"
#include "combat/stages/MapModel.h"
#include "combat/views/UICharacter.h"
#include "engine/Figures.h"
#include "engine/Time.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/SoundBase.h"
#include "growth/hero/HeroModel.h"

REGISTER_COMPONENT(UIGamePlay);

UIGamePlay::~UIGamePlay() {
  // A newer screen may already have bound itself, and its pointer must survive the end of the old
  // one.
  if (ist_ == this) ist_ = nullptr;
}

void UIGamePlay::Bind(engine::Binder& b) {
  b.Bind("passTxt", passTxt);
  b.Bind("txt", txt);
  b.Bind("autoPass", autoPass);
  b.Bind("map", map);
  b.Bind("hero", hero);
  b.Bind("mon", mon);
  b.Bind("multipleToggle", multipleToggle);
  if (multipleToggle) multipleToggle->onValueChanged.AddListener([this](bool) { OnChangePlaySpeed(); });
  if (autoPass)
    if (auto* btn = autoPass->GetComponent<engine::Button>()) btn->onClick.AddListener([this] { ClickToElite(); });
  ist_ = this;
}

// The handlers are added before ChangeMap because that calls NextMon, and events raised during the
// call should reach this screen. The hero's view is filled directly, since the hero may have
// existed before anyone was listening.
void UIGamePlay::OnEnable() {
  MapModel::event_change.Add(this, &UIGamePlay::ChangeMap);
  GamePlayModel::event_hero_reborn.Add(this, &UIGamePlay::HeroReborn);
  GamePlayModel::event_updateMsg.Add(this, &UIGamePlay::ChangeMsg);
  GamePlayModel::event_monster_reborn.Add(this, &UIGamePlay::MonsterReborn);
  GamePlayModel::event_kill_mon.Add(this, &UIGamePlay::KillMonster);
  GamePlayModel::event_kill_mon.Add(this, &UIGamePlay::CureHero);
  GamePlayModel::event_mhp.Add(this, &UIGamePlay::Change_mhp);
  GamePlayModel::event_hp_res.Add(this, &UIGamePlay::Change_hp);
  ChangeMap();
  RefreshHero();
}

// Mirrors OnEnable add for add. A handler without its removal here would keep running while the
// screen is hidden, so change both lists together.
void UIGamePlay::OnDisable() {
  MapModel::event_change.Remove(this, &UIGamePlay::ChangeMap);
  GamePlayModel::event_hero_reborn.Remove(this, &UIGamePlay::HeroReborn);
  GamePlayModel::event_updateMsg.Remove(this, &UIGamePlay::ChangeMsg);
  GamePlayModel::event_monster_reborn.Remove(this, &UIGamePlay::MonsterReborn);
  GamePlayModel::event_kill_mon.Remove(this, &UIGamePlay::KillMonster);
  GamePlayModel::event_kill_mon.Remove(this, &UIGamePlay::CureHero);
  GamePlayModel::event_mhp.Remove(this, &UIGamePlay::Change_mhp);
  GamePlayModel::event_hp_res.Remove(this, &UIGamePlay::Change_hp);
}

void UIGamePlay::Update() {
  GamePlayModel& gp = GamePlayModel::Ist();
  if (gp.state != PLAY_STATE::play) return;
  const float dt = engine::Time::deltaTime();
  hero_time -= dt;
  mon_time -= dt;
  // Seconds between two attacks of one side: 1 at normal speed, 0.5 when multiple is 2. Values
  // below 1 count as 1, which also avoids dividing by zero.
  const float period = 1.0f / static_cast<float>(gp.multiple > 1 ? gp.multiple : 1);
  if (hero_time <= 0) {
    // The timer restarts from the full period and drops any overshoot, so a long frame yields one
    // attack and no burst. A speed change takes effect at this reload; the running countdown is
    // not rescaled.
    hero_time = period;
    HeroAttack();
    // When both timers are due, the monster's stays at or below zero and fires on the next frame.
    // By then the play state has been checked again, so a fight ended by the hero's blow gets no
    // answer.
    return;
  }
  if (mon_time <= 0) {
    mon_time = period;
    MonAttack();
  }
}

// The model is asked before the views are checked, so the fight goes on even if a view is missing.
// Hit points are read after that call and therefore include this blow.
void UIGamePlay::HeroAttack() {
  GamePlayModel& gp = GamePlayModel::Ist();
  const DemageVo dVo = gp.HeroAttack();
  if (!hero || !mon) return;
  if (dVo.atype == ActionType::Stand) {
    hero->Stand();
    hero->Buff(dVo.talentid, gp.hero->bufflist.BuffIcons());
    return;
  }
  mon->Hit(dVo);
  mon->HpChange(gp.mon->hp);
  hero->Attack(dVo.skillid);
  if (dVo.talentid > 0) {
    // The target is relative to the attacker: 1 puts the marker on the defender, 2 on the
    // attacker. Another value changes no markers.
    if (dVo.talenttarget == 1) mon->Buff(dVo.talentid, gp.mon->bufflist.BuffIcons());
    else if (dVo.talenttarget == 2) hero->Buff(dVo.talentid, gp.hero->bufflist.BuffIcons());
  } else {
    hero->Buff(dVo.talentid, gp.hero->bufflist.BuffIcons());
  }
}

// HeroAttack with the sides swapped; a change to the drawing order or the talent handling in one
// belongs in the other too.
void UIGamePlay::MonAttack() {
  GamePlayModel& gp = GamePlayModel::Ist();
  const DemageVo dVo = gp.MonAttack();
  if (!hero || !mon) return;
  if (dVo.atype == ActionType::Stand) {
    mon->Stand();
    mon->Buff(dVo.talentid, gp.mon->bufflist.BuffIcons());
    return;
  }
  hero->Hit(dVo);
  hero->HpChange(gp.hero->hp);
  mon->Attack(dVo.skillid);
  // Each view shows its own fighter's buffs: a buff on the defender is the hero's.
  if (dVo.talentid > 0) {
    if (dVo.talenttarget == 1) hero->Buff(dVo.talentid, gp.hero->bufflist.BuffIcons());
    else if (dVo.talenttarget == 2) mon->Buff(dVo.talentid, gp.mon->bufflist.BuffIcons());
  } else {
    mon->Buff(dVo.talentid, gp.mon->bufflist.BuffIcons());
  }
}

void UIGamePlay::OnChangePlaySpeed() {
  GamePlayModel::Ist().multiple = multipleToggle && multipleToggle->isOn() ? 2 : 1;
}

// The atlas does not follow from the hundreds digit alone: 505 and 511 give 5, but 506 falls
// through to 1. ChangeMap then looks the picture up by its full id, so 503 is sprite "503" in
// atlas 5.
int32_t UIGamePlay::AtlasOf(int32_t resId) {
  if (resId == 201 || resId == 401) return 4;
  if ((resId >= 501 && resId <= 505) || resId == 511) return 5;
  if (resId >= 901 && resId <= 909) return 9;
  return 1;
}

void UIGamePlay::ChangeMap() {
  MapModel& maps = MapModel::Ist();
  // This copy of the shared pointer keeps the map, and with it the row used below, alive even if
  // the current map is replaced during NextMon.
  const std::shared_ptr<MapVo> cur = maps.currentVo;
  if (!cur) return;
  GamePlayModel& gp = GamePlayModel::Ist();
  // Comes before the title is built, because type 6 puts the current monster's name into it.
  gp.NextMon();
  const Base_map& row = *cur->basic;
  const int32_t type = maps.CurrentType();
  std::string title;
  bool keep = false;
  switch (type) {
    case 4: title = row.name + " 第" + std::to_string(LimitModel::Ist().limitLevel) + "关"; break;
    case 5: title = row.name + "(Lv." + std::to_string(DungeonModel::Ist().CurrentLevel()) + ")"; break;
    case 6: title = (gp.hero ? gp.hero->name : "") + " vs " + (gp.mon ? gp.mon->name : ""); break;
    case 7:
      // The stored level counts from zero, so 0 is displayed as 1. Widening before the addition
      // keeps the largest 32-bit level from overflowing.
      title = row.name + " 第" + std::to_string(static_cast<int64_t>(DunMysteryModel::Ist().dunLevel) + 1) + "关";
      break;
    // This type leaves the title already on screen.
    case 8: keep = true; break;
    case 9: title = row.name + "(VIP." + std::to_string(row.level) + ")"; break;
    default: title = row.name + "(Lv." + std::to_string(row.level) + ")"; break;
  }
  if (!keep && passTxt) passTxt->text = title;
  if (map) {
    auto atlas = engine::SpriteAtlas::Load("Map/Altas_" + std::to_string(AtlasOf(row.res_id)));
    // If the atlas cannot be loaded, the previous background stays.
    if (atlas) map->sprite = atlas->GetSprite(std::to_string(row.res_id));
  }
  if (autoPass) autoPass->SetActive(type == 1);
}

void UIGamePlay::RefreshHero() {
  const Unit h = GamePlayModel::Ist().hero;
  if (!hero || !h) return;
  // Sets the maximum along with the hit points, as later HpChange calls draw against it.
  hero->SetHpProess(h->hp, h->mhp);
  hero->SetData(h);
}

void UIGamePlay::HeroReborn() {
  RefreshHero();
  if (autoPass) autoPass->SetActive(true);
}

void UIGamePlay::ChangeMsg(std::string msg) {
  if (txt) txt->text = msg;
}

void UIGamePlay::MonsterReborn() {
  const Unit m = GamePlayModel::Ist().mon;
  if (mon && m) {
    mon->SetHpProess(m->hp, m->mhp);
    mon->SetData(m);
  }
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->reBorn);
}

void UIGamePlay::KillMonster(Unit unit) {
  if (mon) mon->Dead();
}

// No view is touched here; Change_hp redraws the bar when the model reports the hero's new hit
// points.
void UIGamePlay::CureHero(Unit unit) { GamePlayModel::Ist().CureHero(); }

void UIGamePlay::Change_mhp(Unit unit, int64_t newMax) {
  const Unit h = GamePlayModel::Ist().hero;
  // Units are compared by identity, so events about the monster are ignored.
  if (!hero || !h || unit != h) return;
  hero->SetHpProess(h->hp, newMax);
}

void UIGamePlay::Change_hp(Unit unit, int64_t amount) {
  const Unit h = GamePlayModel::Ist().hero;
  if (!hero || !h || unit != h) return;
  // Draws the unit's absolute value and does not add the amount, so a repeated event cannot make
  // the bar drift.
  hero->HpChange(h->hp);
}

void UIGamePlay::ClickToElite() {
  MapModel& maps = MapModel::Ist();
  GamePlayModel& gp = GamePlayModel::Ist();
  const int32_t next = MapModel::GetBasic(MapModel::auto_id)->next;
  // Has to precede the level check, which looks up the row of the next map. The last map itself is
  // still allowed.
  if (next > MapModel::MAX_MAP_ID) {
    MessageModel::Show("已超出当前最大关卡数，请等待后续开放新关卡！");
    return;
  }
  if (HeroModel::HeroLevel() < MapModel::GetBasic(next)->level) {
    MessageModel::Show("已达到当前等级关卡，如需挑战下一关请升级！");
    return;
  }
  if (maps.CurrentType() == 1 && gp.on_challenge) {
    MessageModel::Show("正在闯关，请勿重复挑战！");
    return;
  }
  if (autoPass) autoPass->SetActive(false);
  maps.ChangeMap(MapModel::auto_id);
  gp.on_challenge = true;
  // Comes last because a map change handled by this screen asks for an ordinary monster through
  // NextMon; the boss has to be requested after that.
  gp.NextBoss();
}
