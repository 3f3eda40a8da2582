#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

// Replays the damaged files of corpus/ (the fuzz target's seed corpus) through ReadGame, as
// they stand and with the integrity code they would need: no crash, every file as it stands
// rejected, and a rejected file never changes a model.
TEST_F(SaveTest, DamagedFilesAreRejectedWithoutChangingAnyModel) {
  const std::filesystem::path corpus = std::filesystem::path(IDLERPG_TEST_DIR) / "persistence/save/corpus";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_FALSE(savecheck::LoadLeavesModelsOnFailure(bytes));
    savecheck::LoadLeavesModelsOnFailure(savecheck::Reseal(bytes));
    ++files;
  }
  EXPECT_GE(files, 40);
}

}  // namespace
