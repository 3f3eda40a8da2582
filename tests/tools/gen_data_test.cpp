// The static-data generator writes the same bytes on every run, and the committed tables are its
// current output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "framework/data/ConfigData.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/GenData.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;

bool Generate(const fs::path& out) {
  return std::system(gendata::Command("--out \"" + out.string() + "\"").c_str()) == 0;
}

TEST(GenData, WritesTheSameBytesTwiceAndTheCommittedTablesAreItsOutput) {
  if (!gendata::HavePython()) GTEST_SKIP() << "python3 is not available";
  testsupport::TempDir first, second;
  ASSERT_TRUE(Generate(first.path));
  ASSERT_TRUE(Generate(second.path));

  // The generator writes one file for each of the game's tables, and no other.
  const fs::path firstConfig = ConfigData::ConfigDir(first.str()), secondConfig = ConfigData::ConfigDir(second.str());
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(firstConfig)) written.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (const TableInfo& t : ConfigData::Tables()) expected.insert(std::string(t.file));
  EXPECT_EQ(written, expected);

  const fs::path committed = ConfigData::ConfigDir(IDLERPG_ASSET_DIR);
  for (const std::string& file : expected) {
    const std::string a = ReadBytes(firstConfig / file);
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_EQ(a, ReadBytes(secondConfig / file)) << file << " differs between two runs";
    EXPECT_EQ(a, ReadBytes(committed / file)) << file << " is not the generator's output; run tools/gen_data.py";
  }
}

}  // namespace
