#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/challenges/LimitModel.h"
#include "framework/data/ConfigData.h"
#include "framework/ui/ColorUtil.h"
#include "liveops/activity/ActivityManager.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/activity/ActivityTaskWindow.h"
#include "liveops/activity/SignManager.h"
#include "liveops/activity/SignModel.h"
#include "liveops/gifts/ExchangeModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/combat/IdleFixture.h"

namespace {
using C = ACTIVITY_TASK_COND_TYPE;
constexpr int32_t DAY = 86400;
}  // namespace

// The idle fixture with an activity table of the test's own rows; the game clock stands still
// at T0 unless a test moves it.
class ActivityTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    ConfigData::activityTaskDic.Clear();
  }
  struct Spec {
    int32_t id = 0;
    C type = C::adv;
    int32_t day = 1;
    int32_t num = 10;
    int32_t gem = 0;
    std::vector<std::vector<int32_t>> goods{};
    int32_t hide = 0;
  };
  static void Row(const Spec& s) {
    Base_activity_task r;
    r.id = s.id;
    r.type = static_cast<int32_t>(s.type);
    r.title = "活动" + std::to_string(s.id);
    r.day = s.day;
    r.num = s.num;
    r.gem = s.gem;
    r.goods = s.goods;
    r.hide = s.hide;
    ConfigData::activityTaskDic.Add(s.id, std::make_shared<const Base_activity_task>(r));
  }
  static ActivityModel& M() { return ActivityModel::Ist(); }
  static std::shared_ptr<ActivityTaskVo> Of(int32_t id) {
    for (const auto& t : M().list)
      if (t->id == id) return t;
    return nullptr;
  }
  static void Days(int32_t n) {
    ServerTime::time += n * DAY;
    Seconds(1);
  }
};

// The counter steps once on each day the game runs with the switch on, however many days lay
// between; while the switch is off neither the counter nor its stamp moves.
TEST_F(ActivityTest, PlayingOnCalendarDaysOneTwoAndFiveGivesDayThree) {
  M().Init();
  Seconds(1);
  EXPECT_EQ(ActivityModel::wlc_day, 0) << "switched off: no step";
  EXPECT_EQ(ActivityModel::ts, 0);
  ActivityModel::wlc_activity = 1;
  int updates = 0;
  ActivityModel::event_update.Add([&] { ++updates; });
  Seconds(1);
  EXPECT_EQ(ActivityModel::wlc_day, 1) << "calendar day 1";
  EXPECT_EQ(ActivityModel::ts, TimerModel::Today());
  Seconds(30);
  EXPECT_EQ(ActivityModel::wlc_day, 1);
  Days(1);
  EXPECT_EQ(ActivityModel::wlc_day, 2) << "calendar day 2";
  Days(3);
  EXPECT_EQ(ActivityModel::wlc_day, 3) << "calendar day 5";
  EXPECT_EQ(updates, 3);
  ActivityModel::wlc_activity = 0;
  Days(1);
  EXPECT_EQ(ActivityModel::wlc_day, 3);
  M().Init();  // a second start does not double the step
  ActivityModel::wlc_activity = 1;
  Days(1);
  EXPECT_EQ(ActivityModel::wlc_day, 4);
}

// Each code by its own rule, for every task of the code, announced whether or not it changed.
TEST_F(ActivityTest, EachCodeAppliesAReportByItsOwnRule) {
  Row({.id = 1, .type = C::sign, .num = 3});
  Row({.id = 2, .type = C::lbox, .num = 30});
  Row({.id = 3, .type = C::power, .num = 800});
  Row({.id = 4, .type = C::adv, .num = 3});
  Row({.id = 5, .type = C::adv, .num = 10});
  Row({.id = 6, .type = static_cast<C>(9), .num = 1});
  M().NewGameActivityTask();
  std::vector<int32_t> announced;
  ActivityModel::event_updateVo.Add([&](std::shared_ptr<ActivityTaskVo> t) { announced.push_back(t->id); });

  M().TaskCond(C::sign, 1);
  M().TaskCond(C::sign, 2);
  EXPECT_EQ(Of(1)->num, 0) << "below the target the sign day is ignored";
  M().TaskCond(C::sign, 3);
  EXPECT_EQ(Of(1)->num, 3);
  M().TaskCond(C::sign, 4);
  EXPECT_EQ(Of(1)->num, 4);
  EXPECT_EQ(announced, (std::vector<int32_t>{1, 1, 1, 1}));

  M().TaskCond(C::lbox, 10);
  M().TaskCond(C::lbox, 10);
  EXPECT_EQ(Of(2)->num, 20);

  M().TaskCond(C::power, 5000);
  Of(3)->reward = 1;
  M().TaskCond(C::power, 4000);
  EXPECT_EQ(Of(3)->num, 4000) << "a set code can fall, also after the claim";

  announced.clear();
  M().TaskCond(C::adv, 1);
  EXPECT_EQ(announced, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(Of(5)->num, 1);
  Of(5)->num = std::numeric_limits<int32_t>::max() - 1;
  M().TaskCond(C::adv, 5);
  EXPECT_EQ(Of(5)->num, std::numeric_limits<int32_t>::max()) << "additions stop at the 32-bit end";

  M().TaskCond(static_cast<C>(9), 1);
  EXPECT_EQ(Of(6)->num, 1) << "other codes add";
  EXPECT_EQ(Of(6)->CondStr(), "1/1");
  EXPECT_EQ(Of(2)->CondStr(), "20/30");
}

// A rise of combat power is reported while the activity runs, a power beyond 32 bits as the
// largest 32-bit value.
TEST_F(ActivityTest, APowerRiseBeyondThirtyTwoBitsReportsTheLargestValue) {
  Row({.id = 1, .type = C::power, .num = 800});
  M().NewGameActivityTask();
  const auto hero = HeroModel::Ist().data;
  hero->equipPro.SetPro(PTYPE::atk, 1000);
  HeroModel::Ist().UpdateHero();
  EXPECT_EQ(Of(1)->num, 0) << "switched off: no report";
  ActivityModel::wlc_activity = 1;
  ActivityModel::wlc_day = 1;
  hero->equipPro.SetPro(PTYPE::atk, 2000000000);
  HeroModel::Ist().UpdateHero();
  ASSERT_GT(hero->power, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Of(1)->num, std::numeric_limits<int32_t>::max());
}

// Stage, limit and bronze tasks start from the game state; a saved progress of 0 is seeded again.
TEST_F(ActivityTest, NewTasksAreSeededAndMissingRowsAppended) {
  Row({.id = 1, .type = C::stage, .num = 20});
  Row({.id = 2, .type = C::limit, .num = 3});
  LimitModel::Ist().limitLevel = 4;
  M().NewGameActivityTask();
  EXPECT_EQ(Of(1)->num, 40) << "the level of the highest challenge stage";
  EXPECT_EQ(Of(2)->num, 4);
  EXPECT_EQ(ActivityTaskVo(2, 0, 1).num, 4);
  EXPECT_EQ(ActivityTaskVo(2, 2, 0).num, 2);

  int updates = 0;
  ActivityModel::event_update.Add([&] { ++updates; });
  M().LoadConfigData();
  EXPECT_EQ(updates, 0) << "nothing to append";
  Row({.id = 3, .type = C::adv});
  M().list.erase(M().list.begin());
  M().LoadConfigData();
  EXPECT_EQ(updates, 1);
  ASSERT_EQ(M().list.size(), 3u);
  EXPECT_EQ(M().list[1]->id, 1);
  EXPECT_EQ(M().list[2]->id, 3);
}

// A claim pays a reached task of the list once its day has come, only once, and saves.
TEST_F(ActivityTest, AClaimedTaskIsPaidOnce) {
  Row({.id = 1, .type = C::adv, .day = 1, .num = 2, .gem = 50, .goods = {{14, 20}, {22}}});
  Row({.id = 2, .type = C::adv, .day = 2, .num = 1, .gem = 70});
  M().NewGameActivityTask();
  ActivityModel::wlc_day = 1;
  GameModel::Ist().gem = 0;
  const auto t = Of(1);
  EXPECT_FALSE(M().SubmitTask(t)) << "not reached";
  M().TaskCond(C::adv, 2);
  EXPECT_FALSE(M().SubmitTask(std::make_shared<ActivityTaskVo>(1, 2, 0))) << "not in the list";
  EXPECT_FALSE(M().SubmitTask(Of(2))) << "its day has not come";
  EXPECT_EQ(GameModel::Ist().gem, 0);

  std::vector<int32_t> announced;
  ActivityModel::event_updateVo.Add([&](std::shared_ptr<ActivityTaskVo> v) { announced.push_back(v->id); });
  ASSERT_TRUE(M().SubmitTask(t));
  EXPECT_EQ(GameModel::Ist().gem, 50);
  EXPECT_EQ(GoodsModel::Ist().GetNum(14), 20);
  EXPECT_EQ(GoodsModel::Ist().GetNum(22), 0) << "a pair without a count is skipped";
  EXPECT_TRUE(Toasted("提交任务成功，钻石 + 50"));
  EXPECT_EQ(t->reward, 1);
  EXPECT_EQ(announced, (std::vector<int32_t>{1}));
  EXPECT_FALSE(M().SubmitTask(t));
  EXPECT_EQ(GameModel::Ist().gem, 50);
  EXPECT_EQ(GoodsModel::Ist().GetNum(14), 20);
}

// The timed event's tab: switched on and within the two period ends, both included.
TEST_F(ActivityTest, TheTimedEventNeedsTheSwitchAndAValidPeriod) {
  const DateTime now = TimerModel::ToTime(TimerModel::NowTime());
  char buf[32];
  const auto text = [&](const DateTime& d) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return std::string(buf);
  };
  const std::string at = text(now), before = text(now.AddDays(-1)), after = text(now.AddDays(1));
  struct Case {
    int32_t on;
    std::vector<std::string> period;
    bool shown;
  };
  const std::vector<Case> cases = {
      {1, {before, after}, true},
      {1, {at, at}, true},
      {0, {before, after}, false},
      {1, {}, false},
      {1, {before}, false},
      {1, {after, before}, false},
      {1, {"明天", after}, false},
      {1, {"2023-02-30 00:00:00", after}, false},
      {1, {before.substr(0, 10), after.substr(0, 10)}, true},
  };
  for (const Case& c : cases) {
    ActivityModel::task_activity = c.on;
    ActivityModel::task_period = c.period;
    EXPECT_EQ(ActivityModel::TimedEventOn(), c.shown) << c.on << " " << (c.period.empty() ? "" : c.period[0]);
  }
}

// A newer activity version from the server clears the consumption points and claims and is
// taken over.
TEST_F(ActivityTest, ANewerActivityVersionClearsTheConsumptionPoints) {
  GameModel::Ist().points = 30;
  ExchangeModel::Ist().cev = {std::make_shared<ConsumeExchangeVo>(1, 1)};
  SaveDataModel::Ist().localcav = 2;
  SaveDataModel::Ist().remoteacv = 2;
  M().CheckVersion();
  EXPECT_EQ(GameModel::Ist().points, 30);
  EXPECT_EQ(ExchangeModel::Ist().cev[0]->reward, 1);
  SaveDataModel::Ist().remoteacv = 3;
  M().CheckVersion();
  EXPECT_EQ(GameModel::Ist().points, 0);
  EXPECT_EQ(ExchangeModel::Ist().cev[0]->reward, 0);
  EXPECT_EQ(SaveDataModel::Ist().localcav, 3);
}

class ActivityWindowTest : public ActivityTest {
 protected:
  void SetUp() override {
    ActivityTest::SetUp();
    Row({.id = 1, .type = C::sign, .day = 1, .num = 1, .gem = 50, .goods = {{14, 20}}});
    Row({.id = 2, .type = C::adv, .day = 1, .num = 3, .gem = 10});
    Row({.id = 3, .type = C::sign, .day = 2, .num = 2, .gem = 100});
    Row({.id = 4, .type = C::vip, .day = 2, .num = 30, .gem = 800, .hide = 1});
    Row({.id = 5, .type = C::adv, .day = 3, .num = 1, .gem = 150});
    M().NewGameActivityTask();
    ActivityModel::wlc_activity = 1;
    ActivityModel::wlc_day = 2;
  }
  static ActivityTaskWindow* Open() {
    ActivityManager::Ist().OpenActivityTaskWindow();
    return ActivityManager::Ist().activityTaskWindow;
  }
  static std::vector<ActivityTaskItem*> Cells(ActivityTaskWindow* w, int32_t day) {
    std::vector<ActivityTaskItem*> out;
    for (ActivityTaskItem* c : w->contexts.at(day)->cellList.list())
      if (!c->IsHide()) out.push_back(c);
    return out;
  }
};

// One tab per day in order, the current day's list shown; each button by the first rule that
// matches; a press on a reached task pays it once.
TEST_F(ActivityWindowTest, TheWindowShowsTheDaysAndClaimsThroughTheCells) {
  M().TaskCond(C::adv, 3);
  M().TaskCond(C::adv, 0);
  ActivityTaskWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->tabs->childCount(), 3u);
  EXPECT_EQ(w->tabs->GetChild(2)->Find("label")->GetComponent<engine::Text>()->text, "第3天");
  EXPECT_TRUE(w->wlk->activeSelf());
  EXPECT_TRUE(w->wlkContent->activeSelf());
  EXPECT_FALSE(w->le->activeSelf());
  EXPECT_FALSE(w->leContent->activeSelf());
  EXPECT_FALSE(w->contexts.at(1)->node()->activeSelf());
  EXPECT_TRUE(w->contexts.at(2)->node()->activeSelf());

  w->OnClickView(1);
  const auto day1 = Cells(w, 1);
  ASSERT_EQ(day1.size(), 2u);
  EXPECT_EQ(day1[0]->txt->text,
            "活动1    当前进度 0/1\n任务奖励：    钻石 +50    " + GoodsModel::GetBasic(14, true)->name + "x20");
  EXPECT_EQ(day1[0]->btnTxt->text, "未完成");
  EXPECT_FALSE(day1[0]->btn->interactable);
  EXPECT_EQ(day1[1]->btnTxt->text, ColorUtil::SetTextStrColor("领取", COLOR_TYPE::green));
  const auto day3 = Cells(w, 3);
  ASSERT_EQ(day3.size(), 1u);
  EXPECT_EQ(day3[0]->btnTxt->text, "未开始") << "reached, but its day has not come";

  const int64_t gems = GameModel::Ist().gem;
  ASSERT_TRUE(day1[1]->btn->Click());
  EXPECT_EQ(GameModel::Ist().gem, gems + 10);
  EXPECT_EQ(day1[1]->btnTxt->text, "已领取");
  EXPECT_FALSE(day1[1]->btn->Click());
  day1[1]->OnClick();
  EXPECT_EQ(GameModel::Ist().gem, gems + 10);

  SignManager::Ist().OpenSignWindow();  // the visit of day 2 reaches the day-1 and day-2 sign tasks
  EXPECT_EQ(day1[0]->btnTxt->text, ColorUtil::SetTextStrColor("领取", COLOR_TYPE::green));
  EXPECT_EQ(day1[0]->txt->text.rfind("活动1    当前进度 2/1\n", 0), 0u) << day1[0]->txt->text;
}

// Rows hidden while the switch is off are left out when a list fills; after day 7 the welcome
// tab and content are hidden; the timed event's content is hidden at every showing and its tab
// reveals it.
TEST_F(ActivityWindowTest, HiddenRowsAndTheTabsFollowTheSwitches) {
  ActivityModel::wlc_activity = 0;
  ActivityTaskWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cells(w, 2).size(), 1u) << "the hidden row is left out";
  EXPECT_FALSE(w->wlk->activeSelf());
  ActivityModel::wlc_activity = 1;
  w->node()->SetActive(false);
  Open();
  ASSERT_TRUE(w->contexts.at(2)->node()->activeInHierarchy());
  EXPECT_EQ(Cells(w, 2).size(), 1u) << "showing does not refill";
  ActivityModel::event_update.Invoke();
  EXPECT_EQ(Cells(w, 2).size(), 2u) << "a shown list refills on the activity update";

  w->node()->SetActive(false);
  ActivityModel::wlc_day = 8;
  ActivityModel::task_activity = 1;
  const DateTime now = TimerModel::ToTime(TimerModel::NowTime());
  ActivityModel::task_period = {std::to_string(now.year) + "-01-01", std::to_string(now.year) + "-12-31 23:59:59"};
  Open();
  EXPECT_FALSE(w->wlk->activeSelf());
  EXPECT_FALSE(w->wlkContent->activeSelf());
  ASSERT_TRUE(w->le->activeSelf());
  EXPECT_FALSE(w->leContent->activeSelf());
  ASSERT_TRUE(w->le->GetComponent<engine::Button>()->Click());
  EXPECT_TRUE(w->leContent->activeSelf());
  w->node()->SetActive(false);
  Open();
  EXPECT_FALSE(w->leContent->activeSelf());

  w->contexts.clear();
  w->OnClickView(1);  // no lists: nothing
}
