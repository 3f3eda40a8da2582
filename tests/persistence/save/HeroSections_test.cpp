/*
 * Reads hero sections and checks which keys may be absent or null, which faults refuse the load,
 * and whether stones and a badge raised in play return with equal stats. The hand-written texts
 * carry a fixed code in the code slot and so skip the digest comparison, while the round trip
 * reads back what SaveDataModel::GameData wrote. Either way ReadGame puts the result into the
 * shared HeroModel instance, so each test looks there and not at a return value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

TEST_F(RecordReadTest, HeroOptionalKeysNullsAndTheirDefaults) {
  // A null skill list is accepted and read as empty, and the absent "life" leaves that stone at
  // level 0.
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"hero":{"lv":5,"exp":7,"atks":3,"skill":null})")));
  const auto& h = *HeroModel::Ist().data;
  EXPECT_EQ(h.level, 5);
  EXPECT_EQ(h.atkStone1->level, 3) << "the first attack stone from \"atks\"";
  EXPECT_EQ(h.lifeStone->level, 0);
  EXPECT_TRUE(h.skills.empty());
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"hero":{"atks1":4,"atks":3,"exp":7,"lv":5})")));
  EXPECT_EQ(HeroModel::Ist().data->atkStone1->level, 4) << "\"atks1\" wins over \"atks\" in any text order";
}

TEST_F(RecordReadTest, AMissingHeroKeyOrAValueOutOfItsWidthFailsTheWholeLoad) {
  // Each text has one fault: no "exp", a level of 2147483648 (one more than an int32_t holds), a
  // null stone level, a skill without "lv", an array in place of the object.
  ExpectEachRejected({
      R"("hero":{"lv":5})",
      R"("hero":{"lv":2147483648,"exp":0})",
      R"("hero":{"lv":5,"exp":0,"life":null})",
      R"("hero":{"lv":5,"exp":0,"skill":[{"id":1}]})",
      R"("hero":[])",
  });
}

// Stone tables of levels 0 to 3: the step to level n costs n pieces of goods 15 and asks for hero
// level n; the badge's level n has power 300 n and its step costs 100 gold.
void SmallStoneTables() {
  // The tables are static and shared, so they are emptied first; otherwise rows already loaded
  // would stay beside the small ones.
  ConfigData::lifeStoneDic.Clear();
  ConfigData::defStoneDic.Clear();
  ConfigData::atkStoneDic.Clear();
  ConfigData::gbadgeDic.Clear();
  // A generic lambda, because the three stone row types are unrelated here but share these field
  // names.
  const auto fill = [](auto& r, int32_t lv) {
    r.level = lv;
    r.stid = 15;
    r.snum = lv;
    r.atk = 3 * lv;
    r.def = 2 * lv;
    r.mhp = 50 * lv;
    r.atk_per = 100 * lv;
  };
  for (int32_t lv = 0; lv <= 3; ++lv) {
    Base_lifeStone life;
    fill(life, lv);
    ConfigData::lifeStoneDic.Add(lv, std::make_shared<const Base_lifeStone>(life));
    Base_defStone def;
    fill(def, lv);
    ConfigData::defStoneDic.Add(lv, std::make_shared<const Base_defStone>(def));
    for (int32_t type = 1; type <= 4; ++type) {
      Base_atkStone atk;
      fill(atk, lv);
      atk.type = type;
      // Attack rows are kept as one list per stone type. They are pushed from level 0 upwards, so
      // a row's index equals its level.
      ConfigData::atkStoneDic.GetOrAdd(type).push_back(std::make_shared<const Base_atkStone>(atk));
    }
    Base_gbadge badge;
    badge.id = lv;
    badge.exp = 100;
    badge.pow = 300 * lv;
    ConfigData::gbadgeDic.Add(lv, std::make_shared<const Base_gbadge>(badge));
  }
}

TEST_F(RecordReadTest, StonesAndBadgeRaisedInPlayComeBackEqual) {
  SmallStoneTables();
  // Level 30 is far above the hero level 3 that the highest step asks for.
  HeroModel::Ist().data = std::make_shared<HeroVo>(30);
  HeroModel::Ist().UpdateHero();
  // Enough for every step below: the stones use 3 + 1 + 6 + 1 = 11 goods of the 100, and the three
  // badge steps use 300 of the 1000 gold.
  GoodsModel::Ist().AddData(15, 100);
  GameModel::Ist().gold = 1000;
  HeroVo& hero = *HeroModel::Ist().data;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(hero.lifeStone->UpLevel());
  ASSERT_TRUE(hero.defStone->UpLevel());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(hero.atkStone1->UpLevel());
  ASSERT_TRUE(hero.atkStone3->UpLevel());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(hero.gbadge->UpLevel());
  // A copy is needed because the model's hero is replaced below, after which the reference may no
  // longer name a living object.
  const HeroVo saved = hero;

  const std::string text = SaveDataModel::GameData();
  // The first attack stone is written twice, as "atks" and as "atks1", both 3 here.
  EXPECT_NE(text.find(R"("life":2,"defs":1,"gbadge":3,"atks":3,"atks1":3,"atks2":0,"atks3":1,"atks4":0,)"),
            std::string::npos)
      << "the levels in their fixed key order";
  // A new hero without raised stones, so the levels checked below can come only from the text.
  HeroModel::Ist().data = std::make_shared<HeroVo>(1);
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));

  const HeroVo& h = *HeroModel::Ist().data;
  EXPECT_EQ(h.lifeStone->level, 2);
  EXPECT_EQ(h.defStone->level, 1);
  EXPECT_EQ(h.atkStone1->level, 3);
  EXPECT_EQ(h.atkStone2->level, 0);
  EXPECT_EQ(h.atkStone3->level, 1);
  EXPECT_EQ(h.atkStone3->type, 3);
  EXPECT_EQ(h.gbadge->level, 3);
  EXPECT_EQ(h.atkStone1->basic, saved.atkStone1->basic) << "the row of the level looked up again";
  EXPECT_EQ(h.lifeStone->basic, saved.lifeStone->basic);
  EXPECT_EQ(std::make_tuple(h.gbadge->atk, h.gbadge->def, h.gbadge->mhp),
            std::make_tuple(saved.gbadge->atk, saved.gbadge->def, saved.gbadge->mhp));
  EXPECT_EQ(h.gbadge->atk, 150) << "power 900: the badge's stats recomputed";
  EXPECT_EQ(std::make_tuple(h.atk, h.def, h.mhp, h.power),
            std::make_tuple(saved.atk, saved.def, saved.mhp, saved.power));
  EXPECT_FALSE(h.lifeStone->other || h.defStone->other || h.atkStone1->other) << "the player's own records";
}

}  // namespace
