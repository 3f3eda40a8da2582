/*
 * Tests how mystery items are built: one at a time, ten at once, from a box and from recovery,
 * together with the tracking records that builds send. Paid builds use a roll and slot type drawn
 * in advance and kept in static fields, then draw the next pair, so a guarantee acts on the roll
 * of the following item. Box and recovery builds draw for themselves and leave that pair and the
 * pity counter alone. Random values are scripted in the order the code draws them, so an added or
 * reordered draw shifts the values after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/PowerUtil.h"
#include "growth/mystery/MysteryModel.h"
#include "tests/growth/mystery/MysteryFixture.h"
#include "persistence/tracking/LogService.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {

using mysterytest::Toasts;

class MysteryMakeTest : public mysterytest::MysteryTest {
 protected:
  // Unscripted, the source gives the low end of every range: roll 0 (quality 1), slot type 1,
  // and the pity and guarantee floors when they apply.
  testsupport::ScriptedRandom& rnd = testsupport::UseScriptedRandom();

  void FillBag(int32_t n) {
    for (int32_t i = 0; i < n; ++i) model.list.push_back(mysterytest::Item(1, 1, 1));
  }
  static std::vector<int32_t> Qualities(const MysteryVoList& items) {
    std::vector<int32_t> out;
    for (const auto& vo : items) out.push_back(vo->Qua());
    return out;
  }
};

// Out of 10000 rolls, 4000 give quality 1, then 2500, 2000, 1000 and 500 give qualities 2 to 5. A
// roll outside 0 to 9999 counts as quality 1.
TEST_F(MysteryMakeTest, RollsGiveQualitiesByThreshold) {
  const struct {
    int32_t roll, qua;
  } cases[] = {{-1, 1},   {0, 1},    {3999, 1}, {4000, 2}, {6499, 2}, {6500, 3},
               {8499, 3}, {8500, 4}, {9499, 4}, {9500, 5}, {9999, 5}, {10000, 1}};
  for (auto c : cases) EXPECT_EQ(MysteryModel::QuaRand(c.roll), c.qua) << c.roll;
}

// With 20 places and 9 bag items there are 11 free, enough for ten; with 10 items there are 10
// free, and that is refused. The worn item is in the same list but is not counted. A refused build
// returns null or an empty list and pays nothing.
TEST_F(MysteryMakeTest, ChecksNeedOneFreePlaceForOneAndElevenForTen) {
  model.MaxNum = 20;
  GoodsModel::Ist().AddData(17, 50);
  model.list.push_back(mysterytest::Item(2, 1, 1, static_cast<int32_t>(EQUIP_POS::use)));  // takes no place
  FillBag(9);
  EXPECT_TRUE(model.CheckMakeTen()) << "eleven free";
  FillBag(1);
  EXPECT_FALSE(model.CheckMakeTen()) << "ten free";
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"装备背包空间不足"}));
  EXPECT_TRUE(model.MakeMysteryTen().empty());
  EXPECT_EQ(GoodsModel::Ist().GetNum(17), 50);
  FillBag(9);
  EXPECT_TRUE(model.CheckMake()) << "one free";
  FillBag(1);
  MessageModel::msgList.clear();
  EXPECT_EQ(model.MakeMystery(), nullptr);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"装备背包空间不足"}));

  model.MaxNum = 200;
  // Leaves 4 ore, one short of the 5 that a single build costs, with plenty of room in the bag, so
  // the material alone causes both refusals.
  GoodsModel::Ist().UseGoods(17, 46);
  MessageModel::msgList.clear();
  EXPECT_FALSE(model.CheckMake());
  EXPECT_FALSE(model.CheckMakeTen());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"材料不足", "材料不足"}));
  EXPECT_EQ(model.BagNum(), 20);
}

// Roll 8600 lies between 8500 and 9499 and gives quality 4, and the slot is the stored 6. The new
// roll and slot are drawn after the item's attributes, which is why they end the script.
TEST_F(MysteryMakeTest, ASingleBuildUsesThePreDrawnRollAndDrawsTheNext) {
  GoodsModel::Ist().AddData(17, 7);
  MysteryModel::NextRnd = 8600;
  MysteryModel::NextType = 6;
  MysteryModel::noprc_num = 3;
  // Four attribute types (the last of the rate kind, with its value), then the next roll and slot type.
  rnd.ints = {0, 0, 0, 0, 0, 1234, 3};
  rnd.floats = {1.0f};
  log.clear();
  auto vo = model.MakeMystery();
  ASSERT_NE(vo, nullptr);
  EXPECT_EQ(vo->Type(), 6);
  EXPECT_EQ(vo->Qua(), 4);
  EXPECT_EQ(vo->level, 1);
  EXPECT_EQ(vo->Star(), 0);
  EXPECT_EQ(vo->pos, static_cast<int32_t>(EQUIP_POS::bag));
  EXPECT_EQ(vo->enchantList.size(), 4u) << "quality 4 rolls four attributes";
  EXPECT_EQ(vo->power, PowerUtil::Power(*vo)) << "computed with its attributes";
  EXPECT_EQ(MysteryModel::noprc_num, 4);
  EXPECT_EQ(MysteryModel::NextRnd, 1234);
  EXPECT_EQ(MysteryModel::NextType, 3);
  EXPECT_EQ(GoodsModel::Ist().GetNum(17), 2);
  EXPECT_EQ(model.list, (MysteryVoList{vo}));
  EXPECT_EQ(log, (std::vector<std::string>{"list", "list", "vo"}));

  // Slot types run from 1 to 8, so 0 and 9 are just outside at either end and fall back to 1.
  for (int32_t saved : {0, 9}) {
    GoodsModel::Ist().AddData(17, 5);
    MysteryModel::NextType = saved;
    EXPECT_EQ(model.MakeMystery()->Type(), 1) << "a saved slot type of " << saved << " builds a weapon";
  }
}

// The fortieth build below red brings the counter to 40, and the roll it draws for the next build
// starts at 9500. A red item then resets the counter, and the roll after it starts at 0 again.
TEST_F(MysteryMakeTest, TheFortyFirstBuildBelowRedIsRed) {
  GoodsModel::Ist().AddData(17, 41 * 5);
  for (int32_t i = 0; i < 40; ++i) ASSERT_EQ(model.MakeMystery()->Qua(), 1) << i;
  EXPECT_EQ(MysteryModel::noprc_num, 40);
  EXPECT_EQ(MysteryModel::NextRnd, 9500);
  EXPECT_EQ(model.MakeMystery()->Qua(), 5);
  EXPECT_EQ(MysteryModel::noprc_num, 0);
  EXPECT_EQ(MysteryModel::NextRnd, 0);

  // A counter saved above the threshold still ends in a red item.
  MysteryModel::noprc_num = 45;
  GoodsModel::Ist().AddData(17, 10);
  EXPECT_EQ(model.MakeMystery()->Qua(), 1);
  EXPECT_EQ(MysteryModel::NextRnd, 9500);
  EXPECT_EQ(model.MakeMystery()->Qua(), 5);
}

// Nine items below orange raise the floor of the tenth roll to 8500, the lowest roll of quality 4.
// A batch costs 50 ore and raises no event for single items, just the list update.
TEST_F(MysteryMakeTest, TenBuildsGuaranteeOrangeOrRedAndPityComesFirst) {
  GoodsModel::Ist().AddData(17, 150);
  log.clear();
  MysteryVoList ten = model.MakeMysteryTen();
  EXPECT_EQ(Qualities(ten), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 4})) << "the tenth roll from 8500";
  EXPECT_EQ(model.list, ten);
  EXPECT_EQ(std::count(log.begin(), log.end(), "vo"), 0);
  EXPECT_EQ(log.back(), "list");
  EXPECT_EQ(MysteryModel::noprc_num, 10);
  EXPECT_EQ(GoodsModel::Ist().GetNum(17), 100);

  MysteryModel::NextRnd = 9000;  // the first item orange: no guarantee for the tenth
  EXPECT_EQ(Qualities(model.MakeMysteryTen()), (std::vector<int32_t>{4, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

  // Both floors apply to the tenth roll here; pity takes precedence with 9500, so the item is red
  // and the counter returns to 0.
  MysteryModel::noprc_num = 31;  // item nine brings the counter to 40
  EXPECT_EQ(Qualities(model.MakeMysteryTen()), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 5}));
  EXPECT_EQ(MysteryModel::noprc_num, 0);
}

TEST_F(MysteryMakeTest, BoxAndRecoveryBuildsIgnoreTheBagAndLeaveThePreDrawnRoll) {
  // No place at all in the bag, yet the builds below must succeed.
  model.MaxNum = 0;
  MysteryModel::NextRnd = 7777;
  MysteryModel::NextType = 4;
  MysteryModel::noprc_num = 12;
  // Per item: the slot type, then five attribute types (three of the rate kind, with their values).
  rnd.ints = {3, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1};
  MysteryVoList made;
  for (int32_t i = 0; i < 3; ++i) made.push_back(model.MakeMysteryByBox(5, 0));
  EXPECT_EQ(Qualities(made), (std::vector<int32_t>{5, 5, 5}));
  EXPECT_EQ(made[0]->Type(), 3);
  EXPECT_EQ(made[1]->Type(), 8);
  EXPECT_EQ(made[2]->Type(), 1);
  EXPECT_EQ(model.BagNum(), 3);
  EXPECT_EQ(MysteryModel::NextRnd, 7777);
  EXPECT_EQ(MysteryModel::NextType, 4);
  EXPECT_EQ(MysteryModel::noprc_num, 12);

  rnd.ints = {6500};
  // The slot type is given as 2, so the single scripted value goes to the quality roll; 6500 is
  // the lowest roll of quality 3.
  EXPECT_EQ(model.MakeMysteryByBox(0, 2)->Qua(), 3) << "quality 0 draws a roll";

  MysteryModel::recovery = 3;
  auto vo = model.MakeMysteryByRecovery(5, 0);
  EXPECT_EQ(vo->Qua(), 5);
  EXPECT_EQ(MysteryModel::recovery, 0);
  EXPECT_EQ(MysteryModel::NextRnd, 7777);
  // A recovery build of quality 5 takes 3 from this counter, as the step from 3 to 0 shows. Here
  // only 1 is left above the 32-bit minimum, so the result stops there.
  MysteryModel::recovery = std::numeric_limits<int32_t>::min() + 1;
  model.MakeMysteryByRecovery(5, 0);
  EXPECT_EQ(MysteryModel::recovery, std::numeric_limits<int32_t>::min());
}

// Each item made sends one tracking record.
class MysteryTrackTest : public MysteryMakeTest {
 protected:
  void SetUp() override {
    MysteryMakeTest::SetUp();
    server.PointGameAt();
    engine::Settings::Set("tracking.maxInFlight", 16);  // as shipped: a ten-build's records all go
    engine::Node::Create("LogService")->AddComponent<LogService>();
  }
  void TearDown() override {
    // Requests still under way must finish before the scene and its LogService are torn down and
    // the server is destroyed.
    frames.RunUntilReal([] { return engine::Http::Pending() == 0; });
    engine::Scene::Reset();
  }
  std::vector<gameserver::Request> Await(size_t n) {
    // Waits for the records to arrive and for the service to see its requests end, so the next
    // batch starts with nothing in flight.
    frames.RunUntilReal([&] { return Records().size() >= n && LogService::InFlight() == 0; });
    return Records();
  }
  std::vector<gameserver::Request> Records() { return server.RequestsTo("/logstores/vexlog/track"); }
  static std::string Fields(const gameserver::Request& r) {
    std::string out;
    for (const char* k : {"Type", "Value", "Extra1", "Extra2", "Extra3", "Extra4"}) out += r.fields.at(k) + " ";
    return out;
  }
  testsupport::TestGameServer server;
  testsupport::FrameDriver frames;
};

// Kind 51 is a single build, 52 one of ten, 53 a box and 54 recovery. The first build pays 5 of 57
// ore and reports 52 left; the batch is paid as a whole before its records are written, so all ten
// report 2. Box and recovery records carry zeros for the rolls because those builds do not use the
// stored pair.
TEST_F(MysteryTrackTest, RecordsCarryTheBuildKindSlotOreAndRolls) {
  GoodsModel::Ist().AddData(17, 57);
  MysteryModel::NextRnd = 9600;
  MysteryModel::NextType = 5;
  // A red item's five attributes (three of the rate kind, with their values), the next roll and
  // type; then 0 for every draw, which the builds read as the low end of each range.
  rnd.ints = {0, 0, 0, 0, 0, 0, 0, 4321, 2, 0};
  ASSERT_NE(model.MakeMystery(), nullptr);
  auto got = Await(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(Fields(got[0]), "51 5 52 9600 4321 2 ");
  EXPECT_EQ(got[0].fields.at("Message").substr(0, 19), R"([{"type":1,"value":)");

  ASSERT_EQ(model.MakeMysteryTen().size(), 10u);
  MysteryModel::recovery = 3;
  model.MakeMysteryByBox(5, 6);
  model.MakeMysteryByRecovery(5, 7);
  got = Await(13);
  ASSERT_EQ(got.size(), 13u);
  std::vector<std::string> records;
  for (size_t i = 1; i < got.size(); ++i) records.push_back(Fields(got[i]));
  std::sort(records.begin(), records.end());  // they arrive in any order
  // Type, slot type, silver left, roll used, next roll, next slot type.
  std::vector<std::string> want = {"52 2 2 4321 0 1 ", "52 1 2 0 8500 1 ", "52 1 2 8500 0 1 ", "53 6 2 0 0 0 ",
                                   "54 7 2 0 0 0 "};
  // Items two to eight of the batch look alike. The first used the stored 4321 and slot 2, the
  // ninth already announces 8500 as the next roll, and the tenth uses it.
  want.insert(want.end(), 7, "52 1 2 0 0 1 ");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(records, want);
}

}  // namespace
