/*
 * Round-trips the tower section of the save and checks the limits its reader enforces. SetTower
 * puts the shared TowerModel into a known state, GameData writes it, and a second SetTower or a
 * clear wipes it, so that what ReadGame restores must come from the text. The range test swaps the
 * section inside a complete save, which leaves the rest of the text good.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "combat/challenges/TowerModel.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

// Sets the five fields together, so no value of an earlier step remains. The pot is taken by value
// and moved in.
void SetTower(int32_t lv, int32_t ex, GoodsVoList rs, int32_t ts, int32_t rn) {
  TowerModel& m = TowerModel::Ist();
  m.towerLevel = lv;
  m.ex_reward = ex;
  m.rewards = std::move(rs);
  m.ts = ts;
  m.reset_num = rn;
}

// Makes new stacks on each call, so two pots built here share no objects.
GoodsVoList Goods(std::initializer_list<std::pair<int32_t, int64_t>> stacks) {
  GoodsVoList out;
  for (auto [id, num] : stacks) out.push_back(std::make_shared<GoodsVo>(id, num));
  return out;
}

}  // namespace

// The floor, the kept counter, the pot, the day and the reset left come back; the pot comes back
// sorted by goods id.
TEST_F(SaveTest, TowerStateLoadsBackEqual) {
  SetTower(37, -5, Goods({{2, 37000000}, {13, 2}, {301, 1}}), 1699977600, 1);
  const std::string text = SaveDataModel::GameData();
  EXPECT_NE(text.find(R"("tower":{"lv":37,"ex":-5,"rs":[{"id":2,"num":37000000},{"id":13,"num":2},)"
                      R"({"id":301,"num":1}],"ts":1699977600,"rn":1})"),
            std::string::npos);

  SetTower(1, 0, {}, 0, 0);
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  const TowerModel& m = TowerModel::Ist();
  EXPECT_EQ(m.towerLevel, 37);
  EXPECT_EQ(m.ex_reward, -5);
  EXPECT_EQ(m.ts, 1699977600);
  EXPECT_EQ(m.reset_num, 1);
  // Writing the restored state again also compares the pot, which is not checked entry by entry
  // here.
  EXPECT_EQ(SaveDataModel::GameData(), text);

  // The ids go in as 301, 2, 23 and must come back as 2, 23, 301, each with its own amount.
  SetTower(5, 0, Goods({{301, 1}, {2, 5000000}, {23, 1}}), 0, 0);
  const std::string unsorted = SaveDataModel::GameData();
  TowerModel::Ist().rewards.clear();
  ASSERT_TRUE(SaveDataModel::ReadGame(unsorted));
  ASSERT_EQ(m.rewards.size(), 3u);
  EXPECT_EQ(m.rewards[0]->id, 2);
  EXPECT_EQ(m.rewards[1]->id, 23);
  EXPECT_EQ(m.rewards[2]->id, 301);
  EXPECT_EQ(m.rewards[2]->num, 1);
}

// Values play never writes reject the save and leave the tower as it was; a null pot leaves it.
TEST_F(SaveTest, ATowerSectionOutOfRangeRejectsTheSave) {
  SetTower(12, 0, Goods({{2, 1000000}}), 1699977600, 0);
  const std::string text = SaveDataModel::GameData();
  // Has to match what the writer makes of the state above, character for character, or the next
  // check stops the test.
  const std::string from = R"("tower":{"lv":12,"ex":0,"rs":[{"id":2,"num":1000000}],"ts":1699977600,"rn":0})";
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  // Works on a copy, so each case starts from the good text again.
  const auto with = [&](const std::string& to) { return std::string(text).replace(at, from.size(), to); };

  // Floor 201 is refused while 200 loads below, and 2147483648 is one past the 32-bit range
  // although a negative counter is accepted above.
  for (const char* bad : {R"("tower":{"lv":0})", R"("tower":{"lv":-3})", R"("tower":{"lv":201})", R"("tower":{"rn":2})",
                          R"("tower":{"rn":-1})", R"("tower":{"ts":-1})", R"("tower":{"ex":2147483648})",
                          R"("tower":{"rs":[{"id":2,"num":-1}]})", R"("tower":{"rs":[{"id":2}]})", R"("tower":[1])"}) {
    EXPECT_FALSE(savecheck::LoadLeavesModelsOnFailure(with(bad))) << bad;
    EXPECT_EQ(TowerModel::Ist().towerLevel, 12) << bad;
  }

  ASSERT_TRUE(SaveDataModel::ReadGame(with(R"("tower":{"lv":200,"rs":null,"future":1})")));
  EXPECT_EQ(TowerModel::Ist().towerLevel, 200);
  EXPECT_EQ(TowerModel::Ist().rewards.size(), 1u) << "a null pot leaves the pot";
  EXPECT_EQ(TowerModel::Ist().ts, 1699977600) << "an absent key leaves its field";
}
