// The revive window: its texts, countdown, price and what a revive brings.
#include "combat/fight/Relive.h"

#include <gtest/gtest.h>

#include "combat/challenges/BossModel.h"
#include "framework/core/Main.h"
#include "framework/economy/GameModel.h"
#include "tests/combat/FightFlow.h"

using combattest::Seconds;
using combattest::SetHeroLevel;

namespace {

class ReliveTest : public combattest::FightFlow {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the token below logs into its log. The template data has
    // to be loaded before the scene is built.
    FightFlow::SetUp();
    testsupport::UseShippedData();  // the window's template
    Main::BuildScene();
    reviveToken = Relive::event_relive.Add([this] { Log("relive"); });
  }
  void TearDown() override {
    Relive::event_relive.Remove(reviveToken);
    FightFlow::TearDown();
  }
  // The window object is created at the first death and only hidden afterwards, so both its
  // existence and its visibility count.
  bool Shown() const { return Relive::ist && Relive::ist->node()->activeInHierarchy(); }
  EventToken reviveToken = 0;
};

TEST_F(ReliveTest, PriceByHeroLevel) {
  struct Case {
    int32_t level;
    int64_t relive, cure;
  };
  // The rows fit (level / 10 - 4) x 10000 with a whole quotient: 59 gives 5 - 4 = 1, so 10000, and
  // 200 gives 20 - 4 = 16, so 160000. Below 50 the price is 0, and a cure costs half a revive.
  for (Case c : {Case{1, 0, 0}, Case{49, 0, 0}, Case{50, 10000, 5000}, Case{59, 10000, 5000}, Case{60, 20000, 10000},
                 Case{200, 160000, 80000}}) {
    HeroModel::Ist().data = std::make_shared<HeroVo>(c.level);
    EXPECT_EQ(ReliveModel::ReliveCost(), c.relive) << "level " << c.level;
    EXPECT_EQ(ReliveModel::CureCost(), c.cure) << "level " << c.level;
  }
}

TEST_F(ReliveTest, AFallenHeroRevivesByItselfAtTheFifthTickAndPays) {
  SetHeroLevel(60);
  Start();
  GameModel::Ist().AddGold(int64_t{50000});
  log.clear();
  MonsterKills();
  // The loss is all that happens at first: no new monster and no refill until the revive.
  EXPECT_EQ(log, (std::vector<std::string>{"lost"}));
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Relive::ist->msg->text, "你被怪物2001击杀！\n5秒后自动复活");
  EXPECT_EQ(Relive::ist->cost->text, "复活需要消耗2万金币");
  EXPECT_EQ(Relive::ist->btnLable1->text, "复活");
  EXPECT_EQ(GameModel::Ist().dieNum, 1);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(fight().hero->hp, 0);

  Seconds(4);
  EXPECT_EQ(Relive::ist->msg->text, "你被怪物2001击杀！\n1秒后自动复活");
  EXPECT_EQ(Count("relive"), 0);
  Seconds(1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Count("relive"), 1);
  // 50000 less the level-60 price of 20000.
  EXPECT_EQ(GameModel::Ist().gold, 30000);
  EXPECT_EQ(fight().hero->hp, fight().hero->mhp);
  EXPECT_EQ(Count("reborn"), 1) << "one new monster";
  EXPECT_FALSE(Playing());
  Seconds(1);
  EXPECT_TRUE(Playing());
}

TEST_F(ReliveTest, TheButtonRevivesAtOnceAndAShortPurseRevivesFree) {
  SetHeroLevel(60);
  Start();
  // Far below the 20000 due at level 60. The revive still happens and the purse is left untouched,
  // not emptied.
  GameModel::Ist().AddGold(int64_t{100});
  MonsterKills();
  ASSERT_TRUE(Shown());
  ASSERT_TRUE(Relive::ist->yesBtn->Click());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(GameModel::Ist().gold, 100);
  EXPECT_EQ(fight().hero->hp, fight().hero->mhp);
  // One second longer than the countdown, so a timer left running would have raised a second
  // revive.
  Seconds(6);
  EXPECT_EQ(Count("relive"), 1) << "the countdown stops with the window";
}

TEST_F(ReliveTest, EachOfTwoDeathsRevivesOnceWithOneNewMonster) {
  Start();
  EXPECT_EQ(Relive::ist, nullptr);
  for (int death = 1; death <= 2; ++death) {
    log.clear();
    // The monster comes with the revive, but its fight starts a second later; without this wait
    // the second round would not be playing yet.
    Seconds(1);
    ASSERT_TRUE(Playing());
    MonsterKills();
    EXPECT_EQ(Relive::ist->cost->text, "") << "no price below level 50";
    ASSERT_TRUE(Relive::ist->yesBtn->Click());
    EXPECT_EQ(Count("relive"), 1);
    EXPECT_EQ(Count("reborn"), 1) << "death " << death;
    EXPECT_EQ(fight().hero->hp, fight().hero->mhp);
  }
  EXPECT_EQ(GameModel::Ist().dieNum, 2);
}

TEST_F(ReliveTest, ARevivedHeroReturnsToTheLastNormalMap) {
  Start();
  BossModel::num = 5;
  // Makes 102 the last normal map, so the return below cannot be mistaken for one to the starting
  // map 101.
  maps().IntoMap(102);
  maps().GetData(301)->bossState = 1;
  maps().IntoMap(301);
  ASSERT_EQ(MapId(), 301);
  Seconds(1);
  fight().on_challenge = true;
  MonsterKills();
  // The loss ends the challenge at once, while the change of map is left to the revive.
  EXPECT_FALSE(fight().on_challenge);
  EXPECT_EQ(MapId(), 301) << "a lost fight waits for the revive";
  ASSERT_TRUE(Relive::ist->yesBtn->Click());
  EXPECT_EQ(MapId(), 102);
  EXPECT_EQ(fight().mon->id, 2001);
}

}  // namespace
