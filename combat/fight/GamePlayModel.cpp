/*
 * Runs the hero's fight against one opponent after another. CreateUnit turns hero, monster or
 * player data into a fighter, Attack changes the two fighters, and a death goes through Die (loot,
 * experience or the revive window) and then BattleEnd (map change or next step). The pauses in
 * between are one-shot timers kept in monTimer, whose callbacks are StartAttack and NextMon.
 * SetStep does not cancel the step it replaces, so NextOpponent and BattleEnd clear it first. Hero
 * updates replace the hero fighter during a fight, so code must read hero afresh instead of
 * keeping an old pointer.
 */
#include "combat/fight/GamePlayModel.h"

#include <algorithm>

#include "combat/challenges/BossModel.h"
#include "combat/challenges/DunMysteryModel.h"
#include "combat/challenges/DungeonModel.h"
#include "combat/challenges/LimitModel.h"
#include "combat/challenges/TowerModel.h"
#include "combat/drops/DropModel.h"
#include "combat/fight/FightFormula.h"
#include "combat/fight/FightMath.h"
#include "combat/fight/Relive.h"
#include "combat/stages/MapModel.h"
#include "engine/Random.h"
#include "framework/economy/Reward.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/StringUtil.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/OtherPlayerVo.h"
#include "growth/hero/PowerUtil.h"
#include "growth/hero/StatusModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {

// The hit roll and the critical roll are both drawn from [0, M).
constexpr int32_t M = BasePro::M;

// A loot of several entries opens the reward popup "获得装备" (button "确定", confirming by
// itself).
void ShowLootPopup(const MixList& loot) { Reward::Show("获得装备", loot, "确定", true); }

}  // namespace

// Empty fighters come first, so hero and mon are not null before any data exists. The closing
// HeroChange builds the real hero if its data is already there; otherwise the first hero update
// does it.
GamePlayModel::GamePlayModel() : hero(std::make_shared<BattleUnit>()), mon(std::make_shared<BattleUnit>()) {
  HeroModel::event_update.Add(this, &GamePlayModel::HeroChange);
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &GamePlayModel::OnTimer);
  HeroChange();
}

void GamePlayModel::HeroChange() {
  const std::shared_ptr<HeroVo> data = HeroModel::Ist().data;
  if (data) CreateUnit(*data);
}

// Unlike the other overloads this one also installs its result as hero. Example: a fighter at 300
// of 1000 stays at 300 after an update on the same level, but gets 1000 when the level rose, even
// if the new maximum is 1200. With 0 kept points it starts at the new maximum.
GamePlayModel::Unit GamePlayModel::CreateUnit(const HeroVo& vo) {
  const Unit old = hero;
  int64_t keep = old ? old->hp : 0;
  const int32_t cd = old ? old->res_cd : 0;
  // A level-up refills to the previous maximum.
  if (old && vo.level > old->level) keep = old->mhp;

  auto u = std::make_shared<BattleUnit>();
  static_cast<BasePro&>(*u) = static_cast<const BasePro&>(vo);
  u->basicAtt = static_cast<const BasePro&>(vo);
  u->kind = 1;
  u->level = vo.level;
  // Carried over so that a hero update does not restart the wait for the next regeneration.
  u->res_cd = cd;
  u->skills = vo.skills;  // the hero's own skill records
  const TalentModel& talents = TalentModel::Ist();
  u->talents = talents.common;
  u->talents.insert(u->talents.end(), talents.effect.begin(), talents.effect.end());
  u->name = ConfigManager::nickname.empty() ? vo.name : ConfigManager::nickname;
  // Not cut down to a lower maximum: the next regeneration step does that.
  u->hp = keep > 0 ? keep : u->mhp;
  // Raised before hero is replaced: listeners get the old fighter with the new maximum and still
  // find the old one in hero. The empty first fighter has no maximum and raises nothing.
  if (old && old->mhp > 0 && old->mhp != u->mhp) event_mhp.Invoke(old, u->mhp);
  u->power = PowerUtil::Power(*u);
  hero = u;
  return u;
}

// Works without a table row too; the fighter then has its stats but keeps the default type, level
// and experience. The type later decides loot, experience and which boss counter a kill reaches.
GamePlayModel::Unit GamePlayModel::CreateUnit(const MonVo& vo) {
  auto u = std::make_shared<BattleUnit>();
  static_cast<BasePro&>(*u) = static_cast<const BasePro&>(vo);
  u->basicAtt = static_cast<const BasePro&>(vo);
  u->kind = 2;
  u->id = vo.id;
  if (vo.basic) {
    const Base_mon& row = *vo.basic;
    u->type = row.type;
    u->name = row.name;
    u->assetsdata = row.assetsdata;
    u->skin = row.skin;
    u->level = row.level;
    u->exp = row.exp;
    u->skills = SkillModel::ArrToSkill(row.skill_id_lv);
  }
  u->power = PowerUtil::Power(*u);
  u->hp = u->mhp;
  return u;
}

GamePlayModel::Unit GamePlayModel::CreateUnit(const OtherPlayerVo& vo) {
  auto u = std::make_shared<BattleUnit>();
  u->kind = 3;
  u->name = vo.nickname;
  if (vo.hero) {
    static_cast<BasePro&>(*u) = static_cast<const BasePro&>(*vo.hero);
    u->basicAtt = static_cast<const BasePro&>(*vo.hero);
    u->level = vo.hero->level;
    u->skills = vo.hero->skills;
  }
  // Set after the stats are copied, since the maximum comes from them; without a hero the default
  // block's maximum is used.
  u->hp = u->mhp;
  u->power = PowerUtil::Power(*u);
  return u;
}

// Overwrites monTimer without clearing it. A caller that may have a step pending must clear it
// first, or both steps run.
void GamePlayModel::SetStep(int32_t ms, void (GamePlayModel::*fn)()) {
  monTimer = TimerModel::Ist().Delay(ms);
  monTimer->Event_Time.Add(this, fn);
}

// The new opponent is in place before the event, so listeners can read mon. The fight stays
// stopped until the delayed StartAttack; with no monster an empty fighter is placed, no step is
// set and the state remains stop.
void GamePlayModel::NextOpponent(std::shared_ptr<MonVo> vo, int32_t startMs) {
  state = PLAY_STATE::stop;
  mon = vo ? CreateUnit(*vo) : std::make_shared<BattleUnit>();
  event_monster_reborn.Invoke();
  TimerModel::Ist().ClearDelay(monTimer);
  monTimer = nullptr;
  // Without an opponent there is nothing to fight.
  if (vo) SetStep(startMs, &GamePlayModel::StartAttack);
}

void GamePlayModel::NextMon() { NextOpponent(MapModel::Ist().NewMon(), 1000); }

void GamePlayModel::NextBoss() { NextOpponent(MapModel::Ist().NewBoss(), 500); }

void GamePlayModel::StartAttack() {
  TimerModel::Ist().ClearDelay(monTimer);
  state = PLAY_STATE::play;
}

// Runs after each attack of the fighter, including a miss or a turn it could not act in, so the
// turns of its buffs pass even while it is disabled. Calculate comes second to bring the stats in
// line with the buffs left.
void GamePlayModel::TurnEnd(const Unit& u) {
  if (!u) return;
  u->bufflist.BuffTurn();
  u->Calculate();
}

DemageVo GamePlayModel::HeroAttack() {
  // Added as unsigned, because overflowing a signed count would be undefined. Misses count as
  // attacks too.
  hero_atk_num = static_cast<int32_t>(static_cast<uint32_t>(hero_atk_num) + 1u);
  DemageVo vo = Attack(hero, mon);
  TurnEnd(hero);
  return vo;
}

// In the arena a fatal hit makes Die place the next opponent, so mon after Attack can be a
// different fighter from the one that struck.
DemageVo GamePlayModel::MonAttack() {
  DemageVo vo = Attack(mon, hero);
  TurnEnd(mon);
  return vo;
}

void GamePlayModel::CureHero() {
  const Unit h = hero;
  // Taken before the refill, otherwise the event would always report 0: 300 of 1000 reports 700.
  const int64_t added = fightmath::Sub(h->mhp, h->hp);
  h->hp = h->mhp;
  event_hp_res.Invoke(h, added);
}

float GamePlayModel::HitChance(const BattleUnit& a, const BattleUnit& d) { return fightformula::HitChance(a, d); }

// The fighters are taken by value on purpose: Die can replace mon during the call, and the copies
// keep both alive until the end. The order of the draws must stay, or a given random sequence
// gives another fight. A disabled attacker draws nothing, and a miss ends after the hit roll.
DemageVo GamePlayModel::Attack(Unit a, Unit d) {
  DemageVo vo;
  if (!a || !d) return vo;
  // 1. Unable to act.
  if (a->frozen > 0 || a->palsy > 0 || a->sleep > 0) {
    vo.type = HurtType::Miss;
    // Stand tells a fighter that could not act from one that attacked and missed, which gets Move;
    // both are reported as Miss.
    vo.atype = ActionType::Stand;
    return vo;
  }
  // 2. Hit.
  const int32_t r1 = engine::Random::Range(0, M);
  // Example: hit 0 against dge 2500 gives a chance of 10000 / 12500 = 0.8.
  if (!fightformula::Hits(HitChance(*a, *d), r1)) {
    vo.type = HurtType::Miss;
    vo.atype = ActionType::Move;
    return vo;
  }
  // 3, 4. Skill and talent.
  std::shared_ptr<SkillVo> skill = a->silent > 0 ? std::make_shared<SkillVo>(0, 0) : a->UseSkill();
  // Silence only swaps the skill for one with id 0; the talent is still drawn.
  std::shared_ptr<TalentVo> talent = a->UseTalent();
  // 5. The talent's buff.
  if (talent->id > 0) {
    event_updateMsg.Invoke("触发了天赋：" + (talent->basic ? talent->basic->name : std::string()));
    // Type 1 puts the buff on the defender, any other type on the attacker; talenttarget reports
    // the side as 1 or 2.
    if (talent->basic && talent->basic->type == 1) {
      d->bufflist.AddBuff(talent);
      vo.talenttarget = 1;
    } else {
      a->bufflist.AddBuff(talent);
      vo.talenttarget = 2;
    }
  }
  vo.skillid = skill->id;
  vo.talentid = talent->id;
  // 6 to 12. The damage, with its critical roll.
  const int32_t r2 = engine::Random::Range(0, M);
  const fightformula::Hit hit = fightformula::Damage(*a, *d, skill.get(), r2);
  vo.type = hit.crit ? HurtType::Crit : HurtType::Hurt;
  // 13. A buff the talent put on d counts from now on.
  d->Calculate();
  // 14. At least one hit point.
  const int64_t damage = hit.damage;
  vo.demage = damage;
  vo.atype = ActionType::Move;
  // 15. The hit, and a death.
  if (damage < d->hp) {
    d->hp -= damage;
    return vo;
  }
  // Damage equal to the remaining points kills: 50 against 50 ends here, 49 leaves 1. The points
  // are set to 0, so they do not go negative.
  d->hp = 0;
  Die(d);
  // Must follow Die: BattleEnd drops the pending step, including one Die has just set in the
  // arena, and chooses the final one. d is still the fallen fighter here, even if mon was
  // replaced.
  BattleEnd(d->kind != 1);
  return vo;
}

void GamePlayModel::Die(Unit unit) {
  state = PLAY_STATE::stop;
  if (!unit) return;
  if (unit->kind != 1) {
    MonsterDie(unit);
    return;
  }
  // An arena fall skips the revive window: the hero is refilled at once and the next opponent is
  // placed.
  if (MapModel::Ist().CurrentType() == static_cast<int32_t>(MAP_TYPE::arena)) {
    unit->hp = unit->mhp;
    NextMon();
    return;
  }
  on_challenge = false;
  // Hooked once only; adding the handler at every death would run OnRelive several times for one
  // revive.
  if (!reliveHooked_) {
    Relive::event_relive.Add(this, &GamePlayModel::OnRelive);
    reliveHooked_ = true;
  }
  Relive::Show("你被" + (mon ? mon->name : std::string()) + "击杀！", "复活");
  GameModel::Ist().dieNum = static_cast<int32_t>(static_cast<uint32_t>(GameModel::Ist().dieNum) + 1u);
}

int32_t GamePlayModel::KillExp(const BattleUnit& unit) {
  if (unit.type == 1) return 0;
  float rate = StatusModel::exp_rate + VipModel::vip_exp_rate;
  // Each tower level adds 0.005 to the rate: base rates adding up to 1.0 and tower level 40 make
  // 1.2, so 500 experience becomes 600.
  rate = rate + static_cast<float>(TowerModel::Ist().towerLevel) * 0.005f;
  // Beyond 32 bits the experience stops at the range's end.
  return RoundToInt32(rate * static_cast<float>(unit.exp));
}

std::string GamePlayModel::AddLoot(const MixList& loot) {
  if (loot.empty()) return {};
  // The loot is handed over before the fullness test, so that test decides only about the message
  // and popup.
  const bool taken = DropModel::Ist().AddDrop(loot);
  if (EquipModel::Ist().IsFull()) {
    MessageModel::Show("背包已满，请设置自动分解装备或使用物品！");
    return {};
  }
  // Loot the bag refused is not named as gained.
  if (!taken) return {};
  // A single entry is named in the message line only.
  if (loot.size() >= 2) ShowLootPopup(loot);
  // "，" and the coloured name of each item and goods stack, without counts.
  return StringUtil::MixEntries(loot, StringUtil::kNoCount);
}

MixList GamePlayModel::KillLoot(const BattleUnit& unit) {
  MixList loot;
  if (unit.type == 1) {
    // A level 19 monster still rolls; from level 20 on the loot stays empty without a roll.
    if (unit.level < 20) loot = DropModel::Ist().Drop(unit.type, unit.id, unit.level);
  } else {
    loot = DropModel::Ist().Drop(unit.type, unit.id, unit.level);
    if (unit.type == 3) BossModel::Ist().KillBoss();
    if (unit.type == 9) VipModel::Ist().KillBoss();
  }
  return loot;
}

void GamePlayModel::MonsterDie(const Unit& unit) {
  // 1, 2. Loot, into the loot bag.
  const std::string lootText = AddLoot(KillLoot(*unit));
  // 3, 4. Experience and the message.
  const int32_t exp = KillExp(*unit);
  std::string msg;
  // The loot text starts with its own "，", so it can follow the experience directly.
  if (exp > 0) msg = "获得：" + std::to_string(exp) + "经验" + lootText + "。";
  else if (!lootText.empty()) msg = "获得：" + lootText + "。";
  event_updateMsg.Invoke(msg);
  // 5. The hero's experience, also 0.
  if (const std::shared_ptr<HeroVo> data = HeroModel::Ist().data) data->AddExp(exp);
  // 6 to 8.
  event_kill_mon.Invoke(unit);
  TaskModel::Ist().KillMonster(unit->type);
  // Saved last, so that the experience, loot and task progress of the boss kill are in the save.
  if (unit->type == 3) SaveDataModel::SaveGame();
}

// The limit, dungeon, mystery, boss and vip maps are left only after a win; after a defeat the map
// stays until the revive changes it.
void GamePlayModel::BattleEnd(bool win) {
  TimerModel::Ist().ClearDelay(monTimer);
  MapModel& maps = MapModel::Ist();
  switch (static_cast<MAP_TYPE>(maps.CurrentType())) {
    case MAP_TYPE::limit:
      if (win) {
        // The win is booked before the map changes, while the challenge map is still the current
        // one.
        LimitModel::Ist().BattleWin();
        maps.ChangeMap(maps.back_id);
      }
      break;
    case MAP_TYPE::dungeon:
      if (win) {
        DungeonModel::Ist().BattleWin();
        maps.ChangeMap(maps.back_id);
      }
      break;
    case MAP_TYPE::dun_mystery:
      if (win) {
        DunMysteryModel::Ist().BattleWin();
        maps.ChangeMap(maps.back_id);
      }
      break;
    case MAP_TYPE::boss:
    case MAP_TYPE::vip:
      if (win) maps.ChangeMap(maps.back_id);
      break;
    case MAP_TYPE::normal:
      // A fallen hero has 0 points, so no monster is scheduled here; OnRelive brings the next one.
      if (hero && hero->hp >= 1) {
        if (win && on_challenge && maps.currentVo && maps.currentVo->Type() == MAP_TYPE::normal) {
          // A won challenge moves auto_id to the stage named by its own row, provided that stage
          // is within MAX_MAP_ID and has map data.
          const int32_t next = MapModel::GetBasic(MapModel::auto_id)->next;
          if (next <= MapModel::MAX_MAP_ID && maps.GetData(next)) {
            MapModel::auto_id = next;
            on_challenge = false;
            maps.ChangeMap(next);
          } else {
            MessageModel::Show("你已达到最高挑战关卡，请等待后续开放新关卡再进行挑战！");
          }
        }
        SetStep(1000, &GamePlayModel::NextMon);
      }
      break;
    case MAP_TYPE::arena:
      // The hero fell: the next opponent is already in place and fights 1000 ms after the fall.
      if (!win) SetStep(1000, &GamePlayModel::StartAttack);
      break;
    default: break;
  }
  // Cleared on every path, so each stage challenge has to set it anew; listeners of the event
  // below already see it cleared and the map changed.
  on_challenge = false;
  event_battle_over.Invoke(win);
}

void GamePlayModel::OnTimer() {
  // Speed 2 halves the seconds between two regenerations; the lower bound of 1 prevents a division
  // by zero.
  const int32_t every = GameModel::RES_CD / std::max(multiple, 1);
  // The list holds copies of both pointers, so a listener that replaces a fighter cannot pull it
  // away from the loop.
  for (const Unit& u : {hero, mon}) {
    // A fighter at 0 points does not regenerate, so a fallen hero stays down until the revive.
    if (!u || u->hp <= 0 || u->hp_res <= 0) continue;
    if (u->res_cd < INT32_MAX) ++u->res_cd;
    if (u->res_cd < every) continue;
    const int64_t amount = u->Res_hp();
    event_hp_res.Invoke(u, amount);
  }
}

void GamePlayModel::OnRelive() {
  if (hero) hero->hp = hero->mhp;
  // Lasts only while the event below runs: NextMon stops the fight again until its delayed start.
  state = PLAY_STATE::play;
  // The screens redraw the hero from here, not from the revive itself: this handler joins the
  // revive's list at the first death, after the screens.
  event_hero_reborn.Invoke();
  NextMon();
}
