/*
 * Checks the mystery items and the "mmk" build values in a save: the exact text written, the state
 * read back, the defaults of absent keys, a very large item list and the faults that refuse a
 * load. Section cuts one key's value out of the full text, so a test can compare that part without
 * the rest of the save. Items live in the MysteryModel instance and build values in its static
 * fields, so the round trip resets both before it loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Files.h"
#include "growth/mystery/MysteryModel.h"
#include "growth/mystery/MysteryVo.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

Enchant Attr(int32_t type, int32_t value, int32_t flow) {
  Enchant e;
  e.SetValue(type, value, flow);
  e.Calculate();
  return e;
}

// The text of one top-level key's value in a save text.
std::string Section(const std::string& text, const std::string& key) {
  // Finds the first place where the key stands, at whatever depth, so the key must not occur
  // earlier inside another section. An absent key gives an empty string.
  const size_t at = text.find("\"" + key + "\":");
  if (at == std::string::npos) return "";
  // The 3 covers two quotes and the colon: for "mmk" the value starts 6 characters after the
  // opening quote.
  size_t i = at + key.size() + 3, depth = 0;
  const size_t from = i;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '[') ++depth;
    else if (c == '}' || c == ']') {
      // A closing bracket at depth 0 belongs to the enclosing object, so the value was its last
      // member. Stopping here also keeps the unsigned depth from wrapping below 0. Brackets inside
      // strings would be counted too, so the sections read must have none.
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0) break;
  }
  return text.substr(from, i - from);
}

TEST_F(RecordReadTest, MysteryItemsAndTheBuildStateComeBackEqual) {
  auto worn = std::make_shared<MysteryVo>(3, 4, 45, 2, static_cast<int32_t>(EQUIP_POS::use));
  worn->enchantList = {Attr(1, 40, 120), Attr(6, 300, 120)};
  worn->starEnchantList = {Attr(6, 400, 120), Attr(1, 35, 120)};
  worn->Calculate();
  auto locked = std::make_shared<MysteryVo>(8, 1, 1, 0, static_cast<int32_t>(EQUIP_POS::bag));
  locked->locked = 1;
  locked->Calculate();
  // The bag item stands before the worn one, so the checks also show that list order is kept and
  // not sorted by place.
  MysteryModel::Ist().list = {locked, worn};
  MysteryModel::NextRnd = 9512;
  MysteryModel::NextType = 7;
  MysteryModel::ts = 1700000000;
  MysteryModel::advts = 1700000120;
  MysteryModel::noprc_num = 39;
  MysteryModel::recovery = 5;
  const std::string text = SaveDataModel::GameData();
  EXPECT_EQ(Section(text, "mmk"), R"({"r":9512,"t":7,"ts":1700000000,"at":1700000120,"nn":39,"recovery":5})");
  EXPECT_EQ(Section(text, "mystery"),
            R"([{"t":8,"q":1,"lv":1,"p":1,"sun":0,"el":null,"sel":null,"l":1},)"
            R"({"t":3,"q":4,"lv":45,"p":2,"sun":2,"el":[{"t":1,"v":40,"f":120},{"t":6,"v":300,"f":120}],)"
            R"("sel":[{"t":6,"v":400,"f":120},{"t":1,"v":35,"f":120}],"l":0}])");
  EXPECT_LT(text.find("\"mystery\""), text.find("\"mmk\""));

  const int64_t power = worn->power;
  MysteryModel::Ist().list.clear();
  MysteryModel::NextRnd = MysteryModel::ts = MysteryModel::advts = MysteryModel::noprc_num = MysteryModel::recovery = 0;
  MysteryModel::NextType = 1;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(Section(SaveDataModel::GameData(), "mystery"), Section(text, "mystery"));
  EXPECT_EQ(Section(SaveDataModel::GameData(), "mmk"), Section(text, "mmk"));
  const auto& list = MysteryModel::Ist().list;
  ASSERT_EQ(list.size(), 2u);
  // Power is not in the item's text, so an equal value means it was computed again from the loaded
  // fields.
  EXPECT_EQ(list[1]->power, power);
  EXPECT_EQ(list[1]->Star(), 2);
  EXPECT_EQ(MysteryModel::Ist().GetMysteryUsed(3), list[1]);
  EXPECT_EQ(list[0]->locked, 1);

  // Without items the list is written as null; the pity values load as they were.
  MysteryModel::Ist().list.clear();
  EXPECT_EQ(Section(SaveDataModel::GameData(), "mystery"), "null");
  GameModel::GameState = GAME_STATE::no_game;
  // The build value "t" accepts 9 here, although an item of type 9 is refused in the
  // damaged-record test.
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"mystery":null,"mmk":{"nn":41,"t":9})")));
  EXPECT_TRUE(MysteryModel::Ist().list.empty());
  EXPECT_EQ(MysteryModel::noprc_num, 41);
  EXPECT_EQ(MysteryModel::NextType, 9);
  EXPECT_EQ(MysteryModel::NextRnd, 9512) << "a missing key leaves its value";
}

TEST_F(RecordReadTest, AMysteryRecordWithoutItsOptionalKeys) {
  // The null entry is skipped and takes no place in the list, which leaves one item.
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"mystery":[null,{"t":2,"q":5,"lv":3,"p":1}])")));
  ASSERT_EQ(MysteryModel::Ist().list.size(), 1u);
  const MysteryVo& vo = *MysteryModel::Ist().list[0];
  EXPECT_EQ(vo.Type(), 2);
  EXPECT_EQ(vo.Qua(), 5);
  EXPECT_EQ(vo.star_up_num, 0);
  EXPECT_TRUE(vo.enchantList.empty());
  EXPECT_EQ(vo.Star(), 0);
  EXPECT_EQ(vo.locked, 0);
  EXPECT_GT(vo.atk, 0) << "computed from the shipped rows";
}

// Opening mystery boxes makes their items whatever the bag's places hold, and the boxes come
// day after day: a long game's save holds thousands more than the bag, and must load.
TEST_F(RecordReadTest, AMysteryBagOverflowedByOpenedBoxesLoads) {
  constexpr int kItems = 12000;
  std::string items;
  for (int i = 0; i < kItems; ++i) {
    std::string el;
    for (int a = 0; a < 5; ++a)
      el += (a ? "," : "") + std::string(R"({"t":)") + std::to_string(1 + (i + a) % 17) + R"(,"v":)" +
            std::to_string(1000 + (i * 7 + a) % 9000) + R"(,"f":)" + std::to_string(100 + a * 10) + "}";
    // Item 0 gets place 2 (worn) and the others place 1, which is why the bag count below is 11999
    // and the worn item of type 1 is the first in the list.
    items += (i ? "," : "") + std::string(R"({"t":)") + std::to_string(1 + i % 8) + R"(,"q":5,"lv":1,"p":)" +
             (i == 0 ? "2" : "1") + R"(,"sun":0,"el":[)" + el + R"(],"sel":null,"l":0})";
  }
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"mystery":[)" + items + "]")));
  ASSERT_EQ(MysteryModel::Ist().list.size(), static_cast<size_t>(kItems));
  EXPECT_EQ(MysteryModel::Ist().BagNum(), kItems - 1);
  EXPECT_EQ(MysteryModel::Ist().GetMysteryUsed(1), MysteryModel::Ist().list[0]);
  // The reader's limit in such items still fits in a save file that is read.
  const size_t perItem = Section(SaveDataModel::GameData(), "mystery").size() / kItems;
  EXPECT_LT(perItem * saverecord::kMaxMysteryItems, engine::Files::kMaxReadBytes);
}

TEST_F(RecordReadTest, ADamagedMysteryRecordOrBuildValueFailsTheWholeLoad) {
  // One attribute with its trailing comma. Eleven of them are joined below, and the last comma is
  // removed so that the array is well formed and its length is what gets tested.
  const std::string eleven = R"({"t":1,"v":1,"f":100},)";
  std::string stars;
  for (int i = 0; i < 11; ++i) stars += eleven;
  stars.pop_back();
  // One fault in each text: a missing type, then a type, quality, level, place, lock and star
  // count just outside their ranges, then wrong containers and a number too large for int32_t.
  ExpectEachRejected({
      R"("mystery":[{"q":1,"lv":1,"p":1}])",
      R"("mystery":[{"t":9,"q":1,"lv":1,"p":1}])",
      R"("mystery":[{"t":1,"q":6,"lv":1,"p":1}])",
      R"("mystery":[{"t":1,"q":1,"lv":0,"p":1}])",
      R"("mystery":[{"t":1,"q":1,"lv":1,"p":3}])",
      R"("mystery":[{"t":1,"q":1,"lv":1,"p":1,"l":2}])",
      R"("mystery":[{"t":1,"q":1,"lv":1,"p":1,"sun":-1}])",
      R"("mystery":{"t":1})",
      R"("mmk":{"nn":2147483648})",
      R"("mmk":[])",
  });
  // The joined string is a temporary that lives until the call ends, which keeps the pointer valid
  // while the text is read.
  ExpectEachRejected({("\"mystery\":[{\"t\":1,\"q\":1,\"lv\":200,\"p\":1,\"sel\":[" + stars + "]}]").c_str()});
}

}  // namespace
