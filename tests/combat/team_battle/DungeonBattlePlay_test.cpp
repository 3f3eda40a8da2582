// The playback screen: figures, the paced walk through the reports, the log's texts in order,
// the kill rewards when a death is shown (and when the screen is cleared first), the speed
// switch and the result panel.
#include "combat/team_battle/DungeonBattlePlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/challenges/AdventureManager.h"
#include "combat/stages/MapVo.h"
#include "combat/views/UICharacter.h"
#include "engine/Preferences.h"
#include "framework/core/Main.h"
#include "growth/hero/HeroModel.h"
#include "liveops/main_screen/SettingModel.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using combattest::AddMon;

// One hero (atk 1000) against monsters of small rows; frames of 1/4 s.
class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combattest::ClearRows();
    rnd = &testsupport::UseScriptedRandom();
    testsupport::UseShippedData();  // the screen's templates
    Main::BuildScene();
    hero = HeroModel::Ist().data;
    hero->atk = 1000;
    hero->exp_lim = 1000000;  // no level-up from the kills of these tests
    AdventureModel::Ist();
    HeroModel::Ist().JoinAdventure();
    AdventureManager::Ist().OpenDungeonBattlePlay();
    play = AdventureManager::Ist().dungeonBattlePlay;
    ASSERT_NE(play, nullptr);
    frames.dt = 0.25f;
  }
  // Starts a battle against the monster rows given.
  void Start(std::vector<int32_t> mons) {
    std::vector<std::shared_ptr<MonVo>> list;
    for (int32_t id : mons) list.push_back(std::make_shared<MonVo>(id));
    AdventureModel::Ist().SetMonsters(list);
    AdventureModel::Ist().IntoDungeonBattle(std::make_shared<MapVo>(1101));
  }
  std::string Log() const { return play->msg->text; }
  // Steps n frames; the frames (counted from 1) at which a report was taken.
  std::vector<int> TakenAt(int n) {
    std::vector<int> at;
    for (int i = 1; i <= n; ++i) {
      const size_t before = play->nextReport;
      frames.Step();
      if (play->nextReport != before) at.push_back(i);
    }
    return at;
  }
  testsupport::ScriptedRandom* rnd = nullptr;
  testsupport::FrameDriver frames;
  std::shared_ptr<HeroVo> hero;
  DungeonBattlePlay* play = nullptr;
};

const std::string kHero = "<color='#028E08'>【英雄】</color>";
const std::string kMonActor = "<color='#B93737'>【怪物1】</color>";
const std::string kMonTarget = "<color='#888888'>怪物1</color>";
const std::string kHeroTarget = "<color='#888888'>英雄</color>";

TEST_F(PlaybackTest, ShortFightShowsItsTextsInOrderAndPaysTheKillWhenShown) {
  AddMon(1, 2, 10, 100, 10, 0, 1500);  // elite: 100 experience
  hero->hp_res = 5;  // 1 a step in the team battle
  // Each action: skill, talent, pick, hit, critical (none).
  rnd->ints = {0, 0, 0, 0, 9999, 0, 0, 0, 0, 9999, 0, 0, 0, 0, 9999};
  Start({1});
  ASSERT_EQ(play->myState, BATTLE_STATE::begin);
  ASSERT_EQ(play->roleList.size(), 6u);
  UICharacter* heroFigure = play->roleList[0].get()->GetComponent<UICharacter>();
  UICharacter* monFigure = play->roleList[3].get()->GetComponent<UICharacter>();
  EXPECT_EQ(heroFigure->node()->localPosition.x, 250) << "team position 1 stands at place 2";
  EXPECT_EQ(monFigure->node()->localPosition.x, 80 + 360);
  EXPECT_EQ(monFigure->nameTxt->text, "") << "a team-battle monster shows no name line";

  frames.Step();  // the battle is computed
  ASSERT_EQ(play->myState, BATTLE_STATE::fight);
  ASSERT_EQ(play->reports->size(), 3u);
  EXPECT_EQ(hero->exp, 0) << "nothing is paid when the battle is computed";

  frames.Step(2);
  EXPECT_EQ(play->nextReport, 0u);
  frames.Step();  // 1.0 s: the first report
  EXPECT_EQ(play->nextReport, 1u);
  EXPECT_EQ(play->turnText->text, "第1回合");
  EXPECT_EQ(Log(), "") << "its effects come 0.25 s later";
  frames.Step();
  EXPECT_EQ(Log(),
            "\n" + kHero + " 发动 普通攻击\n    " + kMonTarget + " 受到 <color='#9D0606'>1000</color> 点物理伤害。");
  EXPECT_EQ(monFigure->hp, 500);

  frames.Step(8);  // the monster's action, then the hero's second
  const int64_t monHit = (*play->reports)[1].targets.at(0).hurt;
  const std::string expected =
      "\n" + kHero + " 发动 普通攻击\n    " + kMonTarget + " 受到 <color='#9D0606'>1000</color> 点物理伤害。" + "\n" +
      kMonActor + " 发动 普通攻击\n    " + kHeroTarget + " 受到 <color='#9D0606'>" + std::to_string(monHit) +
      "</color> 点物理伤害。" + "\n" + kHero + " 回复<color='#028E08'>1</color>点生命值" + "\n" + kHero +
      " 发动 普通攻击\n    " + kMonTarget + " 受到 <color='#9D0606'>1000</color> 点物理伤害。" + "\n    怪物1 死亡";
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(play->turnText->text, "第2回合");
  EXPECT_EQ(hero->exp, 100) << "the kill's experience, once, when the death is shown";

  ASSERT_TRUE(frames.RunUntil([&] { return play->battleEnd->node()->activeSelf(); }, 20));
  EXPECT_TRUE(play->battleEnd->winAction->activeSelf());
  EXPECT_FALSE(play->battleEnd->defeatedAction->activeSelf());
  EXPECT_EQ(hero->exp, 100);
  ASSERT_TRUE(play->battleEnd->okBtn->Click());
  EXPECT_FALSE(play->node()->activeSelf()) << "the confirmation closes the screen";
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(play->roleList.empty());
}

TEST_F(PlaybackTest, PaceFollowsTheSpeedSwitchAndAFrozenActorPassesAtOnce) {
  AddMon(1, 2, 10, 0, 10, 0, 1000, [](Base_mon& r) { r.frozen = 1; });
  hero->blind = 1;  // the battle runs all its turns
  Start({1});
  frames.Step();
  ASSERT_EQ(play->reports->size(), 19998u);
  // The hero's miss 1.0 s after the start; the frozen monster's report 1.0 s later; its
  // effects (0.25 s on) let the hero's next report follow at the next frame.
  EXPECT_EQ(TakenAt(10), (std::vector<int>{3, 7, 9}));
  EXPECT_NE(Log().find(kMonTarget + " 闪避攻击"), std::string::npos);
  EXPECT_NE(Log().find("\n" + kMonActor + " 受冰冻无法行动"), std::string::npos);

  ASSERT_TRUE(play->speedToggle->Click());
  EXPECT_EQ(SettingModel::is_speed, 1);
  EXPECT_EQ(engine::Preferences::GetInt("speed", 0), 1);
  const std::vector<int> fast = TakenAt(8);
  EXPECT_EQ(fast, (std::vector<int>{1, 3, 5, 7})) << "0.5 s a report (the frozen monster's still passes at once)";
  ASSERT_TRUE(play->speedToggle->Click());
  EXPECT_EQ(SettingModel::is_speed, 0);
  EXPECT_EQ(TakenAt(12), (std::vector<int>{3, 5, 9, 11})) << "1.0 s again once it is off";
}

TEST_F(PlaybackTest, ClearingTheScreenPaysTheKillsOfReportsNotShown) {
  AddMon(1, 2, 10, 100, 10, 0, 500);
  AddMon(2, 2, 10, 100, 10, 0, 500);
  rnd->ints = {0, 0, 0, 0, 9999};
  Start({1, 2});  // the hero kills one a turn
  frames.Step();
  ASSERT_EQ(play->battleResult, BATTLE_RESULT::a_win);
  ASSERT_EQ(play->reports->size(), 3u) << "hero, second monster, hero";
  ASSERT_TRUE(frames.RunUntil([&] { return play->nextReport == 1; }, 10));
  EXPECT_EQ(hero->exp, 0) << "the first kill's effects are pending";
  AdventureModel::Ist().StateChange(AdventureState::stop);
  EXPECT_EQ(hero->exp, 200) << "the pending kill and the one not shown yet are paid";
  EXPECT_EQ(play->myState, BATTLE_STATE::wait);
  frames.Step(20);
  EXPECT_EQ(hero->exp, 200) << "and only once";
  EXPECT_FALSE(play->battleEnd->node()->activeSelf());
}

TEST_F(PlaybackTest, ResultPanelViewsAndCountdown) {
  BattleEnd& end = *play->battleEnd;
  struct Case {
    BATTLE_RESULT result;
    bool win, overtime;
  };
  for (Case c : {Case{BATTLE_RESULT::a_win, true, false}, Case{BATTLE_RESULT::box, true, false},
                 Case{BATTLE_RESULT::b_win, false, false}, Case{BATTLE_RESULT::overtime, false, true}}) {
    end.OpenView(c.result);
    EXPECT_TRUE(end.node()->activeSelf());
    EXPECT_EQ(end.winAction->activeSelf(), c.win);
    EXPECT_EQ(end.defeatedAction->activeSelf(), !c.win);
    EXPECT_EQ(end.overTimeTip->activeSelf(), c.overtime);
    end.Dispose();
    EXPECT_FALSE(end.node()->activeSelf());
    EXPECT_FALSE(end.overTimeTip->activeSelf());
  }
  int oks = 0;
  end.OpenView(BATTLE_RESULT::a_win);
  end.Event_ClickOk.Add([&] { ++oks; });
  ASSERT_TRUE(end.isAuto);
  frames.Step(1);
  EXPECT_EQ(end.btnText->text, "继续(10)");
  frames.Step(40);
  EXPECT_EQ(oks, 1) << "the countdown confirms by itself";
  EXPECT_FALSE(end.isAuto);
  EXPECT_FALSE(end.node()->activeSelf());
}

TEST_F(PlaybackTest, NoHeroOrNoMonsterStartsNothing) {
  AddMon(1, 2, 10, 0, 10, 0, 100);
  AdventureModel::Ist().SetMonsters({});
  AdventureModel::Ist().IntoDungeonBattle(nullptr);
  EXPECT_EQ(play->myState, BATTLE_STATE::wait);
  AdventureModel::Ist().heroList = {};
  Start({1});
  EXPECT_EQ(play->myState, BATTLE_STATE::wait);
  EXPECT_TRUE(play->roleList.empty());
}

}  // namespace
