#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "liveops/draws/BoxModel.h"
#include "tests/persistence/save/SaveFixture.h"

// The gold chests, both free-use times and today's draws survive a quit; the due flags are
// rebuilt by the tick and not saved.
TEST_F(SaveTest, TheLootBoxTimesAndCountersComeBack) {
  BoxModel::gold_ts = 12;
  BoxModel::gold_cd = 1700007201;
  BoxModel::box10_cd = 1700043200;
  BoxModel::spinwheel_cd = 1700021600;
  BoxModel::n_ts = 1700064000;
  BoxModel::boxnum = 30;
  BoxModel::free_state = BoxModel::sw_free_state = 1;
  const std::string text = SaveDataModel::GameData();
  EXPECT_NE(text.find(R"("box":{"gold_ts":12,"gold_cd":1700007201,"box10_cd":1700043200,"sw_cd":1700021600,)"
                      R"("n_ts":1700064000,"boxnum":30})"),
            std::string::npos);

  BoxModel::gold_ts = BoxModel::box10_cd = BoxModel::spinwheel_cd = BoxModel::n_ts = BoxModel::boxnum = 0;
  BoxModel::gold_cd = 0;
  BoxModel::free_state = BoxModel::sw_free_state = 0;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(BoxModel::gold_ts, 12);
  EXPECT_EQ(BoxModel::gold_cd, 1700007201);
  EXPECT_EQ(BoxModel::box10_cd, 1700043200);
  EXPECT_EQ(BoxModel::spinwheel_cd, 1700021600);
  EXPECT_EQ(BoxModel::n_ts, 1700064000);
  EXPECT_EQ(BoxModel::boxnum, 30);
  EXPECT_EQ(BoxModel::free_state, 0);
  EXPECT_EQ(BoxModel::sw_free_state, 0);
  EXPECT_EQ(SaveDataModel::GameData(), text);
}

// A chest count above twelve, a negative time or count, and a next-chest time beyond 32 bits
// fail the load, and nothing is restored.
TEST_F(SaveTest, LootBoxValuesPlayNeverWritesRejectTheSave) {
  BoxModel::gold_ts = 3;
  const std::string text = SaveDataModel::GameData();
  GameModel::GameState = GAME_STATE::no_game;
  const std::pair<const char*, const char*> cases[] = {
      {R"("gold_ts":3)", R"("gold_ts":13)"},   {R"("gold_cd":0)", R"("gold_cd":2147483648)"},
      {R"("box10_cd":0)", R"("box10_cd":-1)"}, {R"("sw_cd":0)", R"("sw_cd":"0")"},
      {R"("boxnum":0)", R"("boxnum":-10)"},
  };
  for (const auto& [from, to] : cases) {
    std::string bad = text;
    const size_t at = bad.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bad.replace(at, std::string(from).size(), to);
    BoxModel::gold_ts = 5;
    EXPECT_FALSE(SaveDataModel::ReadGame(bad)) << to;
    EXPECT_EQ(BoxModel::gold_ts, 5) << to;
  }
}
