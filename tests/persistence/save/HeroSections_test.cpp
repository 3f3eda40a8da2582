#include <gtest/gtest.h>

#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

TEST_F(RecordReadTest, HeroOptionalKeysNullsAndTheirDefaults) {
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"hero":{"lv":5,"exp":7,"atks":3,"skill":null})")));
  const auto& h = *HeroModel::Ist().data;
  EXPECT_EQ(h.level, 5);
  EXPECT_EQ(h.atkStone1->level, 3) << "the first attack stone from \"atks\"";
  EXPECT_EQ(h.lifeStone->level, 0);
  EXPECT_TRUE(h.skills.empty());
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"hero":{"atks1":4,"atks":3,"exp":7,"lv":5})")));
  EXPECT_EQ(HeroModel::Ist().data->atkStone1->level, 4) << "\"atks1\" wins over \"atks\" in any text order";
}

TEST_F(RecordReadTest, AMissingHeroKeyOrAValueOutOfItsWidthFailsTheWholeLoad) {
  ExpectEachRejected({
      R"("hero":{"lv":5})",
      R"("hero":{"lv":2147483648,"exp":0})",
      R"("hero":{"lv":5,"exp":0,"life":null})",
      R"("hero":{"lv":5,"exp":0,"skill":[{"id":1}]})",
      R"("hero":[])",
  });
}

}  // namespace
