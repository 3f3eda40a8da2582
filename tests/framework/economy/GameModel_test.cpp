/*
 * Tests the wallet: capped gains, costs that can be refused, spending totals, credits held by the
 * server and the weekly draw reset. A test writes balances straight into the shared instance,
 * calls an operation, and compares fields, return values and raised events. The spending totals
 * and draw counters are static, so they outlive any local object; the totals test counts on both
 * totals being zero when it starts.
 */
#include "framework/economy/GameModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"

namespace {

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// Counts the wallet's event_update while it lives.
struct UpdateCount {
  int n = 0;
  EventToken token;
  UpdateCount() {
    // The handler captures this, so a counter must not be copied or moved; the destructor removes
    // the handler before n goes away.
    token = GameModel::event_update.Add([this] { ++n; });
  }
  ~UpdateCount() { GameModel::event_update.Remove(token); }
};

TEST(GameModel, GoldStopsExactlyAtTheCap) {
  struct Case {
    int64_t held;
    int64_t gain;
    int64_t expected;
  };
  // The cap is 1000000000000, so the first three rows reach it from 90 beyond, exactly, and one
  // short: 999999999899 + 100 is 999999999999.
  const int64_t cap = GameModel::MAX_GOLD;
  const Case cases[] = {
      {999999999990, 100, cap},  // crosses the cap
      {999999999900, 100, cap},  // lands on it exactly
      {999999999899, 100, cap - 1},  // just below stays below
      {cap, 1, cap},  // at the cap nothing more is added
      {cap - 5, kMax64, cap},  // a sum beyond 64 bits
      {500, -200, 500},  // a negative gain adds nothing
      {500, std::numeric_limits<int64_t>::min(), 500},
  };
  GameModel& w = GameModel::Ist();
  for (const Case& c : cases) {
    w.gold = c.held;
    // A new counter for each row, so n covers a single AddGold call.
    UpdateCount updates;
    w.AddGold(c.gain);
    EXPECT_EQ(w.gold, c.expected) << c.held << " + " << c.gain;
    EXPECT_EQ(updates.n, 1) << "every gain raises the update, even one that adds nothing";
  }
  w.gold = cap - 10;
  // The cap must also hold for a gain passed as int32_t: 2147483647 against a gap of 10.
  w.AddGold(int32_t{kMax32});
  EXPECT_EQ(w.gold, cap);
}

TEST(GameModel, GainsStopAtTheirTypesLimitAndNeverGoDown) {
  GameModel& w = GameModel::Ist();
  struct Gain64 {
    // Points at the wallet's own field, so one loop can set and read any balance while add hides
    // which method is called.
    int64_t* field;
    std::function<void(int64_t)> add;
  };
  const Gain64 wide[] = {
      {&w.gem, [&](int64_t n) { w.AddGem(n); }},
      {&w.voucher, [&](int64_t n) { w.AddVoucher(n); }},
      {&w.credit, [&](int64_t n) { w.AddCredit(n); }},
      {&w.luckbox_credit, [&](int64_t n) { w.AddLuckBoxCredit(n); }},
  };
  for (const Gain64& g : wide) {
    *g.field = 10;
    g.add(-4);
    EXPECT_EQ(*g.field, 10);
    g.add(5);
    EXPECT_EQ(*g.field, 15);
    *g.field = kMax64 - 1;
    // The plain sum would overflow int64_t, which is undefined for signed numbers, so the gain has
    // to be limited without forming that sum.
    g.add(kMax64);
    EXPECT_EQ(*g.field, kMax64);
  }
  struct Gain32 {
    int32_t* field;
    std::function<void(int32_t)> add;
  };
  const Gain32 narrow[] = {
      {&w.gbox, [&](int32_t n) { w.AddGbox(n); }},
      {&w.points, [&](int32_t n) { w.AddPonits(n); }},
      {&w.gong_point, [&](int32_t n) { w.AddGongPonit(n); }},
      {&w.stone, [&](int32_t n) { w.AddStone(n); }},
      {&w.pelt, [&](int32_t n) { w.AddPelt(n); }},
      {&w.mineral, [&](int32_t n) { w.AddMineral(n); }},
      {&w.timber, [&](int32_t n) { w.AddTimber(n); }},
  };
  for (const Gain32& g : narrow) {
    *g.field = 10;
    g.add(-4);
    EXPECT_EQ(*g.field, 10);
    g.add(5);
    EXPECT_EQ(*g.field, 15);
    *g.field = kMax32 - 2;
    // 2147483645 + 2147483647 is 4294967292, far beyond int32_t; the balance must stop at
    // 2147483647 and not wrap to a negative number.
    g.add(kMax32);
    EXPECT_EQ(*g.field, kMax32);
  }
}

TEST(GameModel, CostsTakeWhatIsHeldAndRefuseShortOrNegativeAmounts) {
  GameModel& w = GameModel::Ist();
  struct Cost {
    const char* name;
    // Returns a reference so that the loop can set the balance as well as read it. The lambdas
    // spell out int64_t& because a deduced return type would drop the reference.
    std::function<int64_t&()> held;
    // Takes int32_t in every row; the gold64 and gem64 rows widen the amount before the call, so
    // both argument types are exercised.
    std::function<bool(int32_t)> cost;
  };
  const Cost costs[] = {
      {"gold32", [&]() -> int64_t& { return w.gold; }, [&](int32_t n) { return w.CostGold(n); }},
      {"gold64", [&]() -> int64_t& { return w.gold; }, [&](int32_t n) { return w.CostGold(int64_t{n}); }},
      {"gem32", [&]() -> int64_t& { return w.gem; }, [&](int32_t n) { return w.CostGem(n); }},
      {"gem64", [&]() -> int64_t& { return w.gem; }, [&](int32_t n) { return w.CostGem(int64_t{n}); }},
      {"voucher", [&]() -> int64_t& { return w.voucher; }, [&](int32_t n) { return w.CostVoucher(n); }},
      {"luckbox", [&]() -> int64_t& { return w.luckbox_credit; }, [&](int32_t n) { return w.CostLuckBoxCredit(n); }},
  };
  for (const Cost& c : costs) {
    SCOPED_TRACE(c.name);
    c.held() = 100;
    UpdateCount updates;
    EXPECT_FALSE(c.cost(101));  // short by one
    EXPECT_FALSE(c.cost(-50));  // a negative cost would pay the player
    // This value has no positive counterpart in 32 bits, so a test that negated the amount first
    // would overflow.
    EXPECT_FALSE(c.cost(std::numeric_limits<int32_t>::min()));
    EXPECT_EQ(c.held(), 100);
    EXPECT_EQ(updates.n, 0) << "a refused cost raises nothing";
    // A cost of zero is granted and still raises the event, so success, not a changed balance, is
    // what triggers it.
    EXPECT_TRUE(c.cost(0));
    EXPECT_EQ(updates.n, 1);
    EXPECT_TRUE(c.cost(100));  // exactly what is held
    EXPECT_EQ(c.held(), 0);
    EXPECT_FALSE(c.cost(1));
  }

  // Checked apart from the table because these two fields are 32 bits wide and held can only
  // return an int64_t reference.
  w.gbox = 3;
  w.gong_point = 3;
  EXPECT_FALSE(w.CostGbox(-1));
  EXPECT_FALSE(w.CostGongPoint(-1));
  EXPECT_FALSE(w.CostGbox(4));
  EXPECT_TRUE(w.CostGbox(3));
  EXPECT_TRUE(w.CostGongPoint(3));
  EXPECT_EQ(w.gbox, 0);
  EXPECT_EQ(w.gong_point, 0);

  // A damaged save may hold a negative amount; nothing can be spent from it.
  w.gem = -5;
  // Zero is the telling amount: it is granted from a balance of 100 but refused here, since -5 is
  // less than 0.
  EXPECT_FALSE(w.CostGem(0));
  EXPECT_EQ(w.gem, -5);
}

TEST(GameModel, SpendingTotalsCountOnlyWhatWasTaken) {
  GameModel& w = GameModel::Ist();
  w.gold = 50;
  EXPECT_TRUE(w.CostGold(50));
  EXPECT_FALSE(w.CostGold(1));
  EXPECT_FALSE(w.CostGold(-7));
  // Only the first call took gold; the refused 1 and -7 leave the total alone.
  EXPECT_EQ(GameModel::cost_gold, 50);
  w.gold = 20;
  EXPECT_TRUE(w.CostGold(int64_t{20}));
  // 50 + 20: calls with either argument type feed the same total.
  EXPECT_EQ(GameModel::cost_gold, 70);

  w.gem = 30;
  EXPECT_TRUE(w.CostGem(10));
  EXPECT_TRUE(w.CostGem(int64_t{5}));
  EXPECT_FALSE(w.CostGem(16));
  // 10 + 5. At the refused call 15 gems were left against a price of 16.
  EXPECT_EQ(GameModel::cost_gem, 15);

  // The running totals stop at the 64-bit limit.
  GameModel::cost_gold = kMax64 - 1;
  w.gold = 10;
  // All 10 gold are taken although the total has room for just 1 more; a full total does not block
  // spending.
  EXPECT_TRUE(w.CostGold(10));
  EXPECT_EQ(GameModel::cost_gold, kMax64);
}

TEST(GameModel, CostCCSpendsByThePriceType) {
  GameModel& w = GameModel::Ist();
  struct Case {
    int32_t type;
    bool paid;
    // Balances after a price of 4 on 10 each, so a 6 marks the one balance the type draws on and a
    // row of tens means nothing was spent.
    int64_t gem, gold, voucher, luckbox, gbox;
  };
  // Type 3 lies between valid types but is refused like an unknown one and leaves the voucher
  // untouched.
  const Case cases[] = {
      {1, true, 6, 10, 10, 10, 10},   {2, true, 10, 6, 10, 10, 10},    {3, false, 10, 10, 10, 10, 10},
      {4, true, 10, 10, 10, 6, 10},   {5, true, 10, 10, 10, 10, 6},    {0, false, 10, 10, 10, 10, 10},
      {6, false, 10, 10, 10, 10, 10}, {99, false, 10, 10, 10, 10, 10},
  };
  for (const Case& c : cases) {
    // Refilled for each row, so a charge to the wrong balance cannot be hidden by an earlier row.
    w.gem = w.gold = w.voucher = w.luckbox_credit = 10;
    w.gbox = 10;
    EXPECT_EQ(w.CostCC(c.type, 4), c.paid) << "type " << c.type;
    EXPECT_EQ(w.gem, c.gem) << "type " << c.type;
    EXPECT_EQ(w.gold, c.gold) << "type " << c.type;
    EXPECT_EQ(w.voucher, c.voucher) << "type " << c.type;
    EXPECT_EQ(w.luckbox_credit, c.luckbox) << "type " << c.type;
    EXPECT_EQ(w.gbox, c.gbox) << "type " << c.type;
  }
  w.gem = 3;
  EXPECT_FALSE(w.CostCC(1, 4));
  EXPECT_FALSE(w.CostCC(2, -4));
  EXPECT_EQ(w.gem, 3);
}

TEST(GameModel, ServerCreditsAreSetByRepliesOnly) {
  GameModel& w = GameModel::Ist();
  std::vector<std::string> seen;
  auto t1 = GameModel::event_update.Add([&] { seen.push_back("update"); });
  auto t2 = GameModel::event_updateCredit.Add(
      [&](std::string type, int32_t shop) { seen.push_back(type + ":" + std::to_string(shop)); });

  w.UpdateData("dungeon", 30);
  w.UpdateData("adv", 40);
  w.UpdateData("stope", 50);
  // This kind raises its event without storing the number: luckbox_credit is still 0 at the end of
  // the test.
  w.UpdateData("luckbox", 60);
  EXPECT_EQ(w.dungeon_credit, 30);
  EXPECT_EQ(w.adv_credit, 40);
  EXPECT_EQ(w.stope_credit, 50);
  // UpdateData raises the credit event alone, with shop 0; the general update would show up in
  // this list as well.
  EXPECT_EQ(seen, (std::vector<std::string>{"dungeon:0", "adv:0", "stope:0", "luckbox:0"}));

  // Asking to spend sends the request and changes nothing until the reply.
  EXPECT_TRUE(w.CostCredit(30, "dungeon", 7));
  EXPECT_FALSE(w.CostCredit(31, "dungeon", 7));
  EXPECT_TRUE(w.CostCredit(50, "stope", 7));
  EXPECT_FALSE(w.CostCredit(1, "adv", 7)) << "the advert credit is never spent here";
  EXPECT_FALSE(w.CostCredit(1, "luckbox", 7));
  EXPECT_FALSE(w.CostCredit(-1, "dungeon", 7));
  // The accepted requests for 30 and 50 left both balances whole, so a true result means the
  // request was let through, not that credit was taken.
  EXPECT_EQ(w.dungeon_credit, 30);
  EXPECT_EQ(w.stope_credit, 50);
  EXPECT_EQ(w.adv_credit, 40);

  seen.clear();
  // The last argument is the new balance, not the amount spent: 30 becomes 12. The first is the
  // shop id handed on to the listeners.
  w.CallCostCredit(7, "dungeon", 12);
  w.CallCostCredit(8, "stope", 5);
  w.CallCostCredit(9, "luckbox", 99);
  EXPECT_EQ(w.dungeon_credit, 12);
  EXPECT_EQ(w.stope_credit, 5);
  EXPECT_EQ(w.luckbox_credit, 0);
  // Order matters here: each reply raises the general update first and the credit event second,
  // even for luckbox, where no balance changes.
  EXPECT_EQ(seen, (std::vector<std::string>{"update", "dungeon:7", "update", "stope:8", "update", "luckbox:9"}));
  // Both handlers capture seen by reference, so they must be gone before it leaves scope.
  GameModel::event_update.Remove(t1);
  GameModel::event_updateCredit.Remove(t2);
}

TEST(GameModel, TheDrawWeekRunsFromSundayToSaturday) {
  const int32_t saturday = 1717171200;  // 2024-06-01 00:00 UTC+8
  const int32_t sunday = 1717257600;  // 2024-06-02
  const int32_t nextSaturday = 1717776000;  // 2024-06-08
  const int32_t wednesdayBefore = 1716912000;  // 2024-05-29
  const int32_t wednesdayAfter = 1717516800;  // 2024-06-05
  // A week is stamped with midnight of its Wednesday in UTC+8: Saturday goes back three days, and
  // the Sunday right after it goes forward three.
  EXPECT_EQ(GameModel::DrawWeekStamp(saturday), wednesdayBefore);
  EXPECT_EQ(GameModel::DrawWeekStamp(sunday), wednesdayAfter);
  EXPECT_EQ(GameModel::DrawWeekStamp(nextSaturday), wednesdayAfter);
  // A stamp maps to itself, so stamping a stored value again does not move it.
  EXPECT_EQ(GameModel::DrawWeekStamp(wednesdayAfter), wednesdayAfter);
}

TEST(GameModel, TheOneSecondTickStartsANewDrawWeekOnce) {
  engine::Time::Reset();
  ServerTime::time = 1717257600 + 3600;  // Sunday 2024-06-02 01:00 UTC+8
  ServerTime::localTime = 0;
  GameModel& w = GameModel::Ist();
  // The Wednesday of the week before, so the first tick on this Sunday finds a new week.
  GameModel::draw_ts = 1716912000;
  GameModel::draw_num = 4;
  GameModel::draw_reward = 2;
  w.Init();
  w.Init();  // subscribing twice keeps one tick
  // Created after both Init calls, so only what the ticks raise is counted.
  UpdateCount updates;
  TimerModel::Ist().Update(1.0f);
  EXPECT_EQ(GameModel::draw_ts, 1717516800);
  EXPECT_EQ(GameModel::draw_num, 0);
  EXPECT_EQ(GameModel::draw_reward, 0);
  EXPECT_EQ(updates.n, 1);

  // Set to a non-zero value because after the first reset a second one would not show on 0.
  GameModel::draw_num = 3;
  TimerModel::Ist().Update(1.0f);
  EXPECT_EQ(GameModel::draw_num, 3) << "the same week resets nothing";
  EXPECT_EQ(updates.n, 1);
}

}  // namespace
