/*
 * Checks the boss section of the save: the three static counters of BossModel are set, written
 * with GameData and read back with ReadGame. Sections with missing keys or impossible counts are
 * then put into the same text, to show which ones still load and that a refused load leaves the
 * counters alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "combat/challenges/BossModel.h"
#include "tests/persistence/save/SaveFixture.h"

// The boss counters survive a quit, in the order challenges, sweeps, day.
TEST_F(SaveTest, BossChallengesSweepsAndTheirDayComeBack) {
  BossModel::num = 12;
  BossModel::raid_num = 40;
  BossModel::ts = 1699977600;
  const std::string text = SaveDataModel::GameData();
  EXPECT_NE(text.find(R"("boss":{"n":12,"rn":40,"t":1699977600})"), std::string::npos);

  // Zeroes all three counters so that a load which restores nothing cannot pass.
  BossModel::num = BossModel::raid_num = BossModel::ts = 0;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(BossModel::num, 12);
  EXPECT_EQ(BossModel::raid_num, 40);
  EXPECT_EQ(BossModel::ts, 1699977600);
  EXPECT_EQ(SaveDataModel::GameData(), text);
}

// Without "rn" the sweeps stay as they are; without "n" or "t", or with counts play never
// writes, the load fails and nothing is restored.
TEST_F(SaveTest, ABossSectionWithoutItsDayCountOrOutOfRangeRejectsTheSave) {
  BossModel::num = 12;
  BossModel::raid_num = 40;
  BossModel::ts = 1699977600;
  const std::string text = SaveDataModel::GameData();
  GameModel::GameState = GAME_STATE::no_game;
  const std::string from = R"("boss":{"n":12,"rn":40,"t":1699977600})";
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  const auto with = [&](const std::string& to) { return std::string(text).replace(at, from.size(), to); };

  // Differs from the 40 in the original save, so the check can tell a value that was kept from one
  // that was loaded.
  BossModel::raid_num = 7;
  ASSERT_TRUE(SaveDataModel::ReadGame(with(R"("boss":{"n":3,"t":1699977600})")));
  EXPECT_EQ(BossModel::num, 3);
  EXPECT_EQ(BossModel::raid_num, 7);

  // A count of 36 challenges is refused although 12 loads, so the challenges have an upper limit
  // as well as a lower one.
  for (const char* bad :
       {R"("boss":{"rn":40,"t":1699977600})", R"("boss":{"n":12,"rn":40})", R"("boss":{"n":36,"rn":40,"t":1699977600})",
        R"("boss":{"n":-1,"rn":40,"t":1699977600})", R"("boss":{"n":12,"rn":-5,"t":1699977600})"}) {
    // Sets values that occur in none of the damaged sections, so even a partly applied load would
    // show.
    BossModel::num = 1;
    BossModel::raid_num = 2;
    EXPECT_FALSE(SaveDataModel::ReadGame(with(bad))) << bad;
    EXPECT_EQ(BossModel::num, 1) << bad;
    EXPECT_EQ(BossModel::raid_num, 2) << bad;
  }
}
