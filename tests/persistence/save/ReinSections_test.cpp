/*
 * Checks the "rein" section, which holds a level, experience and a list of items, from its exact
 * text through to the hero who gains stats from it. Stats are not stored: the load derives them
 * from level and type, and ReinState gathers stored and derived numbers so that one comparison
 * covers both. The last test goes through a saved file and LoginManager, since the hero takes the
 * rebirth stats when the game starts and not when the text is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ServerTime.h"
#include "framework/core/LoginManager.h"
#include "framework/economy/GameModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/ReinModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using savecheck::Placeholder;

// The rebirth state as (level, experience, limit, attack, [type, level, attack, life, power]...).
std::vector<int64_t> ReinState() {
  const ReinModel& m = ReinModel::Ist();
  // One flat vector, so a single comparison covers the list's length, its order and every number.
  // Quality is left out.
  std::vector<int64_t> out{m.data->level, m.data->exp, m.data->exp_lim, m.data->atk, m.data->power};
  for (const auto& item : m.list)
    out.insert(out.end(), {item->basic->type, item->level, item->atk, item->mhp, item->power});
  return out;
}

TEST_F(RecordReadTest, RebirthStateSavesAndLoadsBackEqual) {
  ReinModel& m = ReinModel::Ist();
  m.data->Config(2);
  // Set after Config, at the highest int64_t value, to show that it passes through the text
  // without loss of digits.
  m.data->exp = 9223372036854775807;
  m.list = {std::make_shared<ReinEquipVo>(1, 5), std::make_shared<ReinEquipVo>(3, 0),
            std::make_shared<ReinEquipVo>(8, 100)};
  const std::vector<int64_t> before = ReinState();
  // Guards the comparison below: with zero stats, a load that computed nothing would look equal.
  ASSERT_GT(before[3], 0) << "level 2 has stats";
  const std::string text = SaveDataModel::GameData();
  ASSERT_NE(text.find(R"("rein":{"lv":2,"exp":9223372036854775807,"list":[{"t":1,"q":5,"lv":5},)"
                      R"({"t":3,"q":5,"lv":0},{"t":8,"q":5,"lv":100}]})"),
            std::string::npos)
      << text;

  m.data = std::make_shared<ReinVo>();
  m.list.clear();
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(ReinState(), before);
  EXPECT_EQ(SaveDataModel::GameData(), text);

  // Config changes the level and leaves the experience, which still stands at its highest value in
  // the text below.
  m.data->Config(0);
  m.list.clear();
  EXPECT_NE(SaveDataModel::GameData().find(R"("rein":{"lv":0,"exp":9223372036854775807,"list":null})"),
            std::string::npos)
      << "an empty list is written as null";
}

TEST_F(RecordReadTest, RebirthQualityIsNotReadBackAndNullsLeaveWhatWasThere) {
  ReinModel& m = ReinModel::Ist();
  // Covers several tolerated forms at once: an unknown key "x", a null entry that is skipped, a
  // quality of 0 that is ignored, an item without "q", and keys in another order.
  ASSERT_TRUE(SaveDataModel::ReadGame(
      Placeholder(R"(,"rein":{"x":1,"list":[null,{"t":2,"q":0,"lv":3},{"lv":4,"t":4}],"lv":1})")));
  EXPECT_EQ(m.data->level, 1);
  EXPECT_EQ(m.data->exp, 0) << "an absent key leaves the value";
  ASSERT_EQ(m.list.size(), 2u);
  EXPECT_EQ(m.list[0]->basic->qua, (*ConfigData::reinEquipDic.Find(2))->qua) << "the quality comes from the row";
  EXPECT_EQ(m.list[1]->level, 4);
  // Loads over the state of the first text, so the level of 1 and the two items must be what that
  // load left.
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"rein":{"lv":null,"exp":7,"list":null})")));
  EXPECT_EQ(m.data->level, 1);
  EXPECT_EQ(m.data->exp, 7);
  EXPECT_EQ(m.list.size(), 2u) << "a null list leaves the list";
}

TEST_F(RecordReadTest, RebirthValuesPlayNeverMakesFailTheWholeLoad) {
  // One item more than the 100 accepted; each is valid by itself, so the length is what gets
  // refused.
  std::string longList;
  for (int i = 0; i < 101; ++i) longList += (i ? "," : "") + std::string(R"({"t":1,"q":5,"lv":1})");
  const std::string tooMany = R"("rein":{"list":[)" + longList + "]}";
  // Missing type or level, wrong kinds of value and numbers out of range are all refused. The item
  // level 101 is one above the 100 that the round trip loads.
  ExpectEachRejected({
      R"("rein":{"lv":31})",
      R"("rein":{"lv":-1})",
      R"("rein":{"lv":"2"})",
      R"("rein":{"exp":-1})",
      R"("rein":{"exp":1.5})",
      R"("rein":{"list":[{"t":99,"q":5,"lv":1}]})",
      R"("rein":{"list":[{"t":1,"q":5,"lv":101}]})",
      R"("rein":{"list":[{"t":1,"q":5,"lv":-1}]})",
      R"("rein":{"list":[{"t":1,"q":5}]})",
      R"("rein":{"list":[{"q":5,"lv":1}]})",
      R"("rein":{"list":{}})",
      R"("rein":[])",
      tooMany.c_str(),
  });
}

// A game saved with rebirth level 2 and one rebirth item, loaded in a fresh process: the hero
// takes their stats at the game start, its caps follow the rebirth level, and the main screen
// shows the rebirth level.
TEST_F(NewGameTest, RebirthStatsAndCapsOfALoadedSaveReachTheHero) {
  ServerTime::time = 1700000000;  // a real clock: no boost of the save is still running
  HeroModel::Ist().data = std::make_shared<HeroVo>(205);
  HeroModel::Ist().data->exp = 77;
  ReinModel::Ist().data->Config(2);
  ReinModel::Ist().data->exp = 123;
  ReinModel::Ist().list = {std::make_shared<ReinEquipVo>(1, 10)};
  // Brings the rebirth stats into the hero before the expected attack and power are noted.
  HeroModel::Ist().ReinChange();
  const int32_t atk = HeroModel::Ist().data->atk;
  const int64_t power = HeroModel::Ist().data->power;
  const BasePro rein = ReinModel::Ist().CalcHeroRein();
  ASSERT_GT(rein.atk, ReinModel::Ist().data->atk) << "the item adds attack";
  ASSERT_GT(SaveDataModel::SaveGame(), 0);

  HeroModel::Ist().data = std::make_shared<HeroVo>(1);
  ReinModel::Ist().data = std::make_shared<ReinVo>();
  ReinModel::Ist().list.clear();
  GameModel::GameState = GAME_STATE::no_game;
  LoginManager::Ist().LoadGame();
  ASSERT_EQ(GameModel::GameState, GAME_STATE::in_game);
  // One frame runs before the screen's text is read, so the main screen can show the loaded state.
  frames.Step();

  HeroVo& hero = *HeroModel::Ist().data;
  EXPECT_EQ(hero.level, 205);
  EXPECT_EQ(hero.reinPro.atk, rein.atk);
  EXPECT_EQ(hero.reinPro.mhp, rein.mhp);
  EXPECT_EQ(hero.reinPro.crit, rein.crit);
  EXPECT_EQ(hero.atk, atk);
  EXPECT_EQ(hero.power, power);
  EXPECT_EQ(ReinModel::Ist().data->exp, 123);
  EXPECT_EQ(testsupport::TextAt("*/UIMain/top/lvTxt"), "2转205级");

  // Half of the int64_t maximum is far more than the levels need, yet leaves room to be added to
  // the experience already held without overflow.
  hero.AddExp(int64_t{std::numeric_limits<int64_t>::max() / 2});
  EXPECT_EQ(hero.level, 220) << "the goods and idle experience cap of rebirth level 2";
  // Replaces the model's hero, so the earlier reference must not be used from here on.
  HeroVo& killer = *(HeroModel::Ist().data = std::make_shared<HeroVo>(199));
  killer.exp = std::numeric_limits<int64_t>::max() / 2;
  // The int32_t overload is the kill gain. A gain of 0 is enough, because the experience set above
  // already pays for the levels up to the cap.
  killer.AddExp(int32_t{0});
  EXPECT_EQ(killer.level, 240) << "one kill gain below 200 reaches the kill cap of rebirth level 2";
}

}  // namespace
