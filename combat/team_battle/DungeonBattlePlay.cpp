/*
 * Plays back a battle that DungeonBattleModel has already decided. Entering the battle state
 * builds units and figures, the begin phase has the reports computed, and the fight phase shows
 * one report per interval. A report plays in two steps: PlayerAction starts the attack motion, and
 * DelayAction adds log lines, numbers and health 0.25 s later. UnitDie both writes a death line
 * and pays the kill, so each death must pass through it once; ClearScene settles the deaths that
 * were not shown yet. Confirming the result panel clears the scene, saves and hides the screen.
 */
#include "combat/team_battle/DungeonBattlePlay.h"

#include <algorithm>
#include <cmath>

#include "combat/challenges/TowerModel.h"
#include "combat/fight/DemageVo.h"
#include "combat/fight/FightMath.h"
#include "combat/fight/GamePlayModel.h"
#include "combat/stages/MapVo.h"
#include "combat/views/UICharacter.h"
#include "engine/Time.h"
#include "framework/core/ResourceManager.h"
#include "growth/hero/HeroModel.h"
#include "growth/skills/SkillModel.h"
#include "liveops/main_screen/SettingModel.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"

REGISTER_COMPONENT(BattleEnd);
REGISTER_COMPONENT(DungeonBattlePlay);

namespace {

// The figures, loaded by name from the battle folder.
const engine::TemplatePath kHeroFigure("Battle/Hero");
const engine::TemplatePath kMonsterFigure("Battle/Monster");
constexpr const char* kHeroName = "Hero";
constexpr const char* kMonsterName = "Monster";

constexpr size_t kRoles = 6;

// The sum is taken in 64 bits, so large counters cannot overflow it.
bool Stunned(const BRtarg& r) { return int64_t{r.frozen} + r.palsy + r.sleep >= 1; }

std::string ActorLabel(const BRtarg& a) {
  const char* colour = a.team_group == TEAM_TYPE::TEAM_A ? "#028E08" : "#B93737";
  return std::string("<color='") + colour + "'>【" + a.name + "】</color>";
}

std::string TargetLabel(const BRtarg& t) { return "<color='#888888'>" + t.name + "</color>"; }

DemageVo Number(HurtType type, int64_t value) {
  DemageVo vo;
  vo.type = type;
  vo.demage = value;
  return vo;
}

}  // namespace

// ---- Result panel ---------------------------------------------------------------------------

void BattleEnd::Bind(engine::Binder& b) {
  b.Bind("winAction", winAction);
  b.Bind("defeatedAction", defeatedAction);
  b.Bind("btnText", btnText);
  b.Bind("overTimeTip", overTimeTip);
  b.Bind("okBtn", okBtn);
  b.Value("isAuto", isAuto);
  b.Value("count", count);
}

void BattleEnd::Awake() {
  okBtn->onClick.AddListener([this] { OnClickOk(); });
}

void BattleEnd::Update() {
  if (!isAuto) return;
  count -= engine::Time::deltaTime();
  // Rounding up makes 2.3 seconds show as 3. The clamp keeps the value within what the int32_t
  // cast can hold.
  const float shown = std::clamp(std::ceil(count), -1.0e6f, 1.0e6f);
  btnText->text = "继续(" + std::to_string(static_cast<int32_t>(shown)) + ")";
  if (count <= 0) {
    // Switched off before the click, so one countdown confirms only once.
    isAuto = false;
    OnClickOk();
  }
}

// A box result counts as a win; every other result, overtime included, shows the defeat view. The
// overtime note is switched on here and off again only in Dispose.
void BattleEnd::OpenView(BATTLE_RESULT type) {
  node()->SetActive(true);
  const bool win = type == BATTLE_RESULT::a_win || type == BATTLE_RESULT::box;
  winAction->SetActive(win);
  defeatedAction->SetActive(!win);
  if (type == BATTLE_RESULT::overtime) overTimeTip->SetActive(true);
}

void BattleEnd::OnClickOk() {
  // The listeners must run before Dispose, which removes them. BattleEndClose already disposes of
  // the panel through ClearScene, so Dispose can run twice for one click; it only clears and
  // hides, so the repeat changes nothing.
  if (Event_ClickOk.Count() > 0) Event_ClickOk.Invoke();
  Dispose();
}

void BattleEnd::Dispose() {
  Event_ClickOk.Clear();
  node()->SetActive(false);
  overTimeTip->SetActive(false);
}

// ---- Playback -------------------------------------------------------------------------------

void DungeonBattlePlay::Bind(engine::Binder& b) {
  b.Bind("msg", msg);
  b.Bind("reportScroll", reportScroll);
  b.Bind("elementLayout", elementLayout);
  b.Bind("battleEnd", battleEnd);
  b.Bind("reportLock", reportLock);
  b.Bind("turnText", turnText);
  b.Bind("turnTextBg", turnTextBg);
  b.Optional("mapPic", mapPic);
  b.Optional("pkTextBg", pkTextBg);
  b.Bind("speedToggle", speedToggle);
}

void DungeonBattlePlay::Awake() {
  // The switch takes the saved setting before the listener is attached, so this does not count as
  // a click.
  speedToggle->SetIsOn(SettingModel::is_speed > 0, false);
  speedToggle->onValueChanged.AddListener([this](bool) { OnClickSpeed(); });
}

void DungeonBattlePlay::OnEnable() {
  AdventureModel::Ist().Event_StateChange.Add(this, &DungeonBattlePlay::StateChange);
}

void DungeonBattlePlay::OnDisable() {
  AdventureModel::Ist().Event_StateChange.Remove(this, &DungeonBattlePlay::StateChange);
}

float DungeonBattlePlay::Interval() { return SettingModel::is_speed > 0 ? playTime / 2 : playTime; }

void DungeonBattlePlay::Update() {
  // One clock serves all phases: it counts from the last report, or from the start of the end
  // phase. The begin phase does not reset it, so the first report may come without a full interval
  // of waiting.
  gametime += engine::Time::deltaTime();
  const float interval = Interval();
  switch (myState) {
    case BATTLE_STATE::begin: {
      DungeonBattleModel& model = DungeonBattleModel::Ist();
      // The whole fight is computed in this one call. The result is known from here on, but is
      // shown only after the last report.
      model.BeginFight(unitList);
      reports = model.reports;
      nextReport = 0;
      battleResult = model.battleResult;
      myState = BATTLE_STATE::fight;
      break;
    }
    case BATTLE_STATE::fight:
      // Missing or empty reports lead straight to the end phase. After the last report the end
      // phase still waits 1.5 s, which leaves room for that report's delayed effects.
      if (!reports || nextReport >= reports->size()) {
        myState = BATTLE_STATE::end;
        gametime = 0;
      } else if (gametime >= interval) {
        const BattleReport next = (*reports)[nextReport];
        PlayerAction(next);
        gametime = 0;
        ++nextReport;
      }
      break;
    case BATTLE_STATE::end:
      if (gametime >= winStateTime) FinisBattle();
      break;
    case BATTLE_STATE::wait: break;
  }
}

// Entering battle without monsters leaves the screen as it is. A stop clears it at once, even in
// mid-fight.
void DungeonBattlePlay::StateChange(AdventureState state) {
  if (state == AdventureState::battle) {
    if (!AdventureModel::Ist().nextMonsters.empty()) NewBattle();
  } else if (state == AdventureState::stop) {
    ClearScene();
  }
}

// Gives null for an index out of range, a slot without a figure or a figure already destroyed, so
// callers must check.
UICharacter* DungeonBattlePlay::Role(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= roleList.size()) return nullptr;
  engine::Node* n = roleList[static_cast<size_t>(index)].get();
  return n ? n->GetComponent<UICharacter>() : nullptr;
}

UICharacter* DungeonBattlePlay::CreateFigure(const std::string& name, const std::string& line, int32_t x, int32_t y) {
  engine::Node* n = ResourceManager::Ist().Load(ResourceType::Battle, name, elementLayout);
  UICharacter* role = n ? n->GetComponent<UICharacter>() : nullptr;
  if (!role) {
    // An object without the needed component is removed again, or it would stay in the layout with
    // nothing to control it.
    if (n) engine::Node::Destroy(n);
    return nullptr;
  }
  role->SetPos(static_cast<float>(x), static_cast<float>(y));
  role->SetName(line);
  return role;
}

UICharacter* DungeonBattlePlay::CreatePlayer(const std::string& roleName, int32_t roleLv, const std::string& name,
                                             int32_t x, int32_t y) {
  return CreateFigure(name, roleName + "(Lv." + std::to_string(roleLv) + ")", x, y);
}

UICharacter* DungeonBattlePlay::CreateMon(const std::string& roleName, const std::string& name, int32_t x, int32_t y) {
  return CreateFigure(name, roleName, x, y);
}

void DungeonBattlePlay::NewBattle() {
  // Must come before unitList is replaced: settling the old battle looks up its dead by index in
  // the old list.
  ClearScene();
  const AdventureModel& team = AdventureModel::Ist();
  unitList = DungeonBattleModel::InitBattleData(team.heroList, team.nextMonsters);
  if (!unitList) return;
  // All slots exist from the start, so a figure that fails to load leaves a gap and does not shift
  // the others.
  roleList.assign(kRoles, engine::NodeRef());
  for (const auto& u : *unitList) {
    UICharacter* role = nullptr;
    if (u->team_group == TEAM_TYPE::TEAM_A) {
      const auto& at = RolePos[std::clamp(u->pos, 0, 2)];
      role = CreatePlayer(u->name, u->level, kHeroName, at[0], at[1]);
    } else {
      // Monsters stand at positions 3 to 5, and others are moved to the nearest slot. Position 4
      // gives slot 1, so x = 155 + 360 = 515 and y = -370.
      const auto& at = MonPos[std::clamp(u->pos - 3, 0, 2)];
      role = CreateMon(u->name, kMonsterName, at[0] + MON_DIS, at[1]);
    }
    // A unit without a figure still fights and appears in the log.
    if (!role) continue;
    role->SetHpProess(u->hp, u->mhp);
    role->SetData(u);
    if (u->index >= 0 && static_cast<size_t>(u->index) < kRoles)
      roleList[static_cast<size_t>(u->index)] = engine::NodeRef(role->node());
    // The middle figure of each side is drawn behind the other two.
    if (u->pos == 1 || u->pos == 4) role->node()->SetAsFirstSibling();
  }
  myState = BATTLE_STATE::begin;
  turnTextBg->SetActive(true);
}

// The report is copied into curReport because DelayAction reads it later. The hit delay of 0.25 s
// is shorter than the shortest interval of 0.5 s, so the effects normally land before the next
// report overwrites it; keep that relation when changing the constants.
void DungeonBattlePlay::PlayerAction(const BattleReport& data) {
  curReport = data;
  turnText->text = "第" + std::to_string(data.turns) + "回合";
  if (data.turns != lastTurns) {
    lastTurns = data.turns;
    // The log is emptied once on reaching a turn such as 100 or 200, not again for each further
    // action of that turn.
    if (lastTurns % 100 == 0) msg->text.clear();
  }
  if (UICharacter* role = Role(data.attacker.index); role && !Stunned(data.attacker))
    role->Attack(data.attacker.skillid);
  // Marks the deaths of curReport as unpaid until DelayAction runs, which SettleRest relies on.
  delayPending_ = true;
  Invoke(playHitTime, [this] { DelayAction(); });
}

void DungeonBattlePlay::DelayAction() {
  // Cleared first, because the deaths are paid below and SettleRest must not pay them again.
  delayPending_ = false;
  const BRtarg& a = curReport.attacker;
  // An attacker that is also a target has its health and death handled by its target entry.
  // Without this check its death would be logged and paid twice.
  bool actorIsTarget = false;
  for (const BRtarg& t : curReport.targets)
    if (t.index == a.index) actorIsTarget = true;
  const std::string actor = ActorLabel(a);
  UICharacter* actorRole = Role(a.index);
  std::string& log = msg->text;
  // Regeneration and poison at the start of the action.
  if (a.recovery > 0) log += "\n" + actor + " 回复<color='#028E08'>" + std::to_string(a.recovery) + "</color>点生命值";
  if (a.poison_hurt > 0)
    log += "\n" + actor + " 中毒受到<color='#028E08'>" + std::to_string(a.poison_hurt) + "</color>点伤害";
  const int64_t net = fightmath::Sub(a.recovery, a.poison_hurt);
  // Regeneration and poison are shown as one number. With recovery 30 and poison 50, net is -20: a
  // Drug number of 20 appears and health goes from hp1 = 100 to 80. A net of zero shows nothing.
  if (!actorIsTarget && actorRole && net != 0) {
    actorRole->Hit(net > 0 ? Number(HurtType::AddHp, net) : Number(HurtType::Drug, fightmath::Sub(0, net)));
    actorRole->HpChange(fightmath::Add(a.hp1, net));
  }
  if (a.hp2 == 0 && !actorIsTarget) log += UnitDie(GetUnit(a.index));
  if (actorRole) actorRole->SetBuffs(a.new_buff_icon, a.buffs);
  if (!Stunned(a)) {
    std::string block;
    if (a.skillid == 0) {
      block = "\n" + actor + " 发动 普通攻击";
    } else {
      const Row<Base_skill> skill = SkillModel::GetBasic(a.skillid);
      block = "\n" + actor + " 发动技能 【" + (skill ? skill->name : std::string()) + "】";
    }
    for (const BRtarg& t : curReport.targets) {
      const std::string target = TargetLabel(t);
      HurtType kind;
      if (t.isMiss) {
        block += "\n    " + target + " 闪避攻击";
        kind = HurtType::Miss;
      } else if (t.isCirt) {
        block += "\n    " + target + " 受到 <color='#9D0606'>" + std::to_string(t.hurt) + "</color> 点物理伤害(暴击)。";
        kind = HurtType::Crit;
      } else {
        block += "\n    " + target + " 受到 <color='#9D0606'>" + std::to_string(t.hurt) + "</color> 点物理伤害。";
        kind = HurtType::Hurt;
      }
      // Healing overrides the kind chosen above: a target both hurt and healed gets two log lines,
      // but only the healing floats up as a number.
      if (t.recovery > 0) {
        block += "\n    " + target + " 回复<color='#028E08'>" + std::to_string(t.recovery) + "</color>点生命值";
        kind = HurtType::AddHp;
      }
      if (t.hp2 == 0) block += UnitDie(GetUnit(t.index));
      if (UICharacter* role = Role(t.index)) {
        int64_t value = t.hurt;
        // For an attacker healing itself, the net skipped above is added here: recovery 40 with
        // net -20 shows 20.
        if (kind == HurtType::AddHp) value = fightmath::Add(t.recovery, t.index == a.index ? net : 0);
        role->Hit(Number(kind, value));
        role->HpChange(t.hp2);
        role->SetBuffs(t.new_buff_icon, t.buffs);
      }
    }
    log += block;
    if (!reportLock->isOn()) {
      // The layout is rebuilt before scrolling so that the end position includes the new lines.
      // With the lock on, the log stays where the reader left it.
      if (auto* layout = reportScroll->content ? reportScroll->content->GetComponent<engine::LayoutGroup>() : nullptr)
        layout->ForceLayout();
      reportScroll->ScrollToEnd();
    }
  } else {
    // With several effects at once, freezing is named before palsy and palsy before sleep. Sleep
    // needs no test, as one of the three must be active here.
    const char* reason = a.frozen >= 1 ? " 受冰冻无法行动" : (a.palsy >= 1 ? " 麻痹中无法行动" : " 睡眠中无法行动");
    log += "\n" + actor + reason;
    // Skips the remaining wait: one second covers the longest interval, so the next report can
    // follow in the next frame.
    gametime += 1.0f;
  }
}

// Has effects beyond the returned text, so call it once per death. An unknown unit gives an empty
// string, and a unit of kind 1 gives its line without rewards.
std::string DungeonBattlePlay::UnitDie(const std::shared_ptr<BattleUnit>& unit) {
  if (!unit) return {};
  const std::string line = "\n    " + unit->name + " 死亡";
  if (unit->kind == 1) return line;
  GamePlayModel& fight = GamePlayModel::Ist();
  const MixList loot = GamePlayModel::KillLoot(*unit);
  fight.AddLoot(loot);
  const int32_t exp = GamePlayModel::KillExp(*unit);
  // Without a loaded hero the experience is dropped, while loot and task progress still count.
  if (const std::shared_ptr<HeroVo> hero = HeroModel::Ist().data) hero->AddExp(exp);
  TaskModel::Ist().KillMonster(unit->type);
  // Saving comes after loot, experience and task progress so that the save can include them.
  if (unit->type == 3) SaveDataModel::SaveGame();
  else if (unit->type == 9) SaveDataModel::SaveNow();
  return line;
}

std::shared_ptr<BattleUnit> DungeonBattlePlay::GetUnit(int32_t index) const {
  if (!unitList) return nullptr;
  for (const auto& u : *unitList)
    if (u && u->index == index) return u;
  return nullptr;
}

// Follows the death rules of DelayAction without log or figures, including the check that keeps an
// attacker among its own targets from being paid twice.
void DungeonBattlePlay::PayDeaths(const BattleReport& report) {
  bool actorIsTarget = false;
  for (const BRtarg& t : report.targets) {
    if (t.index == report.attacker.index) actorIsTarget = true;
    if (t.hp2 == 0) UnitDie(GetUnit(t.index));
  }
  if (report.attacker.hp2 == 0 && !actorIsTarget) UnitDie(GetUnit(report.attacker.index));
}

// If report 3 of 10 is waiting for its effects, nextReport is already 4: report 3 is paid through
// curReport, then 4 to 9 by the loop. Dropping the list afterwards makes a second call pay
// nothing.
void DungeonBattlePlay::SettleRest() {
  if (delayPending_) PayDeaths(curReport);
  delayPending_ = false;
  if (reports)
    for (; nextReport < reports->size(); ++nextReport) PayDeaths((*reports)[nextReport]);
  reports.reset();
  nextReport = 0;
}

void DungeonBattlePlay::FinisBattle() {
  // Leaving the end phase first keeps Update from opening the panel again in the next frame.
  myState = BATTLE_STATE::wait;
  const std::shared_ptr<MapVo>& scene = AdventureModel::Ist().scene;
  // Only a_win counts for the tower; a box result shows the win view without it.
  if (battleResult == BATTLE_RESULT::a_win && scene && scene->basic && scene->Type() == MAP_TYPE::tower)
    TowerModel::Ist().BattleWin();
  battleEnd->OpenView(battleResult);
  battleEnd->Event_ClickOk.Add(this, &DungeonBattlePlay::BattleEndClose);
}

void DungeonBattlePlay::ClearScene() {
  myState = BATTLE_STATE::wait;
  msg->text.clear();
  turnText->text.clear();
  turnTextBg->SetActive(false);
  // Runs while unitList still holds this battle's units. The death lines it produces are
  // discarded.
  SettleRest();
  // Drops a waiting DelayAction, which would otherwise act on a report already settled above.
  CancelInvoke();
  for (engine::NodeRef& ref : roleList)
    if (engine::Node* n = ref.get()) engine::Node::Destroy(n);
  roleList.clear();
  if (battleEnd->node()->activeSelf()) battleEnd->Dispose();
}

void DungeonBattlePlay::BattleEndClose() {
  // Clearing comes before saving, so rewards settled there are granted by the time of the save.
  ClearScene();
  SaveDataModel::SaveNow();
  CloseView();
}

void DungeonBattlePlay::CloseView() { node()->SetActive(false); }

// Interval reads the setting in every frame, so a change also affects the wait already running.
void DungeonBattlePlay::OnClickSpeed() { SettingModel::SpeedChange(speedToggle->isOn()); }
