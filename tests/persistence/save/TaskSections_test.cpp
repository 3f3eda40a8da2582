/*
 * Round-trips the task lists, flags and day stamp through the save text, then feeds the reader
 * task records it must refuse. The first test fills the shared TaskModel, writes it with GameData,
 * blanks it and reads the text back, so the values checked at the end have to come from the text.
 * The second reads small hand-made texts and needs a hero in place, because a record with no
 * progress takes its number from the hero's level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "growth/hero/HeroModel.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

// Copies id and progress out of the shared pointers. Comparing the lists themselves would compare
// addresses, which differ after a load.
std::vector<std::pair<int32_t, int64_t>> Pairs(const TaskVoList& l) {
  std::vector<std::pair<int32_t, int64_t>> out;
  for (const auto& t : l) out.emplace_back(t->id, t->num);
  return out;
}

// Every list in its order, the flags and the day stamp; a task of progress 0 comes back seeded
// from the game state of the load.
TEST_F(RecordReadTest, TaskListsAndFlagsLoadBackEqual) {
  TaskModel& m = TaskModel::Ist();
  // The ids stand out of numeric order, so a reader or writer that sorted them would fail.
  // 2147483647 is the largest progress the reader takes; one more is refused in the next test.
  m.achievement = {std::make_shared<TaskVo>(10401, 2147483647), std::make_shared<TaskVo>(10001, 7)};
  m.daily = {std::make_shared<TaskVo>(2001, 3)};
  m.vipDaily = {};
  m.main = {std::make_shared<TaskVo>(201, 4)};
  m.consume = {std::make_shared<TaskVo>(4001, 12), std::make_shared<TaskVo>(4002, 0)};
  TaskModel::consume_init = 1;
  TaskModel::ts = 1699977600;
  TaskModel::daily_reward = 1;
  const std::string text = SaveDataModel::GameData();
  ASSERT_NE(text.find(R"("consume_init":1,"achievement":[{"id":10401,"num":2147483647},{"id":10001,"num":7}],)"),
            std::string::npos)
      << text;
  ASSERT_NE(text.find(R"("vipDaily":null,"main":[{"id":201,"num":4}],)"), std::string::npos);
  ASSERT_NE(text.find(R"("daily_ts":1699977600,"daily_reward":1,)"), std::string::npos);

  // Taken before the lists are cleared; the pairs hold plain values and outlive the tasks.
  const auto ach = Pairs(m.achievement), daily = Pairs(m.daily), main = Pairs(m.main), consume = Pairs(m.consume);
  m.achievement.clear();
  m.daily.clear();
  m.main.clear();
  m.consume.clear();
  // Written as null above, the list now gets one entry, so that a null that is skipped can be told
  // from a null that empties the list.
  m.vipDaily = {std::make_shared<TaskVo>(201, 1)};
  TaskModel::consume_init = TaskModel::ts = TaskModel::daily_reward = 0;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(Pairs(m.achievement), ach);
  EXPECT_EQ(Pairs(m.daily), daily);
  EXPECT_EQ(Pairs(m.main), main);
  EXPECT_EQ(Pairs(m.consume), consume);
  EXPECT_EQ(m.vipDaily.size(), 1u) << "a null list leaves the list as it was";
  EXPECT_EQ(m.main[0]->basic->id, 201) << "the rows are looked up";
  EXPECT_EQ(TaskModel::consume_init, 1);
  EXPECT_EQ(TaskModel::ts, 1699977600);
  EXPECT_EQ(TaskModel::daily_reward, 1);
  // The entry put in by hand would be written in place of null and spoil the text comparison.
  m.vipDaily.clear();
  EXPECT_EQ(SaveDataModel::GameData(), text);
}

TEST_F(RecordReadTest, ATaskRecordOfProgressZeroIsSeededAndBadRecordsAreRejected) {
  HeroModel::Ist().data = std::make_shared<HeroVo>(14);
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"achievement":[{"id":10401,"num":0},null])")));
  ASSERT_EQ(TaskModel::Ist().achievement.size(), 1u);
  EXPECT_EQ(TaskModel::Ist().achievement[0]->num, 14) << "a level task starts at the hero's level";
  // Each text breaks one rule: a number past the range or below 0, a missing num or id, an object
  // or array of the wrong shape, a flag of 2, or a string where a number belongs.
  ExpectEachRejected({
      R"("achievement":[{"id":10401,"num":2147483648}])",
      R"("achievement":[{"id":10401,"num":-1}])",
      R"("main":[{"id":201}])",
      R"("daily":[{"num":1}])",
      R"("consume":{"id":1,"num":1})",
      R"("vipDaily":[[1,2]])",
      R"("daily_ts":-5)",
      R"("daily_reward":2)",
      R"("consume_init":"1")",
  });
}

}  // namespace
