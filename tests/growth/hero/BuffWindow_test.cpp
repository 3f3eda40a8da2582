/*
 * Drives the experience boost window through its whole path: a click on its button, the alert's
 * yes or no, the advert, and the new end time in StatusModel::exp_rate_time. The fixture supplies
 * the advert flow and the clock, while the singleton models carry the state that the window
 * displays. Tests set the end time relative to the current time, act through the UI, then check
 * both the time left and the text. The advert tests call Start() first, and those that expect an
 * advert to play also cache a unit.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/challenges/TowerModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "growth/hero/BuffManager.h"
#include "growth/hero/BuffWindow.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/StatusModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/server/GameService.h"
#include "tests/framework/adverts/AdvertFixture.h"

namespace {

// The boost window over the advert flow with the SDK stand-in filling its loads.
class BuffWindowTest : public AdvertFixture {
 protected:
  void SetUp() override {
    AdvertFixture::SetUp();
    HeroModel::Ist().data = std::make_shared<HeroVo>(30);
    StatusModel::Ist().Init();
    BuffManager::Ist().OpenBuffWindow();
    w = BuffManager::Ist().buffWindow;
    // A fatal failure in SetUp keeps the test body from running, so the tests can use w without
    // checking it.
    ASSERT_NE(w, nullptr);
  }
  // exp_rate_time is the end of the boost in seconds, not a duration. It is widened before the
  // subtraction, and the result is negative once the boost has run out.
  static int64_t Left() { return int64_t{StatusModel::exp_rate_time} - TimerModel::NowTime(); }
  static std::string ExpText(const std::string& time) {
    return "经验提高50%\n离线收益提高50%\n持续时间:" + ColorUtil::SetTextStrColor(time, COLOR_TYPE::green);
  }
  bool AlertShows(const std::string& text) const {
    return Alert::ist && Alert::ist->node()->activeInHierarchy() && Alert::ist->msg->text == text;
  }
  BuffWindow* w = nullptr;
};

TEST_F(BuffWindowTest, OpensOnTheWindowLayerInFrontAndRefreshesEverySecondWhileShown) {
  EXPECT_EQ(w->node()->parent(), main->winLayer);
  EXPECT_EQ(w->exp->text, ExpText("0秒")) << "the offer's lines show with no boost running";
  StatusModel::exp_rate_time = TimerModel::NowTime() + 3661;
  // Slightly more than one second, so that one refresh falls inside it.
  frames.Advance(1.05);
  EXPECT_EQ(w->exp->text, ExpText(TimerModel::TimeHHMM(Left())));
  // Hidden, it no longer refreshes; opened again, it is the same window, refreshed at once.
  ASSERT_TRUE(testsupport::ClickUi("winLayer/BuffWindow/bg/closeBtn"));
  EXPECT_FALSE(w->node()->activeSelf());
  StatusModel::exp_rate_time = 0;
  frames.Advance(2);
  // The end time is already 0, so a refresh would have written the zero text; the old text proves
  // that the hidden window was left alone.
  EXPECT_NE(w->exp->text, ExpText("0秒"));
  BuffManager::Ist().OpenBuffWindow();
  EXPECT_EQ(BuffManager::Ist().buffWindow, w);
  EXPECT_EQ(w->exp->text, ExpText("0秒"));
}

TEST_F(BuffWindowTest, ShowsTheWorldLevelAndTowerRates) {
  GameService::wlv = 28;
  // The hero is level 30 and the world level 28. The gap of 2 lies in the row from 2 to 5, not in
  // the one from 0 to 1, which gives 150%.
  GameService::lv_area = {{0, 1, 120}, {2, 5, 150}};
  StatusModel::Ist().Set_wlv_rate();
  TowerModel::Ist().towerLevel = 3;
  w->UpdateView();
  EXPECT_EQ(w->wlvTxt->text, "当前世界等级为28\n经验倍数为:150%\n永恒之塔经验倍数为:1.5%\n");
  GameService::lv_area = {{2, 5, 1125}};
  StatusModel::Ist().Set_wlv_rate();
  TowerModel::Ist().towerLevel = 0;
  w->UpdateView();
  EXPECT_EQ(w->wlvTxt->text, "当前世界等级为28\n经验倍数为:1125%\n永恒之塔经验倍数为:0%\n");
}

TEST_F(BuffWindowTest, AtSixteenHoursLeftTheAdvertIsRefusedAndASecondLessItIsOffered) {
  Start();
  CacheUnit();
  NextSecond();
  // BUFF_TIME_MAX is 57600 s, or 16 hours. The limit is inclusive: exactly this much time left is
  // already refused.
  StatusModel::exp_rate_time = TimerModel::NowTime() + StatusModel::BUFF_TIME_MAX;
  ASSERT_TRUE(w->expBtn->Click());
  EXPECT_TRUE(AlertShows("BUFF时间已经叠加到上限"));
  EXPECT_FALSE(Alert::ist->noBtn->node()->activeSelf()) << "one button";
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_EQ(Left(), 57600);

  NextSecond();
  StatusModel::exp_rate_time = TimerModel::NowTime() + 57599;
  // Time passes while the advert plays, so the old end is kept here. A running boost is extended
  // from its end, not from the moment of payment.
  const int32_t end = StatusModel::exp_rate_time;
  ASSERT_TRUE(w->expBtn->Click());
  ASSERT_TRUE(AlertShows("观看广告增加4小时打怪经验+50%效果"));
  EXPECT_EQ(Alert::ist->btnLable1->text, "确定");
  EXPECT_EQ(Alert::ist->btnLable2->text, "取消");
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
  WatchAndClose(20);
  EXPECT_EQ(StatusModel::exp_rate_time, end + 14400) << "57599 + 14400 s: just under 20 h";
  EXPECT_FLOAT_EQ(StatusModel::exp_rate, 1.5f);
  EXPECT_EQ(w->exp->text, ExpText(TimerModel::TimeHHMM(Left())));
  EXPECT_EQ(Reports().back(), "play=2 type=10 click=0 cpm=12");
}

TEST_F(BuffWindowTest, AnExpiredBoostRunsFromNowAndAnAdvertClosedEarlyOrDeclinedGivesNothing) {
  Start();
  CacheUnit();
  NextSecond();
  // An end in the past must not be the base of the extension: -5000 + 14400 would leave only 9400
  // s instead of the 14400 checked below.
  StatusModel::exp_rate_time = TimerModel::NowTime() - 5000;
  // Declined: no advert.
  ASSERT_TRUE(w->expBtn->Click());
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/noBtn"));
  EXPECT_FALSE(AdvertOnScreen());
  // Closed too early: the boost is unchanged.
  ASSERT_TRUE(w->expBtn->Click());
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
  WatchAndClose(3);
  EXPECT_LT(Left(), 0);
  // Watched: four hours from the moment it pays.
  ASSERT_TRUE(frames.RunUntil([] { return RewardVideoCSJ::_isLoaded; }, 2000));
  // The advert closed early was used up, so the next click comes only after another one has
  // loaded.
  NextSecond();
  ASSERT_TRUE(w->expBtn->Click());
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
  WatchAndClose(20);
  EXPECT_EQ(Left(), 14400);
}

TEST_F(BuffWindowTest, AnAdvertThatPaysAfterTheWindowWentStillGivesTheBoost) {
  VipModel::Ist().on = true;  // paid at the answer
  Start();
  NextSecond();
  ASSERT_TRUE(w->expBtn->Click());
  // The window goes while its alert is still open, so the answer has to work without the window
  // that asked.
  engine::Node::Destroy(w->node());
  frames.Step(1);
  EXPECT_EQ(BuffManager::Ist().buffWindow, nullptr);
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
  EXPECT_EQ(Left(), 14400);
}

}  // namespace
