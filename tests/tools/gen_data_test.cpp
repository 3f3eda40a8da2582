// The static-data generator writes the same bytes on every run, and the committed tables are its
// current output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "framework/data/ConfigData.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;

bool Generate(const fs::path& out) {
  const fs::path script = fs::path(IDLERPG_TEST_DIR) / ".." / "tools" / "gen_data.py";
  const std::string cmd = "python3 \"" + script.string() + "\" --out \"" + out.string() + "\"";
  return std::system(cmd.c_str()) == 0;
}

TEST(GenData, WritesTheSameBytesTwiceAndTheCommittedTablesAreItsOutput) {
  if (std::system("python3 -c \"\" > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
  testsupport::TempDir first, second;
  ASSERT_TRUE(Generate(first.path));
  ASSERT_TRUE(Generate(second.path));

  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(first.path / "Config")) written.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (const TableInfo& t : ConfigData::Tables()) expected.insert(std::string(t.file));
  EXPECT_EQ(written, expected);

  const fs::path committed = fs::path(IDLERPG_ASSET_DIR) / "Config";
  for (const std::string& file : expected) {
    const std::string a = ReadBytes(first.path / "Config" / file);
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_EQ(a, ReadBytes(second.path / "Config" / file)) << file << " differs between two runs";
    EXPECT_EQ(a, ReadBytes(committed / file)) << file << " is not the generator's output; run tools/gen_data.py";
  }
}

}  // namespace
