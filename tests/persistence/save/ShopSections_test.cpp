#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "liveops/shop/ShopModel.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {
void ShopRow(int32_t id, int32_t type, int32_t price) {
  Base_shop r;
  r.id = id;
  r.type = type;
  r.gid = 11;
  r.num = 5;
  r.ptype = 1;
  r.price = price;
  r.rand = 10;
  r.minlv = 1;
  r.maxlv = 200;
  ConfigData::shopDic.Add(id, std::make_shared<const Base_shop>(r));
}

std::shared_ptr<ShopVo> Offer(int32_t id, int32_t dc, int32_t state) {
  auto vo = std::make_shared<ShopVo>(id, dc);
  vo->state = state;
  return vo;
}

// Offers as (id, dc, dcPrice, state) for comparing lists.
std::string Offers(const ShopVoList& list) {
  std::string out;
  for (const auto& vo : list)
    out += std::to_string(vo->id) + "/" + std::to_string(vo->dc) + "/" + std::to_string(vo->dcPrice) + "/" +
           std::to_string(vo->state) + " ";
  return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
}  // namespace

class ShopSaveTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ConfigData::shopDic.Clear();
    ShopRow(1, 1, 999);
    ShopRow(2, 1, 100);
    ShopRow(3, 2, 50);
  }
  static ShopModel& S() { return ShopModel::Ist(); }
};

// The offers with their discounts and bought states, the refresh time, the red dot and the
// privilege offers survive a quit; the prices are recomputed from the rows.
TEST_F(ShopSaveTest, OffersTheirStatesAndTheRefreshTimeComeBack) {
  S().flash_time = 1700014400;
  S().mystery_red = 1;
  S().privilege_flash_time = -5;
  S().mystery_goods = {Offer(1, 0, 1), Offer(1, 3, 0), Offer(2, 5, 1), Offer(99, 2, 0)};
  S().privilege_goods = {Offer(3, 4, 0)};
  const std::string text = SaveDataModel::GameData();
  EXPECT_NE(text.find(R"("shop":{"ts":1700014400,"red":1,"ms":[{"i":1,"d":0,"s":1},{"i":1,"d":3,"s":0},)"
                      R"({"i":2,"d":5,"s":1},{"i":99,"d":2,"s":0}],"pg":[{"i":3,"d":4,"s":0}],"pft":-5})"),
            std::string::npos)
      << text;
  const std::string mystery = Offers(S().mystery_goods);
  EXPECT_EQ(mystery, "1/0/0/1 1/3/299/0 2/5/50/1 99/2/0/0 ");

  S().flash_time = S().mystery_red = S().privilege_flash_time = 0;
  S().mystery_goods.clear();
  S().privilege_goods.clear();
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(S().flash_time, 1700014400);
  EXPECT_EQ(S().mystery_red, 1);
  EXPECT_EQ(S().privilege_flash_time, -5);
  EXPECT_EQ(Offers(S().mystery_goods), mystery);
  EXPECT_EQ(Offers(S().privilege_goods), "3/4/20/0 ");
  EXPECT_EQ(S().mystery_goods.back()->basic->id, 0) << "a row gone from the table reads as an empty row";
  EXPECT_EQ(SaveDataModel::GameData(), text);
}

// "ts" and "ms" are required; "red", "pg" and "pft" are read only when present; null offers
// give an empty list.
TEST_F(ShopSaveTest, TheNamedKeysDecideWhatALoadRestores) {
  S().flash_time = 50;
  S().mystery_goods = {Offer(2, 4, 0)};
  const std::string text = SaveDataModel::GameData();
  const std::string full = R"("shop":{"ts":50,"red":0,"ms":[{"i":2,"d":4,"s":0}],"pg":null,"pft":0})";
  ASSERT_NE(text.find(full), std::string::npos) << text;

  // Without "pg", "red" and "pft" the privilege offers, the dot and the time stay as they were.
  S().privilege_goods = {Offer(3, 5, 1)};
  S().mystery_red = 1;
  S().privilege_flash_time = 7;
  S().mystery_goods.clear();
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(Replaced(text, full, R"("shop":{"ts":50,"ms":[{"i":2,"d":4,"s":0}]})")));
  EXPECT_EQ(Offers(S().privilege_goods), "3/5/25/1 ");
  EXPECT_EQ(S().mystery_red, 1);
  EXPECT_EQ(S().privilege_flash_time, 7);
  EXPECT_EQ(Offers(S().mystery_goods), "2/4/40/0 ");

  // A null discount list empties the offers; a null "pg" empties the privilege offers.
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(Replaced(text, R"("ms":[{"i":2,"d":4,"s":0}])", R"("ms":null)")));
  EXPECT_TRUE(S().mystery_goods.empty());
  EXPECT_TRUE(S().privilege_goods.empty());

  // A section without "ts" or "ms", or with values play never writes, fails the whole load.
  S().mystery_goods = {Offer(1, 2, 0)};
  S().flash_time = 9;
  for (const char* bad :
       {R"("shop":{"red":0,"ms":null})", R"("shop":{"ts":50,"red":0})",
        R"("shop":{"ts":50,"ms":[{"i":2,"d":6,"s":0}]})", R"("shop":{"ts":50,"ms":[{"i":2,"d":-1,"s":0}]})",
        R"("shop":{"ts":50,"ms":[{"i":2,"d":4,"s":2}]})", R"("shop":{"ts":50,"ms":[{"i":2,"s":0}]})",
        R"("shop":{"ts":50,"red":2,"ms":null})", R"("shop":{"ts":2147483648,"ms":null})", R"("shop":{"ts":50,"ms":{}})",
        R"("shop":[])"}) {
    GameModel::GameState = GAME_STATE::no_game;
    EXPECT_FALSE(SaveDataModel::ReadGame(Replaced(text, full, bad))) << bad;
    EXPECT_EQ(Offers(S().mystery_goods), "1/2/199/0 ") << bad;
    EXPECT_EQ(S().flash_time, 9) << bad;
  }
}
