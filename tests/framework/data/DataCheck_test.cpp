/*
 * Runs DataCheck on data folders built on disk and compares its result, 0 for a pass and 1 for a
 * failure, and the report it writes. WriteAllTables lays down a folder that passes; a test then
 * overwrites or removes files in it and looks for the text of the fault. Rows mostly go through
 * WriteRows, which fills in the required columns a row lacks, so that the faults are the ones the
 * test put there. A test that needs a column to be absent, or the JSON to be broken, calls
 * dirs.Write itself. The last test covers the command-line option that names the folder.
 */
#include "framework/data/DataCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/GameApp.h"
#include "combat/stages/MapModel.h"
#include "engine/Template.h"
#include "framework/data/ConfigData.h"
#include "tests/framework/data/DataFixture.h"

namespace {

using datatest::DataDirs;

using nlohmann::json;

// The rows of a JSON array, each given every column its row type requires that it lacks (0, an
// empty text or an empty list), so a row holds only what a test is about.
std::string Complete(std::string_view file, const std::string& rows) {
  // The result is used without a test for null, so file must be the name of a table of the game.
  const TableInfo* t = ConfigData::FindTable(file);
  json j = json::parse(rows);
  for (json& row : j) {
    if (!row.is_object()) continue;
    const auto& cols = t->schema->Columns();
    for (size_t i = 0; i < cols.size(); ++i) {
      // A column the row already has is left alone even if its value has the wrong type, which
      // lets a test pass a faulty value such as "exp": "many" through to the check.
      if (!t->schema->IsRequired(i) || row.contains(cols[i].name)) continue;
      const std::string name(cols[i].name);
      // The filler follows the kind of the column, so that it is not itself reported as a value of
      // the wrong type.
      switch (cols[i].kind) {
        case ColKind::Text: row[name] = ""; break;
        case ColKind::IntList:
        case ColKind::IntLists: row[name] = json::array(); break;
        default: row[name] = 0;
      }
    }
  }
  // The text comes out on a single line, which the test of malformed JSON relies on for its line
  // number.
  return j.dump();
}

void WriteRows(const DataDirs& dirs, std::string_view file, const std::string& rows) {
  dirs.Write(std::string(file), Complete(file, rows));
}

// The normal stages from 101 to 300, each leading to the next; the last one past the last stage.
std::string Stages(int32_t from = MapModel::FIRST_MAP_ID) {
  // The rows come without the enclosing brackets, so a caller can put rows of its own before or
  // after them. With from = 299 the result is two rows, 299 leading to 300 and 300 leading to 301.
  std::string rows;
  for (int32_t id = from; id <= MapModel::MAX_MAP_ID; ++id)
    rows += (rows.empty() ? "" : ",") + std::string("{\"id\": ") + std::to_string(id) +
            ", \"type\": 1, \"next\": " + std::to_string(id + 1) + "}";
  return rows;
}

// A sound folder: one row in each table (two in the goods table), the stages, and a bare
// template at every path the game names; the boss drop row lists a goods.
void WriteAllTables(const DataDirs& dirs) {
  for (const TableInfo& t : ConfigData::Tables()) {
    // The row starts with its key columns only: one column named id gives {"id": 1}, two columns
    // give both with the value 1, and a table with text keys gets "K1". WriteRows adds the other
    // required columns.
    std::string row = "{";
    for (size_t i = 0; i < t.keyColumns.size(); ++i)
      row += (i ? ", \"" : "\"") + std::string(t.keyColumns[i]) + "\": " + (t.shape == KeyShape::Text ? "\"K1\"" : "1");
    WriteRows(dirs, t.file, "[" + row + "}]");
  }
  // These files replace the generic rows from the loop, whose fillers would be faults here: a drop
  // list must not be empty, the material count snum must be at least 1, and the stages must run
  // from 101 to 300. Goods 2 exists so that the boss drop row has something to list.
  WriteRows(dirs, "jx_goods.json", R"([{"typeid": 1, "name": "金币"}, {"typeid": 2}])");
  WriteRows(dirs, "jx_bossDrop.json", R"([{"id": 1, "rand": 1, "list": [2]}])");
  WriteRows(dirs, "jx_craft.json", R"([{"id": 1, "num": 1, "snum": 1}])");
  WriteRows(dirs, "jx_map.json", "[" + Stages() + "]");
  for (const std::string& path : engine::TemplatePath::All()) {
    std::filesystem::path file = dirs.data.path / "templates" / (path + ".json");
    // Template paths contain folders, as in UI/Tip/Alert, and opening a file for writing does not
    // create them.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any check reads it.
    std::ofstream(file) << R"({"name": "bare"})";
  }
}

TEST(DataCheck, ASoundFolderPassesAndEveryTableIsListed) {
  DataDirs dirs;
  WriteAllTables(dirs);
  std::ostringstream out;
  EXPECT_EQ(DataCheck(dirs.data.str(), out), 0) << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find(ConfigData::ConfigPath(dirs.data.str(), "jx_equip.json") + ": 1 row\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("/Config/jx_goods.json: 2 rows\n"), std::string::npos) << text;
  EXPECT_NE(text.find("/Config/jx_talent_up.json: 1 row\n"), std::string::npos) << text;
  // With no stray files the summary leaves their count out altogether; it appears between the
  // references and the templates once there is one.
  EXPECT_NE(text.find("38 tables: 38 good, 0 missing, 0 faulty, 0 broken references, 0 template faults\n"),
            std::string::npos)
      << text;
}

TEST(DataCheck, MissingFilesAndFaultsFailTheCheck) {
  DataDirs dirs;
  WriteAllTables(dirs);
  std::filesystem::remove(ConfigData::ConfigPath(dirs.data.str(), "jx_shop.json"));
  WriteRows(dirs, "jx_mon.json", R"([{"id": 1}, {"id": 2, "exp": "many"}])");
  // Two rows under the same id are not a fault: the report tells of 3 rows under 2 keys, and the
  // table still counts as good.
  WriteRows(dirs, "jx_bossDrop.json", R"([{"id": 3}, {"id": 3}, {"id": 4}])");
  const std::string first = Complete("jx_map.json", R"([{"id": 1}])");
  dirs.Write("jx_map.json", first.substr(0, first.size() - 1) + ",\n{\"id\": 2,]");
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
  // 38 tables less the missing shop and the faulty monsters and maps leave 35.
  EXPECT_NE(text.find("38 tables: 35 good, 1 missing, 2 faulty"), std::string::npos) << text;

  std::ostringstream none;
  // A folder that does not exist is reported like an empty one, with every table missing.
  EXPECT_EQ(DataCheck(dirs.data.str() + "/absent", none), 1);
  EXPECT_NE(none.str().find("38 tables: 0 good, 38 missing, 0 faulty"), std::string::npos) << none.str();
}

// In play a column that no row reads is skipped; the check names its file, row and column. A
// file of no table, such as a table under a misspelt name, fails the check too.
TEST(DataCheck, UnknownColumnsAndFilesOfNoTableAreFaults) {
  DataDirs dirs;
  WriteAllTables(dirs);
  // Complete still adds the real level column, so the misspelt one is reported as unknown and
  // nothing as missing. The nested value under skills gives one fault for the column, whatever it
  // holds.
  WriteRows(dirs, "jx_mon.json", R"([{"id": 1, "levle": 3, "skills": [[1, {"x": null}]]}, {"id": 2, "exp": 5}])");
  dirs.Write("jx_equp.json", "[]");
  dirs.Write("notes.txt", "");
  std::ostringstream out;
  EXPECT_EQ(DataCheck(dirs.data.str(), out), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("/Config/jx_mon.json: 2 rows, 2 faults\n"
                      "  row 0, column \"levle\": Base_mon has no such column\n"
                      "  row 0, column \"skills\": Base_mon has no such column\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(ConfigData::ConfigPath(dirs.data.str(), "jx_equp.json") + ": not a table of the game\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("/Config/notes.txt: not a table of the game\n"), std::string::npos) << text;
  // Both stray files are counted, whatever their extension, and apart from the 38 tables: only
  // jx_mon.json makes a table faulty here.
  EXPECT_NE(text.find("38 tables: 37 good, 0 missing, 1 faulty, 0 broken references, 2 files of no table, 0 template "
                      "faults\n"),
            std::string::npos)
      << text;

  // Only the stray file left: the tables are good and the check still fails.
  WriteRows(dirs, "jx_mon.json", R"([{"id": 1}])");
  std::filesystem::remove(ConfigData::ConfigPath(dirs.data.str(), "notes.txt"));
  std::ostringstream stray;
  EXPECT_EQ(DataCheck(dirs.data.str(), stray), 1);
  EXPECT_NE(stray.str().find("38 tables: 38 good, 0 missing, 0 faulty, 0 broken references, 1 file of no table, 0 "
                             "template faults\n"),
            std::string::npos)
      << stray.str();

  // Loading for play reads the same rows and reports nothing about the unknown columns.
  WriteRows(dirs, "jx_mon.json", R"([{"id": 1, "levle": 3}])");
  std::vector<DataReport> reports = ConfigData::LoadConfig(dirs.data.str());
  for (const DataReport& r : reports) {
    if (r.file != "jx_mon.json") continue;
    EXPECT_TRUE(r.Ok()) << (r.errors.empty() ? "" : r.errors[0]);
  }
  // The row itself is loaded in spite of its unknown column.
  EXPECT_TRUE(ConfigData::monDic.ContainsKey(1));
}

// Every file here is well formed, so all 38 tables count as good and the check fails on the
// references alone. Row numbers in the messages start at 0.
TEST(DataCheck, BrokenReferencesNameTheTableRowAndColumn) {
  DataDirs dirs;
  WriteAllTables(dirs);
  // Goods 201 has type 200, which makes it a box that needs a row in jx_fantasy_box.json. Goods 2
  // is dropped, so the boss drop list that named it has to be rewritten below.
  WriteRows(dirs, "jx_goods.json", R"([{"typeid": 1}, {"typeid": 11}, {"typeid": 201, "type": 200}])");
  // Stages 101 and 102 lead to each other, and the ring is reported once for each of them. The
  // items of stage 101 fail in three ways: an entry of three numbers, the unknown goods 77, and a
  // least count of 5 above a most of 2. Stages 103 to 300 take rows 2 to 199, which puts map 400
  // at row 200.
  WriteRows(dirs, "jx_map.json",
            R"([
    {"id": 101, "type": 1, "mons": [1, 9999], "boss": 1, "next": 102, "items": [[100, 11, 1], [100, 77, 1, 2], [50, 11, 5, 2]]},
    {"id": 102, "type": 1, "next": 101},)" +
                Stages(103) + R"(,
    {"id": 400, "type": 4, "next": 5}])");
  // The second row gives two faults for one reference: 110010 exists, but it is of type 1 where
  // the row is of type 2, and its ora falls from 5 to 3.
  WriteRows(dirs, "jx_equip.json", R"([{"typeid": 110001, "type": 1, "level": 1, "ora": 5, "next": 110005},
    {"typeid": 120001, "type": 2, "level": 1, "ora": 5, "next": 110010},
    {"typeid": 110010, "type": 1, "level": 10, "ora": 3}])");
  // The pair [1, 1] is sound, because WriteAllTables wrote skill 1 and its level 1; the other
  // three pairs each break a different rule.
  WriteRows(dirs, "jx_mon.json", R"([{"id": 1, "drop": 555, "skill_id_lv": [[1, 1], [1, 3], [42, 1], [7]]}])");
  // Tasks 201 and 202 form a ring, which is reported only once, at 201, unlike the ring of stages.
  // In equip the second number is a colour, so 7 is out of range while 130001 is an unknown id.
  WriteRows(dirs, "jx_task.json", R"([{"id": 201, "next_tasks": [202]}, {"id": 202, "next_tasks": [201, 404]},
    {"id": 203, "goods": [[1]], "equip": [[110001, 7], [130001, 1]]}])");
  // Rewards are read in groups of three that start with a goods id. Two numbers cannot form a
  // group; six form two, of which the second names the unknown goods 88.
  WriteRows(dirs, "jx_vip_benefits.json",
            R"([{"level": 1, "rewards": [1, 10]}, {"level": 2, "rewards": [1, 10, 0, 88, 1, 0]}])");
  // The list may mix goods and equipment: 11 is found among the goods, 110099 is looked up as
  // equipment. The second row has no list, so Complete gives it an empty one, which is a fault.
  WriteRows(dirs, "jx_bossDrop.json", R"([{"id": 1, "rand": 1, "list": [11, 110099]}, {"id": 1, "rand": 2}])");
  // The monster and the reward exist, which leaves the map as the one broken reference of this
  // row.
  WriteRows(dirs, "jx_dungeon.json",
            R"([{"id": 101, "type": 1, "mapid": 6101, "mons": [1], "reward": [[60, 11, 1, 2]]}])");
  // The second recipe has id 3 where 2 is due, and its missing snum is filled in as 0, below the
  // least count of 1.
  WriteRows(dirs, "jx_craft.json",
            R"([{"id": 1, "tid": 11, "num": 1, "snum": 1, "next": 1}, {"id": 3, "tid": 12, "num": 2, "next": 1}])");
  std::ostringstream out;
  EXPECT_EQ(DataCheck(dirs.data.str(), out), 1);
  const std::string text = out.str();
  const char* expected[] = {
      "jx_goods.json row 2 (typeid 201), column \"type\": box 201 has no row in jx_fantasy_box.json",
      "jx_map.json row 0 (id 101), column \"mons\": monster 9999 is not in jx_mon.json",
      "jx_map.json row 0 (id 101), column \"items\": entry 0 has 3 numbers, not 4 [weight, goods id, least, most]",
      "jx_map.json row 0 (id 101), column \"items\": goods 77 is not in jx_goods.json",
      "jx_map.json row 0 (id 101), column \"items\": entry 2 has a least count above its most",
      "jx_map.json row 0 (id 101), column \"next\": the stage chain returns to map 101",
      "jx_map.json row 1 (id 102), column \"next\": the stage chain returns to map 102",
      "jx_map.json row 200 (id 400), column \"next\": map 5 is not in jx_map.json",
      "jx_equip.json row 0 (typeid 110001), column \"next\": equipment 110005 is not in jx_equip.json",
      "jx_equip.json row 1 (typeid 120001), column \"next\": equipment 110010 is slot 1, not slot 2",
      "jx_equip.json row 1 (typeid 120001), column \"next\": equipment 110010 has less black iron ore (ora)",
      "jx_mon.json row 0 (id 1), column \"drop\": goods 555 is not in jx_goods.json",
      "jx_mon.json row 0 (id 1), column \"skill_id_lv\": skill 1 has no level 3 in jx_skill_up.json",
      "jx_mon.json row 0 (id 1), column \"skill_id_lv\": skill 42 is not in jx_skill.json",
      "jx_mon.json row 0 (id 1), column \"skill_id_lv\": entry 3 has 1 numbers, not 2 [skill id, level]",
      "jx_task.json row 1 (id 202), column \"next_tasks\": task 404 is not in jx_task.json",
      "jx_task.json row 0 (id 201), column \"next_tasks\": the chain of next tasks returns to task 201",
      "jx_task.json row 2 (id 203), column \"goods\": entry 0 has 1 numbers, not 2 [goods id, count]",
      "jx_task.json row 2 (id 203), column \"equip\": colour 7 is outside 0 to 5",
      "jx_task.json row 2 (id 203), column \"equip\": equipment 130001 is not in jx_equip.json",
      "jx_vip_benefits.json row 0 (level 1), column \"rewards\": 2 numbers do not form groups of three",
      "jx_vip_benefits.json row 1 (level 2), column \"rewards\": goods 88 is not in jx_goods.json",
      "jx_bossDrop.json row 0 (id 1), column \"list\": equipment 110099 is not in jx_equip.json",
      "jx_bossDrop.json row 1 (id 1), column \"list\": the drop list is empty",
      "jx_dungeon.json row 0 (type 1, id 101), column \"mapid\": map 6101 is not in jx_map.json",
      "jx_craft.json row 1 (id 3), column \"id\": recipe ids must run 1, 2, 3, ... in file order; expected 2",
      "jx_craft.json row 1 (id 3), column \"tid\": goods 12 is not in jx_goods.json",
      "jx_craft.json row 1 (id 3), column \"snum\": the count of a material must be at least 1",
  };
  for (const char* e : expected) EXPECT_NE(text.find(e), std::string::npos) << e << "\n" << text;
  // Sound references give no message: the last stage's next beyond stage 300, a skill level
  // that exists.
  EXPECT_EQ(text.find("row 199 (id 300)"), std::string::npos) << text;
  EXPECT_EQ(text.find("has no level 1 "), std::string::npos) << text;
  // This is the number of messages in expected, so one fault too many fails here. Whoever adds a
  // damaged row above has to add its message and raise both totals.
  EXPECT_NE(text.find("references between tables: 28 faults\n"), std::string::npos) << text;
  EXPECT_NE(text.find("38 tables: 38 good, 0 missing, 0 faulty, 28 broken references, 0 template faults\n"),
            std::string::npos)
      << text;
}

// What play relies on and the table format alone cannot show: each damage is named with its file,
// row and column (or its template), and fails the check.
TEST(DataCheck, RemovedColumnsRowsAndTemplatesAndEmptyTablesAreNamed) {
  struct Case {
    const char* what;
    std::function<void(const DataDirs&)> damage;
    std::vector<std::string> expected;
  } cases[] = {
      {"a column removed from a row",
       [](const DataDirs& d) {
         // The row is completed first and the column erased afterwards; WriteRows would put exp
         // back.
         std::string mon = Complete("jx_mon.json", R"([{"id": 1}, {"id": 2}])");
         json j = json::parse(mon);
         j[1].erase("exp");
         d.Write("jx_mon.json", j.dump());
       },
       {"/Config/jx_mon.json: 2 rows, 1 fault\n  row 1, column \"exp\": missing\n"}},
      {"a stage leading past the last stage before it",
       [](const DataDirs& d) {
         // Stages 101 to 300 take rows 0 to 199, so the added one is row 200.
         WriteRows(d, "jx_map.json", "[" + Stages() + R"(, {"id": 301, "type": 1, "next": 999999}])");
       },
       {"jx_map.json row 200 (id 301), column \"next\": map 999999 is not in jx_map.json"}},
      {"a stage removed from the chain",
       [](const DataDirs& d) {
         json j = json::parse("[" + Stages() + "]");
         // The index is 150 - 101 = 49. One removal gives two messages, the gap in the range and
         // the next of stage 149, which keeps row 48.
         j.erase(j.begin() + 49);  // stage 150
         d.Write("jx_map.json", Complete("jx_map.json", j.dump()));
       },
       {"jx_map.json: stage 150 is missing (the stages run from 101 to 300)",
        "jx_map.json row 48 (id 149), column \"next\": map 150 is not in jx_map.json"}},
      {"the first stage removed",
       [](const DataDirs& d) { WriteRows(d, "jx_map.json", "[" + Stages(102) + "]"); },
       {"jx_map.json: stage 101 is missing"}},
      {"a level row removed",
       [](const DataDirs& d) {
         WriteRows(d, "jx_lifeStone.json", R"([{"level": 0}, {"level": 1}, {"level": 3}])");
         // Levels are compared within a type: the type 2 row in between starts at 1 without a
         // fault, and the last row is measured against level 1 of type 1.
         WriteRows(d, "jx_stren.json",
                   R"([{"type": 1, "level": 1}, {"type": 2, "level": 1}, {"type": 1, "level": 3}])");
       },
       {"jx_lifeStone.json row 2 (level 3), column \"level\": level 3 follows 1; they must rise by one, row by row",
        "jx_stren.json row 2 (type 1, level 3), column \"level\": level 3 follows 1 of the same type"}},
      {"a table without rows",
       [](const DataDirs& d) { d.Write("jx_arena_lv.json", "[]"); },
       {"/Config/jx_arena_lv.json: 0 rows, a table without rows\n"}},
      {"a template the game names removed",
       [](const DataDirs& d) { std::filesystem::remove(d.data.path / "templates/UI/Tip/Alert.json"); },
       {"templates: 1 fault\n  UI/Tip/Alert: no template ("}},
      {"a template out of step with its component",
       [](const DataDirs& d) {
         // The file exists and is well-formed JSON, so this case gets past the check for a missing
         // template. The expected text fixes the path of the template, not the wording of the
         // fault.
         std::ofstream(d.data.path / "templates/UI/Tip/Alert.json")
             << R"({"name": "Alert", "components": [{"type": "Alert"}]})";
       },
       {"templates: ", "UI/Tip/Alert: UI/Tip/Alert"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataDirs dirs;
    // Each case starts from a new sound folder, so the damage of one cannot hide or cause a fault
    // in another.
    WriteAllTables(dirs);
    c.damage(dirs);
    std::ostringstream out;
    EXPECT_EQ(DataCheck(dirs.data.str(), out), 1);
    for (const std::string& e : c.expected) EXPECT_NE(out.str().find(e), std::string::npos) << e << "\n" << out.str();
  }
}

// At the game's start only the faults are written, and only of what play relies on: a column no
// row type reads and a file of no table pass there.
TEST(DataCheck, TheStartUpCheckWritesOnlyTheFaultsOfWhatPlayReliesOn) {
  DataDirs dirs;
  WriteAllTables(dirs);
  dirs.Write("notes.txt", "");
  WriteRows(dirs, "jx_mon.json", R"([{"id": 1, "levle": 3}])");
  std::ostringstream sound;
  EXPECT_EQ(DataCheck(dirs.data.str(), sound, DataCheckScope::StartUp), 0);
  // A pass writes nothing at all, neither the list of tables nor the summary.
  EXPECT_EQ(sound.str(), "");
  // Written without Complete, so the required columns are really absent.
  dirs.Write("jx_mon.json", R"([{"id": 1}])");
  std::ostringstream out;
  EXPECT_EQ(DataCheck(dirs.data.str(), out, DataCheckScope::StartUp), 1);
  // Searching backwards from position 0 can only match at the start, so this shows that the faulty
  // table is the first thing written.
  EXPECT_EQ(out.str().rfind(ConfigData::ConfigPath(dirs.data.str(), "jx_mon.json") + ": 1 row, ", 0), 0u) << out.str();
  EXPECT_NE(out.str().find("  row 0, column \"level\": missing\n"), std::string::npos) << out.str();
  // A table without faults is not listed at start-up.
  EXPECT_EQ(out.str().find("jx_equip.json"), std::string::npos) << out.str();
}

TEST(DataCheck, ReferencesAreNotCheckedWhileTablesAreMissing) {
  DataDirs dirs;
  WriteAllTables(dirs);
  std::filesystem::remove(ConfigData::ConfigPath(dirs.data.str(), "jx_goods.json"));
  // Goods 555 exists in no table, so this row would be reported if references were checked. With
  // the goods table gone, sound references to goods could not be told from broken ones.
  WriteRows(dirs, "jx_mon.json", R"([{"id": 1, "drop": 555}])");
  std::ostringstream out;
  EXPECT_EQ(DataCheck(dirs.data.str(), out), 1);
  EXPECT_NE(out.str().find("references between tables: not checked, tables are missing\n"), std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("goods 555"), std::string::npos) << out.str();
}

TEST(DataCheck, TheCommandLineTakesAFolder) {
  AppOptions opts;
  std::string error;
  const char* args[] = {"idlerpg", "--check-data", "some/dir"};
  // The cast only fits the type of main's arguments; the strings are literals, so ParseArgs must
  // not write to them.
  ASSERT_TRUE(GameApp::ParseArgs(3, const_cast<char**>(args), opts, error)) << error;
  EXPECT_TRUE(opts.checkData);
  EXPECT_EQ(opts.checkDataDir, "some/dir");
  AppOptions bare;
  const char* noValue[] = {"idlerpg", "--check-data"};
  // The option without its folder is refused. Fresh options are used so that the folder parsed
  // above cannot carry over.
  EXPECT_FALSE(GameApp::ParseArgs(2, const_cast<char**>(noValue), bare, error));
  EXPECT_NE(GameApp::Usage().find("--check-data DIR"), std::string::npos);
}

}  // namespace
