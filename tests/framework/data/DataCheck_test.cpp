#include "framework/data/DataCheck.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/lib/GameApp.h"
#include "framework/data/ConfigData.h"
#include "tests/framework/data/DataFixture.h"

namespace {

using datatest::DataDirs;

// Every table present: one row in each, two in the goods table.
void WriteAllTables(const DataDirs& dirs) {
  for (const TableInfo& t : ConfigData::Tables()) {
    std::string row = "{";
    for (size_t i = 0; i < t.keyColumns.size(); ++i)
      row += (i ? ", \"" : "\"") + std::string(t.keyColumns[i]) + "\": " + (t.shape == KeyShape::Text ? "\"K1\"" : "1");
    row += ", \"extra_column\": [1, {\"x\": null}]}";
    dirs.Write(std::string(t.file), "[" + row + "]");
  }
  dirs.Write("jx_goods.json", R"([{"typeid": 1, "name": "金币"}, {"typeid": 2}])");
}

TEST(DataCheck, ASoundFolderPassesAndEveryTableIsListed) {
  DataDirs dirs;
  WriteAllTables(dirs);
  std::ostringstream out;
  EXPECT_EQ(DataCheck(dirs.data.str(), out), 0) << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find(dirs.data.str() + "/Config/jx_equip.json: 1 row\n"), std::string::npos) << text;
  EXPECT_NE(text.find("/Config/jx_goods.json: 2 rows\n"), std::string::npos) << text;
  EXPECT_NE(text.find("/Config/jx_talent_up.json: 1 row\n"), std::string::npos) << text;
  EXPECT_NE(text.find("38 tables: 38 good, 0 missing, 0 faulty"), std::string::npos) << text;
}

TEST(DataCheck, MissingFilesAndFaultsFailTheCheck) {
  DataDirs dirs;
  WriteAllTables(dirs);
  std::filesystem::remove(dirs.data.path / "Config" / "jx_shop.json");
  dirs.Write("jx_mon.json", R"([{"id": 1}, {"id": 2, "exp": "many"}])");
  dirs.Write("jx_bossDrop.json", R"([{"id": 3}, {"id": 3}, {"id": 4}])");
  dirs.Write("jx_map.json", "[{\"id\": 1},\n{\"id\": 2,]");
  std::ostringstream out;
  EXPECT_EQ(DataCheck(dirs.data.str(), out), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("/Config/jx_shop.json: missing\n"), std::string::npos) << text;
  EXPECT_NE(text.find("/Config/jx_mon.json: 2 rows, 1 fault\n"
                      "  row 1, column \"exp\": expected an integer within 32 bits, got a string\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("/Config/jx_bossDrop.json: 3 rows under 2 keys\n"), std::string::npos) << text;
  EXPECT_NE(text.find("/Config/jx_map.json: 1 row, 1 fault\n  malformed JSON at line 2, column 10"), std::string::npos)
      << text;
  EXPECT_NE(text.find("38 tables: 35 good, 1 missing, 2 faulty"), std::string::npos) << text;

  std::ostringstream none;
  EXPECT_EQ(DataCheck(dirs.data.str() + "/absent", none), 1);
  EXPECT_NE(none.str().find("38 tables: 0 good, 38 missing, 0 faulty"), std::string::npos) << none.str();
}

TEST(DataCheck, TheCommandLineTakesAFolder) {
  AppOptions opts;
  std::string error;
  const char* args[] = {"idlerpg", "--check-data", "some/dir"};
  ASSERT_TRUE(GameApp::ParseArgs(3, const_cast<char**>(args), opts, error)) << error;
  EXPECT_TRUE(opts.checkData);
  EXPECT_EQ(opts.checkDataDir, "some/dir");
  AppOptions bare;
  const char* noValue[] = {"idlerpg", "--check-data"};
  EXPECT_FALSE(GameApp::ParseArgs(2, const_cast<char**>(noValue), bare, error));
  EXPECT_NE(GameApp::Usage().find("--check-data DIR"), std::string::npos);
}

}  // namespace
