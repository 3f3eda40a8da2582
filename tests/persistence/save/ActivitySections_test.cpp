/*
 * Checks how the activity section is written to and read from the save text. One test saves known
 * values, wipes the models and loads the text back; the other swaps damaged sections into a good
 * save and expects the load to fail without touching the models. Both fill ActivityModel through
 * the helpers below.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "liveops/activity/ActivityModel.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

// Sets the whole activity state at once, both the static day and stamp and the members of the
// shared instance. The list is taken by value and moved in.
void SetActivity(int32_t day, int32_t ts, ActivityTaskVoList list, int32_t tl, int32_t ta, int32_t tv) {
  ActivityModel& m = ActivityModel::Ist();
  ActivityModel::wlc_day = day;
  ActivityModel::ts = ts;
  m.list = std::move(list);
  m.total_lbox = tl;
  m.total_adv = ta;
  m.total_vip = tv;
}

// Takes the progress before the claimed flag, while the save writes them the other way round:
// Task(7, 20, 0) becomes {"id":7,"reward":0,"num":20}.
std::shared_ptr<ActivityTaskVo> Task(int32_t id, int32_t num, int32_t reward) {
  return std::make_shared<ActivityTaskVo>(id, num, reward);
}

}  // namespace

// The day, its stamp, every task with its progress and claimed flag, and the totals come back.
TEST_F(SaveTest, ActivityStateLoadsBackEqual) {
  SetActivity(3, 1699977600, {Task(1, 3, 1), Task(7, 20, 0), Task(999, 5, 0)}, 4, -2, 7);
  const std::string text = SaveDataModel::GameData();
  EXPECT_NE(text.find(R"("exchange":{"cev":null,"aev":null},"activity":{"wd":3,"ts":1699977600,"list":[)"
                      R"({"id":1,"reward":1,"num":3},{"id":7,"reward":0,"num":20},{"id":999,"reward":0,"num":5}],)"
                      R"("tl":4,"ta":-2,"tv":7},"limit":)"),
            std::string::npos)
      << text;

  // Wipes the state so that the values found after the load can only come from the text.
  SetActivity(0, 0, {}, 0, 0, 0);
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  const ActivityModel& m = ActivityModel::Ist();
  EXPECT_EQ(ActivityModel::wlc_day, 3);
  EXPECT_EQ(ActivityModel::ts, 1699977600);
  ASSERT_EQ(m.list.size(), 3u);
  EXPECT_EQ(m.list[0]->reward, 1);
  EXPECT_EQ(m.list[1]->num, 20);
  EXPECT_EQ(m.list[2]->basic->num, 0) << "an id not in the table gets an empty row";
  EXPECT_EQ(m.total_adv, -2);
  // Saving again must give the identical text, which also covers the fields not compared one by
  // one.
  EXPECT_EQ(SaveDataModel::GameData(), text);
}

// A claimed flag other than 0 or 1, a counter below 0 or a wrong type rejects the save and
// leaves the activity as it was.
TEST_F(SaveTest, AnActivitySectionOutOfRangeRejectsTheSave) {
  SetActivity(2, 1699977600, {Task(1, 2, 0)}, 0, 0, 0);
  const std::string text = SaveDataModel::GameData();
  const std::string from =
      R"("activity":{"wd":2,"ts":1699977600,"list":[{"id":1,"reward":0,"num":2}],"tl":0,"ta":0,"tv":0})";
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << text;
  // Copies the good save before replacing the section, so no damaged case carries over into the
  // next.
  const auto with = [&](const std::string& to) { return std::string(text).replace(at, from.size(), to); };
  // 2147483648 is one more than a signed 32-bit number holds. The other cases include a missing
  // claimed flag, text in place of a number and an array in place of the section.
  for (const char* bad : {R"("activity":{"wd":-1})", R"("activity":{"list":[{"id":1,"reward":2,"num":0}]})",
                          R"("activity":{"list":[{"id":1,"num":0}]})", R"("activity":{"tl":2147483648})",
                          R"("activity":{"list":[{"id":1,"reward":0,"num":"3"}]})", R"("activity":[1])"}) {
    EXPECT_FALSE(savecheck::LoadLeavesModelsOnFailure(with(bad))) << bad;
    EXPECT_EQ(ActivityModel::wlc_day, 2) << bad;
    EXPECT_EQ(ActivityModel::Ist().list.size(), 1u) << bad;
  }
}
