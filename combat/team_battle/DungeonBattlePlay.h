#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/team_battle/AdventureModel.h"
#include "combat/team_battle/DungeonBattleModel.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"

class UICharacter;

// The phase of the playback screen.
enum class BATTLE_STATE : int32_t { wait = 0, begin = 1, fight = 2, end = 3 };

// The result panel of a team battle: the win or defeat view, the overtime note, and a confirm
// button that may count down by itself.
class BattleEnd : public engine::Behaviour, public engine::Bindable {
 public:
  JXEventType<> Event_ClickOk;  // none while the panel is closed
  engine::Node* winAction = nullptr;
  engine::Node* defeatedAction = nullptr;
  engine::Text* btnText = nullptr;
  engine::Node* overTimeTip = nullptr;
  engine::Button* okBtn = nullptr;
  bool isAuto = false;
  float count = 0;  // seconds left of the countdown

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void Update() override;
  void OpenView(BATTLE_RESULT type);
  void OnClickOk();
  void Dispose();
};

// The screen of a team battle: builds the fighters and figures when the team enters battle,
// has the battle computed, then shows its reports one by one, a block of the log per action,
// and the result panel at the end.
class DungeonBattlePlay : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr float playTime = 1.0f;
  static constexpr float playHitTime = 0.25f;
  static constexpr float winStateTime = 1.5f;
  static constexpr int32_t MON_DIS = 360;
  static constexpr int32_t RolePos[3][2] = {{80, -445}, {155, -370}, {250, -420}};
  static constexpr int32_t MonPos[3][2] = {{80, -420}, {155, -370}, {250, -445}};

  std::shared_ptr<UnitList> unitList;
  // The battle's reports and the next one to show: taken by index, the list stays whole.
  std::shared_ptr<BattleReports> reports;
  size_t nextReport = 0;
  BATTLE_RESULT battleResult = BATTLE_RESULT::dogfall;
  std::vector<engine::NodeRef> roleList;  // the figure of each fighter index; empty between battles
  BattleReport curReport;
  BATTLE_STATE myState = BATTLE_STATE::wait;
  float gametime = 0;
  engine::Text* msg = nullptr;
  engine::ScrollRect* reportScroll = nullptr;
  engine::Node* elementLayout = nullptr;
  BattleEnd* battleEnd = nullptr;
  engine::Toggle* reportLock = nullptr;
  engine::Text* turnText = nullptr;
  engine::Node* turnTextBg = nullptr;
  engine::Node* mapPic = nullptr;
  engine::Node* pkTextBg = nullptr;
  engine::Toggle* speedToggle = nullptr;
  int32_t lastTurns = 0;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void StateChange(AdventureState state);
  void NewBattle();
  void ClearScene();
  void PlayerAction(const BattleReport& data);
  void DelayAction();
  void FinisBattle();
  // The log line of a death; a monster's death pays its kill rewards.
  std::string UnitDie(const std::shared_ptr<BattleUnit>& unit);
  std::shared_ptr<BattleUnit> GetUnit(int32_t index) const;
  UICharacter* CreatePlayer(const std::string& roleName, int32_t roleLv, const std::string& name, int32_t x, int32_t y);
  UICharacter* CreateMon(const std::string& roleName, const std::string& name, int32_t x, int32_t y);
  void BattleEndClose();
  void CloseView();
  void OnClickSpeed();
  void StopBattle() {}
  // The seconds between two reports: 0.5 with the speed-up switch on, else 1.0.
  static float Interval();

 private:
  UICharacter* Role(int32_t index) const;
  UICharacter* CreateFigure(const std::string& name, const std::string& line, int32_t x, int32_t y);
  // The deaths of the reports not shown yet (and of the one whose effects are pending) pay
  // their rewards: the battle was decided when it was computed.
  void SettleRest();
  void PayDeaths(const BattleReport& report);
  bool delayPending_ = false;
};
