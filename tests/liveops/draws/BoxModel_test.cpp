// Fantasy boxes: what one box pays and in which order it draws, and the opening of boxes from
// the bag with its refusals.
#include "liveops/draws/BoxModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigData.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/MessageModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/support/TestSupport.h"

namespace {

using Entries = std::vector<std::pair<int32_t, int64_t>>;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Scripted draws that also record the range each draw was asked for.
class RecordingRandom : public testsupport::ScriptedRandom {
 public:
  // Holds one (low, high) pair for each integer draw, in call order. The high end is exclusive, so
  // a count of 3 to 5 is recorded as {3, 6}.
  Ranges asked;
  // Notes the range, then lets the base class answer, so the scripted values still decide the
  // result.
  int32_t Range(int32_t lo, int32_t hi) override {
    asked.emplace_back(lo, hi);
    return ScriptedRandom::Range(lo, hi);
  }
};

// Goods ids used by the rows below. They also appear in the shipped table, where the last test
// counts them in the bag.
constexpr int32_t ORE = 11;
constexpr int32_t GEM_STONE = 14;
constexpr int32_t BOX = 601;  // two reward entries and all four bonus chances
constexpr int32_t EMPTY = 602;  // a row without reward entries
constexpr int32_t MISSING = 603;  // goods without a box row

// Flattens a reward list to (goods id, count) pairs that compare in one step. An entry without
// goods becomes (0, -1), which cannot match any pair expected here.
Entries Of(const MixList& list) {
  Entries out;
  for (const auto& e : list) out.emplace_back(e->gvo ? e->gvo->id : 0, e->gvo ? e->gvo->num : -1);
  return out;
}

// A game in play saving into a fresh folder, the popup's templates at hand, and a handful of
// box rows in place of the shipped table.
class FantasyBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    engine::Files::SetPersistentDir(dir.str());
    engine::Settings::Set("save.randCode", "Bx7qR2pLx9Tm4WcZ");
    ConfigManager::servercode = "default";
    GameModel::GameState = GAME_STATE::in_game;
    Main::BuildScene();
    // Runs after the shipped data is in, so the rows added below are the only ones left in this
    // table.
    ConfigData::fantasy_boxDic.Clear();
    Base_fantasy_box row;
    row.id = BOX;
    // Each entry is a goods id with its least and most count, both inclusive: 3 to 5 ore, then
    // exactly 1 gem stone.
    row.rewards = {{ORE, 3, 5}, {GEM_STONE, 1, 1}};
    // Gold is the fallback bonus, paid when none of the four chances below hits.
    row.gold = 55;
    // The four chances rise in the order they are checked: 100, 200, 300, 400. Because they all
    // differ, a roll compared with the wrong chance changes the result of the precedence cases.
    row.voucher2 = GoodsModel::VOUCHER_30;
    row.vrate2 = 100;
    row.voucher = GoodsModel::VOUCHER_6;
    row.vrate = 200;
    row.soul2 = GoodsModel::SOUL_ID_2;
    row.rate2 = 300;
    row.soul = GoodsModel::SOUL_ID_1;
    row.rate = 400;
    // Kept for the tests that pass a row straight to GetBoxReward without going through the table.
    box = row;
    AddRow(row);
    // A copy, so it keeps the gold and all four chances and lacks only the entries. That proves a
    // refusal comes from the missing entries and not from a missing bonus.
    Base_fantasy_box empty = row;
    empty.id = EMPTY;
    empty.rewards.clear();
    AddRow(empty);
    GoodsModel::Ist().SetData(GoodsVoList{});
    MessageModel::msgList.clear();
    updates = 0;
    // Subscribed at the end of the setup, so only events raised by the test body are counted.
    token = BoxModel::event_update.Add([this] { ++updates; });
  }
  void TearDown() override {
    // The handler captures this fixture, which is destroyed after the test. Left registered, it
    // would write to a dead object on the next event.
    BoxModel::event_update.Remove(token);
    GameModel::GameState = GAME_STATE::no_game;
    ConfigData::fantasy_boxDic.Clear();
    engine::Random::SetSource(nullptr);
    MessageModel::msgList.clear();
    engine::Scene::Reset();
  }
  static void AddRow(const Base_fantasy_box& row) {
    ConfigData::fantasy_boxDic.Add(row.id, std::make_shared<const Base_fantasy_box>(row));
  }
  // Installs a fresh script and returns a reference to it. The random engine owns the object, so
  // the reference must not be used once another source has been installed.
  static RecordingRandom& Script(std::deque<int32_t> ints) {
    auto src = std::make_unique<RecordingRandom>();
    // Taken before the move below, after which src is null.
    RecordingRandom& r = *src;
    r.ints = std::move(ints);
    engine::Random::SetSource(std::move(src));
    return r;
  }
  // Replaces the whole bag with a single stack, so nothing from an earlier case remains.
  static void Bag(int32_t id, int64_t num) {
    GoodsModel::Ist().SetData(GoodsVoList{std::make_shared<GoodsVo>(id, num)});
  }
  static bool PopupShown() { return Reward::ist && Reward::ist->node()->activeSelf(); }
  static std::string LastToast() { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }

  testsupport::TempDir dir;
  Base_fantasy_box box;
  int updates = 0;
  EventToken token = 0;
};

TEST_F(FantasyBoxTest, OneBoxPaysItsEntriesInOrderThenExactlyOneBonusAfterAllFourRolls) {
  // 4 and 1 are the two counts. The four rolls of 5000 all miss, since the highest chance is 400,
  // and so the bonus is gold.
  RecordingRandom& rnd = Script({4, 1, 5000, 5000, 5000, 5000});
  EXPECT_EQ(Of(BoxModel::GetBoxReward(box)), (Entries{{ORE, 4}, {GEM_STONE, 1}, {GoodsModel::GOLD_ID, 55}}));
  // Each count from least to most inclusive, then the four rolls in ten-thousandths.
  EXPECT_EQ(rnd.asked, (Ranges{{3, 6}, {1, 2}, {0, 10000}, {0, 10000}, {0, 10000}, {0, 10000}}));
}

TEST_F(FantasyBoxTest, TheBonusIsTheFirstRollBelowItsChanceInPrecedenceElseGold) {
  // r1 to r4 are the rolls for voucher2, voucher, soul2 and soul, in that order. id and num are
  // the bonus they must lead to.
  struct Case {
    int32_t r1, r2, r3, r4;
    int32_t id, num;
  };
  const Case cases[] = {
      {99, 0, 0, 0, GoodsModel::VOUCHER_30, 1},  // every roll hits: voucher2 comes first
      {100, 199, 0, 0, GoodsModel::VOUCHER_6, 1},
      {100, 200, 299, 0, GoodsModel::SOUL_ID_2, 1},
      {100, 200, 300, 399, GoodsModel::SOUL_ID_1, 1},
      {100, 200, 300, 400, GoodsModel::GOLD_ID, 55},  // a roll at its chance misses
      {9999, 9999, 9999, 9999, GoodsModel::GOLD_ID, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r1) + " " + std::to_string(c.r2) + " " + std::to_string(c.r3) + " " +
                 std::to_string(c.r4));
    // The two counts are drawn first, so the case's rolls are draws three to six.
    RecordingRandom& rnd = Script({3, 1, c.r1, c.r2, c.r3, c.r4});
    const Entries got = Of(BoxModel::GetBoxReward(box));
    // Two entries plus one bonus. A second hit must not add a fourth element.
    ASSERT_EQ(got.size(), 3u) << "one bonus";
    EXPECT_EQ(got.back(), (std::pair<int32_t, int64_t>{c.id, c.num}));
    // A fixed six draws per box means that a hit does not shift the draws of the next box in a
    // batch.
    EXPECT_EQ(rnd.intCalls, 6) << "all four rolls are drawn whichever hits";
  }
}

TEST_F(FantasyBoxTest, CountsReachBothEndsOfTheirRangeAndNoFurther) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t least, most;
    std::set<int64_t> seen;
  };
  const Case cases[] = {
      {7, 9, {7, 8, 9}}, {5, 5, {5}}, {9, 7, {9}},  // a most below the least gives the least
  };
  // A fixed seed makes the sampling repeatable. With at most three possible counts, 300 samples
  // leave practically no chance of missing one.
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(7));
  Base_fantasy_box row;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.least) + ".." + std::to_string(c.most));
    row.rewards = {{ORE, c.least, c.most}};
    std::set<int64_t> seen;
    // front() is the ore entry, because the entries come before the bonus.
    for (int i = 0; i < 300; ++i) seen.insert(BoxModel::GetBoxReward(row).front()->gvo->num);
    EXPECT_EQ(seen, c.seen);
  }
  // At the top of the 32-bit range the count stays within it.
  row.rewards = {{ORE, kMax - 1, kMax}};
  // An exclusive bound of most + 1 does not fit in int32_t when most is kMax. A count that wrapped
  // round would be negative and fail here.
  for (int i = 0; i < 20; ++i) EXPECT_GE(BoxModel::GetBoxReward(row).front()->gvo->num, kMax - 1);
}

TEST_F(FantasyBoxTest, OpeningTwoHundredUsesThemAndPaysEveryBoxInOnePopup) {
  Bag(BOX, 300);
  RecordingRandom& rnd = Script({});  // every draw at its least: counts 3 and 1, the voucher2 bonus
  // saveCount is static and keeps growing from test to test, so only the difference is checked.
  const int32_t saves = SaveDataModel::saveCount;
  BoxModel::Ist().BoxReward(BOX, 200);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(BOX), 100);
  EXPECT_EQ(rnd.intCalls, 200 * 6);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(Reward::ist->msg->text, "获得物品");
  EXPECT_EQ(Reward::ist->btnLable1->text, "确定(15)");
  // 200 boxes of three entries each. The size is asserted first because the next check reads the
  // first four elements.
  ASSERT_EQ(Reward::ist->list.size(), 600u);
  // The fourth element is the first entry of the second box: boxes are listed one after another,
  // with equal goods not merged.
  EXPECT_EQ(Of({Reward::ist->list.begin(), Reward::ist->list.begin() + 4}),
            (Entries{{ORE, 3}, {GEM_STONE, 1}, {GoodsModel::VOUCHER_30, 1}, {ORE, 3}}));
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 600);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(GEM_STONE), 200);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(GoodsModel::VOUCHER_30), 200);
  // The whole batch raises one event and saves once, not once per box.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(SaveDataModel::saveCount, saves + 1);
}

TEST_F(FantasyBoxTest, RefusalsUseNothingDrawNothingAndShowNoPopup) {
  struct Case {
    int32_t id;
    int64_t held;
    int32_t num;
    std::string toast;
  };
  // The last case breaks every condition at once and still gets the limit's toast, so the limit is
  // checked first. Zero and negative numbers are refused with the same toast as a short stack.
  const Case cases[] = {
      {BOX, 300, 201, "超过单次上限"},   {BOX, 5, 6, "数量不足"},   {BOX, 5, 0, "数量不足"}, {BOX, 5, -3, "数量不足"},
      {MISSING, 5, 1, "暂未开放"},       {EMPTY, 5, 1, "暂未开放"},  // a row whose bonus alone would pay
      {MISSING, 5, 201, "超过单次上限"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " x" + std::to_string(c.num));
    Bag(c.id, c.held);
    RecordingRandom& rnd = Script({});
    const int32_t saves = SaveDataModel::saveCount;
    MessageModel::msgList.clear();
    BoxModel::Ist().BoxReward(c.id, c.num);
    EXPECT_EQ(MessageModel::msgList, (std::deque<std::string>{c.toast}));
    EXPECT_EQ(GoodsModel::Ist().GetBigNum(c.id), c.held);
    // Still only the stack that Bag put there: no reward was added and the boxes were not removed.
    EXPECT_EQ(GoodsModel::Ist().list.size(), 1u);
    EXPECT_EQ(rnd.intCalls, 0);
    EXPECT_FALSE(PopupShown());
    // The counter is not reset between cases, so it must stay 0 through all of them.
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(SaveDataModel::saveCount, saves);
  }
}

TEST_F(FantasyBoxTest, TheShippedGiftPackAndFirstEliteBoxPay) {
  // Brings the shipped tables back in, since the setup replaced the box rows with its own.
  ConfigData::LoadConfig(IDLERPG_ASSET_DIR);
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(11));
  GoodsModel::Ist().SetData(GoodsVoList{std::make_shared<GoodsVo>(201, 1), std::make_shared<GoodsVo>(211, 1)});
  // Gold goes to the game model and not into the bag, so it is measured as a difference from here.
  const int64_t gold = GameModel::Ist().gold;

  BoxModel::Ist().BoxReward(201, 1);
  // Using up the last box removes its stack entirely, so no entry with a count of 0 stays behind.
  EXPECT_EQ(GoodsModel::Ist().GetData(201), nullptr);
  EXPECT_EQ(GameModel::Ist().gold - gold, 3000);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 50);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(GEM_STONE), 20);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(GoodsModel::GONG_PAGE), 10);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(GoodsModel::VOUCHER_30), 1);

  BoxModel::Ist().BoxReward(211, 1);
  EXPECT_EQ(GoodsModel::Ist().GetData(211), nullptr);
  ASSERT_TRUE(PopupShown());
  ASSERT_EQ(Reward::ist->list.size(), 3u);
  for (const auto& e : Reward::ist->list) EXPECT_GT(e->gvo->num, 0) << e->gvo->id;
  // The 50 ore paid by the gift pack are taken off, which leaves what the second box paid. The
  // check accepts its whole range and does not depend on what this seed draws.
  const int64_t ore = GoodsModel::Ist().GetBigNum(ORE) - 50;
  EXPECT_GE(ore, 10);
  EXPECT_LE(ore, 14);
}

}  // namespace
