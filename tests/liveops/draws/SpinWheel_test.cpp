// The spin wheel: the weighted draw and its boundaries, the free-spin cooldown as the window and
// the main screen's dot see it, paid single and ten spins, the turn onto the drawn segment, the
// skip toggle, the free spin by advert and the main screen's lock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "liveops/draws/BoxManager.h"
#include "liveops/draws/BoxModel.h"
#include "liveops/draws/SpinWheelWindow.h"
#include "liveops/main_screen/OpenModel.h"
#include "liveops/main_screen/UIMain.h"
#include "tests/combat/IdleFixture.h"

namespace {

using Table = std::vector<BoxModel::SwGoods>;

// Scripted draws that also record the float ranges asked for.
class RecordingRandom : public testsupport::ScriptedRandom {
 public:
  // One (low, high) pair for each float draw. In these tests each turn of the wheel asks for one,
  // to choose where inside the segment it stops.
  std::vector<std::pair<float, float>> asked;
  bool takeHigh = false;  // with no scripted float: the top of the range, else the bottom
  // Scripted floats are used up first. Without any, takeHigh picks an end of the range, so a test
  // can reach both extremes of a landing without knowing the numbers.
  float RangeF(float lo, float hi) override {
    asked.emplace_back(lo, hi);
    if (!floats.empty()) return ScriptedRandom::RangeF(lo, hi);
    return takeHigh ? hi : lo;
  }
};

// The smallest turn between two angles in degrees, 0 to 180.
float AngleBetween(float a, float b) {
  // The remainder lies between 0 and 360, and anything above 180 is shorter the other way round:
  // 350 and 10 differ by 340, which gives 20.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

}  // namespace

TEST(SpinWheelDrawTest, ARollWinsTheFirstSegmentWhoseRunningWeightIsAboveIt) {
  // Each pair of neighbouring rolls straddles a border. Segment 0 has weight 2500, so 2499 still
  // wins it and 2500 is the first roll of segment 1. A roll equal to the total, 10000, wins
  // nothing.
  const struct {
    int64_t roll;
    std::optional<size_t> segment;
  } cases[] = {{0, 0}, {2499, 0}, {2500, 1}, {4499, 1}, {4500, 2}, {9499, 6}, {9500, 7}, {9999, 7}, {10000, {}}};
  for (const auto& c : cases) EXPECT_EQ(BoxModel::SpinWheelPick(BoxModel::sw_goods, c.roll), c.segment) << c.roll;
  int64_t total = 0;
  for (const auto& s : BoxModel::sw_goods) total += s.weight;
  // With this total the weights read as ten-thousandths, and the cases above cover the first and
  // last valid rolls.
  EXPECT_EQ(total, 10000);
}

TEST(SpinWheelDrawTest, ZeroWeightsAreNeverWonAndATableWithoutWeightDrawsNothing) {
  // Each row is weight, goods id, least and most count. The running sums are 0, 3, 3 and 5. Roll 0
  // passes over segment 0, whose sum is not above it, and roll 3 passes over segment 2 in the same
  // way to land on segment 3.
  const Table gaps{{0, 1, 1, 1}, {3, 2, 1, 1}, {0, 3, 1, 1}, {2, 4, 1, 1}};
  const struct {
    int64_t roll;
    size_t segment;
  } cases[] = {{0, 1}, {2, 1}, {3, 3}, {4, 3}};
  for (const auto& c : cases) EXPECT_EQ(BoxModel::SpinWheelPick(gaps, c.roll), c.segment) << c.roll;

  testsupport::ScriptedRandom& rnd = testsupport::UseScriptedRandom();
  EXPECT_FALSE(BoxModel::SpinWheelRoll(Table{{0, 1, 1, 1}, {0, 2, 1, 1}}).has_value());
  EXPECT_FALSE(BoxModel::SpinWheelRoll(Table{}).has_value());
  EXPECT_EQ(rnd.intCalls, 0) << "no roll over an empty range";

  // The roll over the total, then the count from min to max inclusive.
  rnd.ints = {4, 4};
  // The roll of 4 is not below the first sum, 3, but is below the second, 5, so segment 1 wins.
  // The second 4 is the count, the top of its range of 2 to 4.
  EXPECT_EQ(BoxModel::SpinWheelRoll(Table{{3, 7, 2, 4}, {2, 8, 2, 4}}), std::make_pair(size_t{1}, 4));
  EXPECT_EQ(rnd.intCalls, 2);
}

// Runs the wheel with the main screen loaded, so that the window, the button and the red dot can
// be checked against the same model state.
class SpinWheelTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    // Gives every prize a goods row. The icon is derived from the id, so the sprite test can tell
    // whether each cell shows its own prize.
    for (const auto& s : BoxModel::sw_goods) {
      Base_goods row;
      row.typeid_ = s.id;
      row.icon = 1000 + s.id;
      row.name = "奖品" + std::to_string(s.id);
      ConfigData::goodsDic.Add(s.id, std::make_shared<const Base_goods>(row));
    }
    // Twenty is the lowest level at which the main screen opens the wheel.
    SetHeroLevel(20);
    SetNow(T0);
    auto src = std::make_unique<RecordingRandom>();
    // Taken before the move. The random engine owns the source, and rec only stays valid while
    // this source is installed.
    rec = src.get();
    engine::Random::SetSource(std::move(src));
    // Points the inherited name at the new source too, so both refer to the one in use.
    rnd = rec;
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/UIMain", main->sceneLayer);
    ASSERT_NE(n, nullptr);
    ui = n->GetComponent<UIMain>();
    ASSERT_NE(ui, nullptr);
  }
  static void SetHeroLevel(int32_t lv) {
    HeroModel::Ist().data = std::make_shared<HeroVo>(lv);
    HeroModel::Ist().UpdateHero();
  }
  // The server clock at t from now on.
  static void SetNow(int32_t t) {
    // The server time is set together with the local moment it belongs to, so the two stay a
    // matching pair.
    ServerTime::time = t;
    ServerTime::localTime = engine::Time::realtimeSinceStartup();
  }
  // Opens the window and runs one frame before returning it, so callers can read cell positions at
  // once.
  SpinWheelWindow* Open() {
    BoxManager::Ist().OpenSpinWheelWindow();
    SpinWheelWindow* w = BoxManager::Ist().spinWheelWindow;
    frames.Step();  // its start lays out the wheel
    return w;
  }
  static bool AlertShows(const std::string& text) {
    return Alert::ist && Alert::ist->node()->activeInHierarchy() && Alert::ist->msg->text == text;
  }
  static void Yes() {
    // ASSERT leaves only this helper and not the calling test. The checks after each call must
    // therefore notice an alert that was not there.
    ASSERT_TRUE(Alert::ist && Alert::ist->node()->activeInHierarchy());
    Alert::ist->OnClickYes();
  }
  static bool PopupShown() { return Reward::ist && Reward::ist->node()->activeInHierarchy(); }
  static int64_t Gems() { return GameModel::Ist().gem; }
  static void SetGems(int64_t n) { GameModel::Ist().gem = n; }
  // Where cell i stands on the turned wheel, in degrees counter-clockwise from the right.
  static float CellAngle(const SpinWheelWindow* w, size_t i) {
    // Measured from the wheel's centre in world space, so the turn of the wheel is included. The
    // top, where the pointer stands, is 90 degrees.
    const engine::Vec3 d = w->items.at(i)->node()->WorldPosition() - w->wheel->WorldPosition();
    return static_cast<float>(std::atan2(d.y, d.x) * 180.0 / 3.14159265358979323846);
  }
  // Segment i is under the pointer, at the top, away from its edges.
  static void ExpectUnderPointer(const SpinWheelWindow* w, size_t i) {
    // Checked in two independent ways: by the window's own reading of the rotation and by where
    // the cell really stands.
    EXPECT_EQ(w->SegmentAt(w->wheel->localRotation), static_cast<int32_t>(i));
    // A segment spans 45 degrees, 22.5 to each side of its middle. Stopping within 16.875, three
    // quarters of that, keeps at least 5.625 degrees from either edge. The extra 0.01 allows for
    // float rounding.
    EXPECT_LE(AngleBetween(CellAngle(w, i), 90), 16.875f + 0.01f) << "segment " << i;
  }

  // Each step is a tenth of a second, so a full turn of two seconds takes about 20 steps.
  testsupport::FrameDriver frames{0.1f};
  RecordingRandom* rec = nullptr;
  UIMain* ui = nullptr;
};

TEST_F(SpinWheelTest, TheWheelShowsItsEightSegmentsClockwiseFromTheTop) {
  SpinWheelWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->items.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const auto& s = BoxModel::sw_goods[i];
    EXPECT_EQ(w->items[i]->pic->sprite, "Goods/" + std::to_string(1000 + s.id));
    EXPECT_EQ(w->items[i]->amountTxt->text, "1");
    // Angles grow counter-clockwise, so subtracting 45 per cell runs clockwise: cell 0 at 90, cell
    // 1 at 45, cell 2 at 0 on the right.
    EXPECT_LE(AngleBetween(CellAngle(w, i), 90.0f - 45.0f * static_cast<float>(i)), 0.01f) << i;
  }
  EXPECT_EQ(w->SegmentAt(0), 0);
}

TEST_F(SpinWheelTest, TheFreeSpinIsDueFromItsTimeOnForTheTextTheAdvertButtonAndTheRedDot) {
  SpinWheelWindow* w = Open();
  // One second before, exactly at and one second after the due time. The middle case fixes the
  // rule that the time itself already counts as free.
  const struct {
    int32_t cd;
    bool free;
    const char* text;
  } cases[] = {{T0 + 1, false, "1秒后免费"}, {T0, true, "免费"}, {T0 - 1, true, "免费"}};
  for (const auto& c : cases) {
    SetNow(T0);
    BoxModel::spinwheel_cd = c.cd;
    BoxModel::event_update.Invoke();
    w->OnTimer();
    EXPECT_EQ(BoxModel::SpinWheelFree(T0), c.free) << c.cd - T0;
    EXPECT_EQ(w->freeTxt->text, c.text);
    EXPECT_EQ(w->adv->activeSelf(), c.free);
    EXPECT_EQ(ui->spinWhellRed->activeSelf(), c.free) << "the dot agrees with the button";
    // Hides any alert left by the previous case, which would otherwise be taken for a new
    // question.
    if (Alert::ist) Alert::ist->node()->SetActive(false);
    w->OnClickAdvSpinWheel();
    EXPECT_EQ(AlertShows("观看广告可免费进行1次轮盘抽取,是否观看?"), c.free) << c.cd - T0;
  }
  // The dot follows box events only; the window's text follows its one-second tick.
  Alert::ist->node()->SetActive(false);
  // 7261 seconds are 2 hours, 1 minute and 1 second. The text drops the seconds.
  BoxModel::spinwheel_cd = T0 + 2 * 3600 + 61;
  BoxModel::event_update.Invoke();
  w->OnTimer();
  EXPECT_EQ(w->freeTxt->text, "2小时1分后免费");
  EXPECT_FALSE(ui->spinWhellRed->activeSelf());
  SetNow(T0 + 2 * 3600 + 61);
  // A little over one second, enough for the window's tick to run once without a direct call to
  // OnTimer.
  frames.Advance(1.05);
  EXPECT_EQ(w->freeTxt->text, "免费");
  EXPECT_TRUE(w->adv->activeSelf());
  EXPECT_FALSE(ui->spinWhellRed->activeSelf()) << "the time passing alone does not light it";
  BoxModel::event_update.Invoke();
  EXPECT_TRUE(ui->spinWhellRed->activeSelf());
}

TEST_F(SpinWheelTest, ASpinCosts300PaysAtOnceAndTheWheelStopsOnTheDrawnSegmentAfterTwoSeconds) {
  SpinWheelWindow* w = Open();
  SetGems(300);
  // The first number is the roll, the lowest one that wins segment 1, and the second is the count.
  rec->ints = {2500, 1};  // segment 1
  ASSERT_TRUE(w->spinBtn->Click());
  EXPECT_TRUE(AlertShows("消耗300钻石进行抽奖吗？"));
  EXPECT_EQ(Alert::ist->btnLable1->text, "确定");
  EXPECT_EQ(Alert::ist->btnLable2->text, "取消");
  Yes();
  EXPECT_EQ(Gems(), 0);
  // Because payment and prize are both settled before the animation, nothing that happens to the
  // turn can change them.
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(BoxModel::sw_goods[1].id), 1) << "granted before the turn";
  EXPECT_EQ(GameModel::draw_num, 1);
  EXPECT_EQ(BoxModel::spinwheel_cd, 0) << "a paid spin leaves the free spin's time";
  ASSERT_EQ(w->glist.size(), 1u);
  EXPECT_TRUE(w->_isPlaying);
  // 1.9 seconds, just short of the end. The two steps that follow reach 2.1, so rounding of the
  // frame times cannot decide the result.
  frames.Step(19);
  EXPECT_TRUE(w->_isPlaying);
  EXPECT_FALSE(PopupShown());
  frames.Step(2);
  EXPECT_FALSE(w->_isPlaying);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(Reward::ist->msg->text, "抽取奖励");
  // The popup holds the very entries of the draw and not a second set made for display.
  EXPECT_EQ(Reward::ist->list, w->glist);
  ExpectUnderPointer(w, 1);

  // Short of gems: asked, then refused with nothing drawn or spent.
  Reward::ist->node()->SetActive(false);
  SetGems(299);
  SetNow(T0 + 5);
  ASSERT_TRUE(w->spinBtn->Click());
  Yes();
  EXPECT_EQ(MessageModel::msgList.back(), "钻石不足");
  EXPECT_EQ(Gems(), 299);
  EXPECT_EQ(GameModel::draw_num, 1);
  EXPECT_FALSE(w->_isPlaying);
}

TEST_F(SpinWheelTest, TheTurnLandsInsideEverySegmentAwayFromItsEdges) {
  SpinWheelWindow* w = Open();
  for (int32_t i = 0; i < 8; ++i) {
    // Low and high put the stop at both extremes of the allowed range, the places where a wrong
    // margin would spill into a neighbouring segment.
    for (bool high : {false, true}) {
      rec->asked.clear();
      rec->takeHigh = high;
      w->Spin(i);
      ASSERT_EQ(rec->asked.size(), 1u);
      // The range is centred on -45 times the segment. For segment 1 it runs from -61.875 to
      // -28.125.
      EXPECT_FLOAT_EQ(rec->asked[0].first, -45.0f * static_cast<float>(i) - 16.875f);
      EXPECT_FLOAT_EQ(rec->asked[0].second, 16.875f - 45.0f * static_cast<float>(i));
      // The start angle stays within one full turn although this loop spins the same wheel sixteen
      // times.
      EXPECT_LE(w->_startAngle, 360.0f);
      frames.Step(21);
      ASSERT_FALSE(w->_isPlaying);
      EXPECT_FLOAT_EQ(w->wheel->localRotation, w->_endAngle) << "the last frame ends the turn exactly";
      ExpectUnderPointer(w, static_cast<size_t>(i));
    }
  }
}

TEST_F(SpinWheelTest, ATenSpinCharges3000GivesTenEntriesAndTurnsOnceToTheLast) {
  SpinWheelWindow* w = Open();
  SetGems(3000);
  // Ten pairs of roll and count. The first eight rolls win segments 0 to 7 in turn, then 2499 wins
  // segment 0 again and 9999 segment 7. So these two pay twice, and the last draw, where the wheel
  // must stop, is segment 7.
  rec->ints = {0, 1, 2500, 1, 4500, 1, 5500, 1, 6500, 1, 7500, 1, 8500, 1, 9500, 1, 2499, 1, 9999, 1};
  ASSERT_TRUE(w->spinTenBtn->Click());
  EXPECT_TRUE(AlertShows("消耗3000钻石进行十连抽吗？"));
  Yes();
  // Ten times the single price, with no discount.
  EXPECT_EQ(Gems(), 0);
  ASSERT_EQ(w->glist.size(), 10u);
  EXPECT_EQ(GameModel::draw_num, 10);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(BoxModel::sw_goods[0].id), 2);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(BoxModel::sw_goods[7].id), 2);
  for (size_t s = 1; s < 7; ++s) EXPECT_EQ(GoodsModel::Ist().GetBigNum(BoxModel::sw_goods[s].id), 1) << s;
  EXPECT_EQ(rec->asked.size(), 1u) << "one turn";
  frames.Step(21);
  ExpectUnderPointer(w, 7);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(Reward::ist->list.size(), 10u);

  Reward::ist->node()->SetActive(false);
  SetGems(2999);
  SetNow(T0 + 5);
  ASSERT_TRUE(w->spinTenBtn->Click());
  Yes();
  EXPECT_EQ(MessageModel::msgList.back(), "钻石不足");
  EXPECT_EQ(Gems(), 2999);
  EXPECT_EQ(w->glist.size(), 10u) << "the last prizes stay until the next spin";
}

TEST_F(SpinWheelTest, TheSkipToggleShortensTheTurnToHalfASecond) {
  SpinWheelWindow* w = Open();
  // With the skip on, the end lies between 4 and 6 frames, around 0.5 seconds. With it off, 6
  // frames are still early and the end lies between 19 and 21.
  const struct {
    bool skip;
    int frames;
    bool playing;
  } cases[] = {{true, 4, true}, {true, 6, false}, {false, 6, true}, {false, 19, true}, {false, 21, false}};
  for (const auto& c : cases) {
    w->skipToggle->SetIsOn(c.skip);
    EXPECT_FLOAT_EQ(w->spinDuration, c.skip ? 0.5f : 2.0f);
    w->Spin(0);
    frames.Step(c.frames);
    EXPECT_EQ(w->_isPlaying, c.playing) << c.skip << " " << c.frames;
    // Twenty more frames finish even a full-length turn, so each case starts with the wheel at
    // rest.
    frames.Step(20);
  }
}

TEST_F(SpinWheelTest, ButtonsWaitForTheTurnAndClosingDuringItLosesOnlyThePopup) {
  SpinWheelWindow* w = Open();
  SetGems(10000);
  // No draw is scripted here, so the roll takes its least value, 0, and wins segment 0.
  ASSERT_TRUE(w->spinBtn->Click());
  Yes();
  ASSERT_TRUE(w->_isPlaying);
  // Hidden by hand, so that an alert seen after the next two clicks could only have come from
  // them.
  Alert::ist->node()->SetActive(false);
  ASSERT_TRUE(w->spinBtn->Click());
  ASSERT_TRUE(w->spinTenBtn->Click());
  EXPECT_FALSE(Alert::ist->node()->activeSelf()) << "no question while the wheel turns";
  // Only the first spin was charged: 10000 less 300.
  EXPECT_EQ(Gems(), 9700);
  const int64_t prize = GoodsModel::Ist().GetBigNum(BoxModel::sw_goods[0].id);
  EXPECT_EQ(prize, 1);
  ASSERT_TRUE(w->closeBtn->Click());
  EXPECT_FALSE(w->_isPlaying);
  // Closing moves the wheel straight to its end angle, so it does not stay halfway when the window
  // is opened again.
  EXPECT_FLOAT_EQ(w->wheel->localRotation, w->_endAngle);
  BoxManager::Ist().OpenSpinWheelWindow();
  // Three seconds, longer than a whole turn, so a turn or popup that had only been put off would
  // show up by now.
  frames.Step(30);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(BoxModel::sw_goods[0].id), prize) << "the prize stays";
}

TEST_F(SpinWheelTest, TheFreeSpinByAdvertDrawsOnceAndRestartsTheSixHourCooldown) {
  engine::Settings::Set("adverts.devHost", true);
  AdvertModel::Ist().Init();
  frames.Advance(11);
  SpinWheelWindow* w = Open();
  // With no gems at all, a spin that was charged by mistake would be refused and leave no prize.
  SetGems(0);
  rec->ints = {9999, 1};
  // Read before the advert, because the clock moves on while it runs. The new due time is checked
  // between this moment and the present one.
  const int32_t now = TimerModel::NowTime();
  // Clicks the button through the scene and not its handler, so the wiring of the button is tested
  // as well.
  ASSERT_TRUE(testsupport::ClickUi("*/SpinWheelWindow/bg/adv"));
  ASSERT_TRUE(AlertShows("观看广告可免费进行1次轮盘抽取,是否观看?"));
  EXPECT_EQ(Alert::ist->btnLable1->text, "观看");
  EXPECT_EQ(Alert::ist->btnLable2->text, "不看");
  Yes();
  // The draw happens only once the advert has ended, some frames after the question is answered.
  ASSERT_TRUE(frames.RunUntil([&] { return !w->glist.empty(); }, 50));
  EXPECT_EQ(AdvertModel::Ist().type, AdvertType::spin_wheel);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(BoxModel::sw_goods[7].id), 1);
  EXPECT_GE(BoxModel::spinwheel_cd, now + BoxModel::SPINWHEEL_CD);
  EXPECT_LE(BoxModel::spinwheel_cd, TimerModel::NowTime() + BoxModel::SPINWHEEL_CD);
  EXPECT_EQ(BoxModel::sw_free_state, 0);
  frames.Step(21);
  ExpectUnderPointer(w, 7);
  EXPECT_TRUE(PopupShown());
  EXPECT_FALSE(w->adv->activeSelf());
  EXPECT_FALSE(ui->spinWhellRed->activeSelf());
  // The turn alone took about two seconds of the six hours, and as seconds are dropped the text
  // already reads 5 hours 59.
  EXPECT_EQ(w->freeTxt->text, "5小时59分后免费");
}

TEST_F(SpinWheelTest, TheMainScreenButtonOpensTheWheelFromHeroLevelTwenty) {
  SetHeroLevel(19);
  ASSERT_TRUE(ui->spinWheelBtn->Click());
  EXPECT_TRUE(AlertShows(OpenModel::LockTip(20)));
  // The locked button does not even create the window, let alone show it.
  EXPECT_EQ(BoxManager::Ist().spinWheelWindow, nullptr);
  Alert::ist->node()->SetActive(false);
  SetHeroLevel(20);
  ASSERT_TRUE(ui->spinWheelBtn->Click());
  ASSERT_NE(BoxManager::Ist().spinWheelWindow, nullptr);
  EXPECT_TRUE(BoxManager::Ist().spinWheelWindow->node()->activeInHierarchy());
  EXPECT_TRUE(ui->spinWhellRed->activeSelf()) << "a new game's first free spin is due at once";
}
