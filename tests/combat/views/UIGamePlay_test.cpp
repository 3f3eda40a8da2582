// The battle screen: its attack clock, what each attack shows, the map-change display, the
// speed switch and the stage challenge with its refusals.
#include "combat/views/UIGamePlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/challenges/DunMysteryModel.h"
#include "combat/challenges/LimitModel.h"
#include "combat/fight/GamePlayModel.h"
#include "combat/fight/Relive.h"
#include "combat/stages/MapModel.h"
#include "combat/views/UICharacter.h"
#include "engine/Figures.h"
#include "framework/core/Main.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/Progress.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace combattest;
using Strings = std::vector<std::string>;

// Stages 101 -> 102 -> 103 and one map of each other kind; fighters that never die unless a test
// says so. Frames are 1/4 s (exact in binary); every draw of the fight is 0 (a plain hit).
class BattleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRows();
    rnd = &testsupport::UseScriptedRandom();
    rnd->ints = {0};
    AddMap(101, 1, 1, {2001}, 3001, 0, 102);
    AddMap(102, 1, 5, {2001}, 3001, 0, 103);
    AddMap(103, 1, 1, {2001}, 3001, 0, 0);
    AddMap(300, 1, 1, {2001}, 3001, 0, 301);
    AddMap(401, 4, 1, {});
    AddMap(501, 5, 1, {});
    AddMap(601, 6, 1, {2001});
    AddMap(701, 7, 1, {});
    AddMap(801, 8, 1, {2001});
    AddMap(901, 9, 3, {3001}, 3001);
    AddMon(2001, 2, 10, 0, 1, 0, 1000000000);
    AddMon(3001, 3, 12, 0, 1, 0, 1000000000);
    testsupport::UseShippedData();  // the screen's template
    main = Main::BuildScene();
    screen = UIGamePlay::Ist();
    ASSERT_NE(screen, nullptr);
    SetHeroLevel(1);
    fight().hero->basicAtt.mhp = 1000000000;
    fight().hero->Calculate();
    fight().hero->hp = fight().hero->mhp;
    frames.dt = 0.25f;
    heroToken = screen->hero->event_act_change.Add([this](MTYPE t) { Act("hero", t); });
    monToken = screen->mon->event_act_change.Add([this](MTYPE t) { Act("mon", t); });
  }
  void TearDown() override {
    // The views stay in the scene after the fixture is gone: its handlers come off them.
    if (screen && UIGamePlay::Ist() == screen) {
      screen->hero->event_act_change.Remove(heroToken);
      screen->mon->event_act_change.Remove(monToken);
    }
    MessageModel::msgList.clear();
  }
  void Act(const std::string& who, MTYPE t) {
    if (t == MTYPE::atk || t == MTYPE::skill) log.push_back(who + "@" + std::to_string(frame));
  }
  // The game enters stage 101, the screen is shown: the first monster fights a second later.
  void Show() {
    maps().StartGame();
    screen->node()->SetActive(true);
  }
  void Step(int n = 1, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      frames.StepDt(dt);
    }
  }
  GamePlayModel& fight() { return GamePlayModel::Ist(); }
  MapModel& maps() { return MapModel::Ist(); }
  std::string Title() const { return screen->passTxt->text; }

  testsupport::ScriptedRandom* rnd = nullptr;
  testsupport::FrameDriver frames;
  Main* main = nullptr;
  UIGamePlay* screen = nullptr;
  Strings log;
  int frame = 0;
  EventToken heroToken = 0, monToken = 0;
};

TEST_F(BattleScreenTest, ShownInGameItBringsTheFirstMonsterWhichFightsASecondLater) {
  EXPECT_FALSE(screen->node()->activeInHierarchy());  // placed in the scene, hidden
  Show();
  EXPECT_EQ(fight().mon->id, 2001);
  EXPECT_EQ(screen->mon->nameTxt->text, "<color='#ff00ff'>LV10 怪物2001</color>");
  EXPECT_EQ(screen->mon->hpProgress->numTxt->text, "1000百万/1000百万");
  EXPECT_EQ(screen->hero->nameTxt->text, "<color='#FFC800'>英雄</color>");
  Step(3);
  EXPECT_EQ(fight().state, PLAY_STATE::stop);
  EXPECT_EQ(screen->hero_time, 0.5f);  // the timers stand while the fight waits
  EXPECT_EQ(screen->mon_time, 1.0f);
  Step(9);  // play from frame 4
  EXPECT_EQ(log, (Strings{"hero@5", "mon@7", "hero@9", "mon@11"}));
}

TEST_F(BattleScreenTest, AtDoubleSpeedBothSidesAttackEveryHalfSecond) {
  Show();
  screen->multipleToggle->Click();
  EXPECT_EQ(fight().multiple, 2);
  Step(4);  // play from frame 4
  log.clear();
  Step(8);
  // Each timer's first reset already takes the half second.
  EXPECT_EQ(log, (Strings{"hero@5", "hero@7", "mon@8", "hero@9", "mon@10", "hero@11", "mon@12"}));
  screen->multipleToggle->Click();
  EXPECT_EQ(fight().multiple, 1);
}

TEST_F(BattleScreenTest, OneAttackAFrameHeroFirstAndAStallGivesOneAttack) {
  Show();
  Step(4);
  log.clear();
  screen->hero_time = 0.1f;
  screen->mon_time = 0.1f;
  Step();
  EXPECT_EQ(log, (Strings{"hero@5"}));
  EXPECT_LT(screen->mon_time, 0);  // waits for a frame without a hero attack
  Step();
  EXPECT_EQ(log, (Strings{"hero@5", "mon@6"}));

  log.clear();
  Step(1, 3.0f);  // a stall
  EXPECT_EQ(log, (Strings{"hero@7"}));
  EXPECT_EQ(screen->hero_time, 1.0f);  // restarted, the overshoot dropped
  Step(1, 0.01f);
  EXPECT_EQ(log, (Strings{"hero@7", "mon@8"}));
  EXPECT_EQ(screen->mon_time, 1.0f);
}

TEST_F(BattleScreenTest, HiddenNothingAttacksAndShownAgainANewMonsterComes) {
  Show();
  Step(5);
  screen->node()->SetActive(false);
  const float h = screen->hero_time, m = screen->mon_time;
  log.clear();
  Step(8);
  EXPECT_EQ(log, Strings{});
  EXPECT_EQ(screen->hero_time, h);
  EXPECT_EQ(screen->mon_time, m);
  // No handler runs while hidden.
  GamePlayModel::event_updateMsg.Invoke(std::string("隐藏"));
  EXPECT_EQ(screen->txt->text, "");
  screen->node()->SetActive(true);
  EXPECT_EQ(fight().state, PLAY_STATE::stop);  // the new monster fights a second later
  EXPECT_EQ(screen->hero_time, h);  // the timers carry over
  GamePlayModel::event_updateMsg.Invoke(std::string("显示"));
  EXPECT_EQ(screen->txt->text, "显示");
}

TEST_F(BattleScreenTest, AKillShowsTheDeathRefillsTheHeroAndTheTimersCarryOver) {
  Show();
  Step(4);
  fight().hero->hp = 10;
  fight().mon->hp = 1;
  auto* skeleton = screen->mon->node()->Find("figure")->GetComponent<engine::SkeletalFigure>();
  Step();  // the hero's blow kills
  EXPECT_EQ(skeleton->Current(0), "Dead");
  EXPECT_EQ(fight().hero->hp, fight().hero->mhp);
  EXPECT_EQ(screen->hero->hpProgress->numTxt->text, "1000百万/1000百万");
  EXPECT_EQ(screen->mon->hpProgress->numTxt->text, "0/1000百万");
  const float m = screen->mon_time;
  Step(4);  // the next monster comes
  EXPECT_EQ(fight().mon->hp, fight().mon->mhp);
  EXPECT_EQ(screen->mon_time, m);
}

TEST_F(BattleScreenTest, ARevivedHeroShowsFullLifeAtOnce) {
  Show();
  Step(4);
  fight().hero->hp = 1;
  ASSERT_TRUE(frames.RunUntil([] { return Relive::ist && Relive::ist->node()->activeSelf(); }, 20));
  EXPECT_EQ(screen->hero->hpProgress->numTxt->text, "0/1000百万");
  ASSERT_TRUE(Relive::ist->yesBtn->Click());
  // Read before any frame runs: the bar was drawn from the refilled fighter.
  EXPECT_EQ(screen->hero->hpProgress->numTxt->text, "1000百万/1000百万");
  EXPECT_EQ(screen->hero->hpProgress->mask->fillAmount, 1.0f);
  EXPECT_EQ(screen->hero->hpProgress->curValue, 1.0f);
}

TEST_F(BattleScreenTest, TitleAndBackgroundByMapType) {
  Show();
  LimitModel::Ist().limitLevel = 7;
  DunMysteryModel::Ist().dunLevel = 2;
  struct Case {
    int32_t id, resId;
    std::string title, sprite;
    bool button;
  };
  fight().hero->name = "英雄";
  const std::vector<Case> cases = {
      {101, 101, "地图101(Lv.1)", "Map/Altas_1/101", true},
      {401, 401, "地图401 第7关", "Map/Altas_4/401", false},
      {501, 506, "地图501(Lv.0)", "Map/Altas_1/506", false},
      {601, 511, "英雄 vs 怪物2001", "Map/Altas_5/511", false},
      {701, 905, "地图701 第3关", "Map/Altas_9/905", false},
      {801, 201, "地图701 第3关", "Map/Altas_4/201", false},  // the title stays
      {901, 909, "地图901(VIP.3)", "Map/Altas_9/909", false},
  };
  for (const Case& c : cases) {
    Base_map row = *MapModel::GetBasic(c.id);
    row.res_id = c.resId;
    maps().currentVo = std::make_shared<MapVo>(c.id);
    maps().currentVo->basic = std::make_shared<const Base_map>(row);
    MapModel::event_change.Invoke();
    EXPECT_EQ(Title(), c.title) << c.id;
    EXPECT_EQ(screen->map->sprite, c.sprite) << c.id;
    EXPECT_EQ(screen->autoPass->activeSelf(), c.button) << c.id;
  }
}

TEST_F(BattleScreenTest, StageChallengeRefusals) {
  Show();
  struct Case {
    int32_t autoId, heroLevel;
    bool onChallenge;
    std::string toast;
  };
  for (const Case& c : {Case{300, 99, false, "已超出当前最大关卡数，请等待后续开放新关卡！"},
                        Case{101, 4, false, "已达到当前等级关卡，如需挑战下一关请升级！"},
                        Case{101, 5, true, "正在闯关，请勿重复挑战！"}}) {
    MapModel::auto_id = c.autoId;
    HeroModel::Ist().data->level = c.heroLevel;
    fight().on_challenge = c.onChallenge;
    MessageModel::msgList.clear();
    screen->autoPass->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(MessageModel::msgList, (std::deque<std::string>{c.toast})) << c.autoId;
    EXPECT_EQ(fight().mon->id, 2001);
    EXPECT_TRUE(screen->autoPass->activeSelf());
  }
}

TEST_F(BattleScreenTest, StageChallengeBringsTheBossOfTheHighestStage) {
  Show();
  Step(4);
  MapModel::auto_id = 101;
  HeroModel::Ist().data->level = 5;
  screen->ClickToElite();
  EXPECT_TRUE(MessageModel::msgList.empty());
  EXPECT_TRUE(fight().on_challenge);
  EXPECT_EQ(fight().mon->id, 3001);
  EXPECT_EQ(fight().state, PLAY_STATE::stop);
  Step(2);  // the boss fights half a second later
  EXPECT_EQ(fight().state, PLAY_STATE::play);
  EXPECT_EQ(screen->mon->nameTxt->text, "<color='#FF6600'>LV12 怪物3001</color>");
}

}  // namespace
