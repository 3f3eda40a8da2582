/*
 * Reads handwritten forge records through ReadGame, checking which keys may be left out and which
 * faults reject the save.
 */
#include <gtest/gtest.h>

#include <vector>

#include "growth/forge/ForgeModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

TEST_F(RecordReadTest, ForgeNullElementsAndOptionalKeys) {
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"forge":[null,{"id":2,"s":3,"g":4,"so":5}])")));
  ASSERT_EQ(ForgeModel::Ist().list.size(), 1u);
  const auto& f = *ForgeModel::Ist().list[0];
  // The record names only four keys, so refine and max_star must be 0. The null element before it
  // adds nothing to the list.
  EXPECT_EQ(std::vector<int32_t>({f.type, f.stren, f.gem, f.soul, f.refine, f.max_star}),
            std::vector<int32_t>({2, 3, 4, 5, 0, 0}));
}

TEST_F(RecordReadTest, AMissingForgeKeyOrAValueOfTheWrongTypeFailsTheWholeLoad) {
  ExpectEachRejected({
      R"("forge":[{"id":1,"s":1,"g":1}])",
      R"("forge":[{"id":1,"s":1,"g":1,"so":1,"go":"1"}])",
  });
}

}  // namespace
