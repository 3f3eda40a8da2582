/*
 * Feeds handwritten equipment records to ReadGame and looks at the items in EquipModel.
 * Placeholder wraps each fragment into a save text, so a test spells out only the keys it cares
 * about. The cases cover null elements, the id counter, very long lists and records that must make
 * the whole load fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipVo.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

const EquipVoList& Items() { return EquipModel::Ist().list; }

// Null elements are skipped, so three entries give two items, and the attribute list [null, {...}]
// gives one attribute. A null attribute list is read as an empty one.
TEST_F(RecordReadTest, EquipmentNullElementsAndExtraAttributes) {
  ASSERT_TRUE(SaveDataModel::ReadGame(
      Placeholder(R"(,"equip":[{"id":5,"tid":110001,"c":1,"s":0,"p":1,"l":0,"el":null},null,)"
                  R"({"id":6,"tid":110001,"c":1,"s":0,"p":1,"l":0,"el":[null,{"t":1,"v":9,"f":100}]}])")));
  ASSERT_EQ(Items().size(), 2u);
  EXPECT_TRUE(Items()[0]->enchatList.empty());
  ASSERT_EQ(Items()[1]->enchatList.size(), 1u);
  EXPECT_EQ(Items()[1]->enchatList[0].atk, 9);
}

// Each item read moves the counter on by one, from 1000 to 1050, yet keeps its saved id: the ids
// still run from 300 to 349.
TEST_F(RecordReadTest, FiftyItemsAfterTheCounterLeaveItFiftyAboveIt) {
  std::string items;
  for (int i = 0; i < 50; ++i)
    items += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(300 + i) +
             R"(,"tid":160001,"c":2,"s":0,"p":1,"l":0,"el":null})";
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"auto_id":{"GoodsId":1000},"equip":[)" + items + "]")));
  EXPECT_EQ(AutoIncrement::GoodsId, 1050);
  ASSERT_EQ(Items().size(), 50u);
  EXPECT_EQ(Items().front()->id, 300);
  EXPECT_EQ(Items().back()->id, 349);
}

// Claiming the loot bag fills the equipment bag past its 120 places without a bound: a day of
// play that claims and never dismantles leaves thousands of items, and its save must load.
TEST_F(RecordReadTest, ABagThatClaimsOverflowedByThousandsLoads) {
  std::string items;
  for (int i = 0; i < 6000; ++i)
    items += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(300 + i) +
             R"(,"tid":160001,"c":3,"s":0,"p":1,"l":0,"el":null})";
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"equip":[)" + items + "]")));
  // Counting all 6000 shows that the load neither refuses nor cuts off a bag beyond its places.
  EXPECT_EQ(EquipModel::Ist().BagNum(), 6000);
}

TEST_F(RecordReadTest, AMissingEquipmentKeyOrAValueOutOfItsWidthFailsTheWholeLoad) {
  // The records lack el or tid, or hold a fraction where a whole number is needed. The last value,
  // -2147483649, is one below the smallest signed 32-bit number.
  ExpectEachRejected({
      R"("equip":[{"id":1,"tid":110001,"c":1,"s":0,"p":1,"l":0}])",
      R"("equip":[{"id":1,"c":1,"s":0,"p":1,"l":0,"el":null}])",
      R"("equip":[{"id":1,"tid":110001,"c":1,"s":0,"p":1,"l":0,"el":[{"t":1,"v":1.5,"f":100}]}])",
      R"("equip":{"id":1})",
      R"("auto_id":{})",
      R"("auto_id":{"GoodsId":-2147483649})",
  });
}

}  // namespace
