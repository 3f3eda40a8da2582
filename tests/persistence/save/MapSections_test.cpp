/*
 * Feeds short map sections to ReadGame and checks what MapModel holds afterwards, or that the
 * whole load is refused.
 */
#include <gtest/gtest.h>

#include "combat/stages/MapModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

TEST_F(RecordReadTest, BossMapsWithoutPassUnknownMapsAndAbsentKeys) {
  // Map 502 starts as passed, so a pass of 0 afterwards shows that the load reset it.
  MapModel::Ist().UpdateFtime(502, 9, 1);
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"map":{"boss":[{"id":502,"ft":99},null,{"id":77777,"ft":1}]})")));
  EXPECT_EQ(MapModel::Ist().GetData(502)->ftime, 99);
  EXPECT_EQ(MapModel::Ist().GetData(502)->pass, 0) << "a boss map without \"pass\" is not passed";
  EXPECT_EQ(MapModel::default_id, 101) << "an absent key leaves the field";
}

TEST_F(RecordReadTest, AMissingMapKeyOrAValueOfTheWrongTypeFailsTheWholeLoad) {
  // The last text is refused for its notation: 1e2 equals 100 but is not written as an integer.
  ExpectEachRejected({
      R"("map":{"boss":{"id":501,"ft":1}})",
      R"("map":{"boss":[{"id":501}]})",
      R"("map":{"id":1e2})",
  });
}

}  // namespace
