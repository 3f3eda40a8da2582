/*
 * Covers three save sections together: claimed gift codes, the gift box's day and free gift, and
 * the two exchange lists. The first test takes filled models through a save and a load; the second
 * shows what null lists and damaged values do. Helpers add a configuration row, empty the models
 * and damage a save text, and the expected texts fix the names and order of the keys.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "liveops/gifts/ExchangeModel.h"
#include "liveops/gifts/GboxModel.h"
#include "liveops/gifts/GiftModel.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {
// Adds one row to the shared configuration table, which the exchange records look up by id.
void ConsumeRow(int32_t id, int32_t num) {
  Base_consume_exchange r;
  r.id = id;
  r.num = num;
  ConfigData::consumeExchangeDic.Add(id, std::make_shared<const Base_consume_exchange>(r));
}

// Empties the models but not the configuration table, so that records loaded afterwards can still
// find their rows.
void Clear() {
  GiftModel::Ist().list.clear();
  GboxModel::ts = GboxModel::free_num = 0;
  ExchangeModel::Ist().cev.clear();
  ExchangeModel::Ist().aev.clear();
}

// Works on its own copy, so the caller's text stays intact for the next case. Only the first match
// is replaced; if there is none, the test is marked as failed and the text comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
}  // namespace

// The claimed gift codes, the gift boxes' day and free gift, and both exchanges survive a quit;
// an exchange record finds its row again.
TEST_F(SaveTest, GiftCodesGiftBoxesAndExchangesComeBack) {
  ConfigData::consumeExchangeDic.Clear();
  ConsumeRow(1, 100);
  GiftModel::Ist().list = {3, 7};
  GboxModel::ts = 1699977600;
  GboxModel::free_num = 1;
  ExchangeModel& x = ExchangeModel::Ist();
  // Id 99 has no row in the table, yet its record must be saved and loaded like the one for id 1.
  x.cev = {std::make_shared<ConsumeExchangeVo>(1, 1), std::make_shared<ConsumeExchangeVo>(99, 0)};
  x.aev = {std::make_shared<ActivityExchangeVo>(2, 5)};
  const std::string text = SaveDataModel::GameData();
  EXPECT_NE(text.find(R"("invest":{"day":0,"reward":0,"ts":0,"on":0},"gift":[3,7],"drop")"), std::string::npos);
  EXPECT_NE(text.find(R"("activity_gift":{"ts":1699977600,"fn":1},"bronze")"), std::string::npos);
  EXPECT_NE(text.find(R"("exchange":{"cev":[{"id":1,"reward":1},{"id":99,"reward":0}],"aev":[{"id":2,"draw":5}]})"),
            std::string::npos);

  Clear();
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(GiftModel::Ist().list, (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(GboxModel::ts, 1699977600);
  EXPECT_EQ(GboxModel::free_num, 1);
  ASSERT_EQ(x.cev.size(), 2u);
  EXPECT_EQ(x.cev[0]->reward, 1);
  // The save holds only the id and the claimed flag. The 100 comes from the configuration row
  // found again by id.
  EXPECT_EQ(x.cev[0]->basic->num, 100);
  EXPECT_EQ(x.cev[1]->id, 99);
  ASSERT_EQ(x.aev.size(), 1u);
  EXPECT_EQ(x.aev[0]->draw, 5);
  EXPECT_EQ(SaveDataModel::GameData(), text);
}

// Empty lists are written as null and a null list leaves the model's list as it was; values
// play never writes fail the load and nothing is restored.
TEST_F(SaveTest, NullListsKeepTheModelsAndDamagedGiftSectionsRejectTheSave) {
  const std::string empty = SaveDataModel::GameData();
  ASSERT_NE(empty.find(R"("exchange":{"cev":null,"aev":null})"), std::string::npos);
  // Fills the models after the text with null lists was taken, so the load has something it could
  // wrongly clear.
  GiftModel::Ist().list = {4};
  ExchangeModel::Ist().aev = {std::make_shared<ActivityExchangeVo>(2, 1)};
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(empty));
  EXPECT_EQ(GiftModel::Ist().list, std::vector<int32_t>{4});
  EXPECT_EQ(ExchangeModel::Ist().aev.size(), 1u);

  Clear();
  GiftModel::Ist().list = {5};
  ExchangeModel::Ist().cev = {std::make_shared<ConsumeExchangeVo>(1, 0)};
  ExchangeModel::Ist().aev = {std::make_shared<ActivityExchangeVo>(2, 0)};
  const std::string text = SaveDataModel::GameData();
  // 4294967296 is 2 to the power of 32 and would turn into 0 if cut to 32 bits, so it must be
  // refused instead. The free gift count accepts 1 in the test above but neither 2 nor -1. The
  // last case opens an extra object that is never closed.
  const std::pair<const char*, const char*> cases[] = {
      {R"("gift":[5])", R"("gift":{"id":5})"},
      {R"("gift":[5])", R"("gift":[5.5])"},
      {R"("gift":[5])", R"("gift":[4294967296])"},
      {R"("fn":0)", R"("fn":2)"},
      {R"("fn":0)", R"("fn":-1)"},
      {R"({"id":1,"reward":0})", R"({"id":1,"reward":2})"},
      {R"({"id":1,"reward":0})", R"({"reward":0})"},
      {R"({"id":2,"draw":0})", R"({"id":2,"draw":-1})"},
      {R"("cev":[)", R"("cev":{"a":[)"},
  };
  for (const auto& [from, to] : cases) {
    const std::string bad = Replaced(text, from, to);
    // The list is set to 8 before each load, while the damaged texts come from a save holding 5,
    // so a partial restore would be visible.
    GiftModel::Ist().list = {8};
    GameModel::GameState = GAME_STATE::no_game;
    EXPECT_FALSE(SaveDataModel::ReadGame(bad)) << to;
    EXPECT_EQ(GiftModel::Ist().list, std::vector<int32_t>{8}) << to;
  }
}
