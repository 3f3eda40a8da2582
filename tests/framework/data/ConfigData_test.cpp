/*
 * Writes small JSON tables to a test folder, loads them and checks the typed rows, the keyed
 * dictionaries, the report of each file and the log lines. Text passes through the row reader,
 * which fills rows by schema and notes faults in a DataReport, and the rows are then filed by key
 * for GetBasic and GetList. Damage stays as small as it can: a bad cell loses its value, a bad key
 * its row, and broken syntax the rest of its file, while the other tables still load. The
 * dictionaries are static, so a test writes its files first and then calls LoadConfig.
 */
#include "framework/data/ConfigData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/data/ConfigManager.h"
#include "tests/framework/data/DataFixture.h"

namespace {

using datatest::DataDirs;
using datatest::LogCapture;

// Returns a reference into the caller's vector, which has to outlive it. An unknown file name
// fails the test but still yields an empty report, so the caller can go on reading without a null
// check.
const DataReport& ReportOf(const std::vector<DataReport>& reports, const std::string& file) {
  for (const auto& r : reports)
    if (r.file == file) return r;
  static DataReport none;
  ADD_FAILURE() << "no report for " << file;
  return none;
}

std::string Errors(const DataReport& r) {
  std::string s;
  for (const auto& e : r.errors) s += e + "\n";
  return s;
}

// Guards the table list against slips when a table is added or moved: the count, a few fixed
// positions in the load order, unique file names, and key columns that exist in the schema with
// the kind their key shape needs.
TEST(ConfigData, TablesAreTheThirtyEightInLoadOrderWithTheirKeys) {
  const auto& tables = ConfigData::Tables();
  ASSERT_EQ(tables.size(), 38u);
  EXPECT_EQ(tables.front().file, "jx_equip.json");
  EXPECT_EQ(tables[16].file, "jx_bossDrop.json");
  EXPECT_EQ(tables[27].file, "jx_arena_lv.json");
  EXPECT_EQ(tables.back().file, "jx_talent_up.json");
  std::set<std::string_view> files, stat;
  for (const auto& t : tables) {
    // insert reports false in second when the file is already listed.
    EXPECT_TRUE(files.insert(t.file).second) << t.file;
    for (std::string_view k : t.keyColumns) {
      const ColumnDesc* c = t.schema->Find(k);
      ASSERT_NE(c, nullptr) << t.file << " " << k;
      EXPECT_EQ(c->kind, t.shape == KeyShape::Text ? ColKind::Text : ColKind::Int) << t.file << " " << k;
    }
    // A Pair key is made of two columns, the other shapes of one.
    EXPECT_EQ(t.keyColumns.size(), t.shape == KeyShape::Pair ? 2u : 1u) << t.file;
    if (t.schema->IsStatBlock()) stat.insert(t.schema->TypeName());
  }
  // The row types that carry a stat block. A type that gains or loses its block has to be changed
  // here too.
  std::set<std::string_view> expectedStat = {"Base_activity_exchange",
                                             "Base_atkStone",
                                             "Base_consume_exchange",
                                             "Base_defStone",
                                             "Base_equip",
                                             "Base_lifeStone",
                                             "Base_mon",
                                             "Base_mystery",
                                             "Base_rein",
                                             "Base_soul",
                                             "Base_star",
                                             "Base_talent",
                                             "Base_talent_up"};
  EXPECT_EQ(stat, expectedStat);
}

// By default a missing key gives an empty row instead of null, so callers can read its fields
// without a check; passing false asks for null instead. An empty row shows itself by its key field
// of 0.
TEST(ConfigData, GetBasicOfAMissingKeyGivesAFreshEmptyRowOrNone) {
  DataDirs dirs;
  dirs.Write("jx_goods.json", R"([{"typeid": 7, "name": "铁矿", "icon": 3}, {"typeid": 8}])");
  dirs.Write("jx_skill_up.json", R"([{"id": 1, "lv": 2, "p": 5}])");
  ConfigData::LoadConfig();

  auto found = ConfigData::GetBasic(ConfigData::goodsDic, 7);
  EXPECT_EQ(found->name, "铁矿");
  // Both calls give the same stored row, not a copy each.
  EXPECT_EQ(found, ConfigData::GetBasic(ConfigData::goodsDic, 7, false));

  // A column missing from the row object keeps 0 and empty text.
  auto partial = ConfigData::GetBasic(ConfigData::goodsDic, 8);
  EXPECT_EQ(partial->icon, 0);
  EXPECT_EQ(partial->name, "");

  auto missing = ConfigData::GetBasic(ConfigData::goodsDic, 9);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->typeid_, 0);
  EXPECT_TRUE(missing->name.empty());
  // Were the empty row shared, a change made through one caller would show up for the next.
  EXPECT_NE(missing, ConfigData::GetBasic(ConfigData::goodsDic, 9));  // fresh each time
  EXPECT_FALSE(ConfigData::goodsDic.ContainsKey(9));  // and not stored
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::goodsDic, 9, false), nullptr);

  // The file holds (1, 2), so the swapped pair is a missing key.
  auto skillMissing = ConfigData::GetBasic(ConfigData::skill_upDic, {2, 1});
  EXPECT_EQ(skillMissing->p, 0);
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::skill_upDic, {2, 1}, false), nullptr);
  EXPECT_TRUE(ConfigData::GetList(ConfigData::bossDropDic, 1).empty());
}

// The value p repeats the digits of its key, 12 for (1, 2) and 21 for (2, 1), so a mix-up of the
// two parts shows at once.
TEST(ConfigData, CompositeKeysAreOrderedPairs) {
  DataDirs dirs;
  dirs.Write("jx_skill_up.json",
             R"([{"id": 1, "lv": 2, "p": 12}, {"id": 2, "lv": 1, "p": 21}, {"id": 1, "lv": 1, "p": 11}])");
  dirs.Write("jx_star.json", R"([{"type": 3, "star": 5, "rate": 35, "atk": 9}])");
  dirs.Write("jx_soul.json", R"([{"id": 4, "type": 6, "star": 1}])");
  ConfigData::LoadConfig();

  EXPECT_EQ(ConfigData::GetBasic(ConfigData::skill_upDic, {1, 2})->p, 12);
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::skill_upDic, {2, 1})->p, 21);
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::skill_upDic, {1, 1})->p, 11);
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::starDic, {3, 5})->atk, 9);
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::starDic, {5, 3}, false), nullptr);
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::soulDic, {4, 6})->star, 1);  // soul keys are (id, type)
  std::vector<PairKey> order;
  for (const auto& [k, row] : ConfigData::skill_upDic) order.push_back(k);
  // The order of the file; sorted keys would put (1, 1) first.
  EXPECT_EQ(order, (std::vector<PairKey>{{1, 2}, {2, 1}, {1, 1}}));
}

// Keys are stored in upper case, so a typed code has to pass through GiftKey before the lookup;
// the raw lower-case form is not found.
TEST(ConfigData, GiftCodesAreKeyedInUpperCase) {
  DataDirs dirs;
  dirs.Write("jx_gift.json", R"([{"id": 1, "key": "vip2024x", "gem": 100}, {"id": 2, "key": "AbC-9", "gem": 5},
                                 {"id": 3, "key": "ABC-9", "gem": 6}])");
  LogCapture log;
  auto reports = ConfigData::LoadConfig();

  EXPECT_TRUE(ConfigData::giftDic.ContainsKey("VIP2024X"));
  EXPECT_FALSE(ConfigData::giftDic.ContainsKey("vip2024x"));
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::giftDic, ConfigData::GiftKey("Vip2024X"))->gem, 100);
  // Codes differing only in case are one key: the first row keeps it, the second is reported
  // without writing the code itself to the log.
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::giftDic, ConfigData::GiftKey("abc-9"))->gem, 5);
  const DataReport& r = ReportOf(reports, "jx_gift.json");
  EXPECT_EQ(r.errorCount, 1u);
  // Rows count from 0, so row 2 is the third one, with id 3.
  EXPECT_NE(Errors(r).find("row 2: duplicate key"), std::string::npos) << Errors(r);
  EXPECT_EQ(log.All().find("ABC-9"), std::string::npos);
  // Only ASCII letters are raised; the bytes of é pass through unchanged.
  EXPECT_EQ(ConfigData::GiftKey("aé-z"), "Aé-Z");
}

// Rows with the same key form one list in file order, even when another key stands between them:
// key 5 collects rows 0 and 2. The groups themselves follow the first appearance of their key.
TEST(ConfigData, GroupedTablesAndIterationKeepFileOrder) {
  DataDirs dirs;
  dirs.Write("jx_bossDrop.json", R"([{"id": 5, "rand": 1, "list": [110001]}, {"id": 7, "rand": 2},
                                     {"id": 5, "rand": 3, "list": [11, 12]}])");
  dirs.Write("jx_atkStone.json", R"([{"type": 2, "level": 1}, {"type": 1, "level": 1}, {"type": 2, "level": 2}])");
  dirs.Write("jx_vip_benefits.json", R"([{"level": 3}, {"level": 1}, {"level": 2}])");
  ConfigData::LoadConfig();

  const auto& drops = ConfigData::GetList(ConfigData::bossDropDic, 5);
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0]->rand, 1);
  EXPECT_EQ(drops[1]->rand, 3);
  EXPECT_EQ(drops[1]->list, (std::vector<int32_t>{11, 12}));
  const auto& stones = ConfigData::GetList(ConfigData::atkStoneDic, 2);
  ASSERT_EQ(stones.size(), 2u);
  EXPECT_EQ(stones[1]->level, 2);
  std::vector<int32_t> order;
  for (const auto& [k, rows] : ConfigData::atkStoneDic) order.push_back(k);
  // Type 2 comes first in the file, so it stays ahead of type 1.
  EXPECT_EQ(order, (std::vector<int32_t>{2, 1}));
  order.clear();
  for (const auto& [k, row] : ConfigData::vipBenefitsDic) order.push_back(k);
  // Tables with a single row per key keep the file order too.
  EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 2}));
}

// Covers both widths and a negative value: 9000000000 does not fit in 32 bits and must arrive
// whole in mhp.
TEST(ConfigData, StatBlockRowsTakeEveryStatColumn) {
  DataDirs dirs;
  dirs.Write("jx_equip.json", R"([{"typeid": 110001, "name": "剑", "atk": 12, "mhp": 9000000000, "cut_hp": 3,
                                   "cripple": 1, "hurt_boss": -4}])");
  // A row without a stat block ignores stat columns like any unknown column.
  dirs.Write("jx_goods.json", R"([{"typeid": 1, "atk": "ignored", "mhp": [1]}])");
  dirs.Write("jx_mystery.json", R"([{"type": 1, "qua": 2, "atk_x": 1, "def_x": 0.25, "mhp_x": -1.5e2}])");
  auto reports = ConfigData::LoadConfig();

  auto e = ConfigData::GetBasic(ConfigData::equipDic, 110001);
  EXPECT_EQ(e->atk, 12);
  EXPECT_EQ(e->mhp, 9000000000);
  EXPECT_EQ(e->cut_hp, 3);
  EXPECT_EQ(e->cripple, 1);
  EXPECT_EQ(e->hurt_boss, -4);
  // The text and the array under stat names are no type errors here, because this schema does not
  // have those columns.
  EXPECT_EQ(ReportOf(reports, "jx_goods.json").errorCount, 0u);
  auto m = ConfigData::GetBasic(ConfigData::mysteryDic, {1, 2});
  // The three values are exact in binary, so they can be compared without a tolerance. An integer
  // and an exponent form are both accepted: -1.5e2 is -150.
  EXPECT_EQ(m->atk_x, 1.0f);
  EXPECT_EQ(m->def_x, 0.25f);
  EXPECT_EQ(m->mhp_x, -150.0f);
}

// One cell per case: the value written, the error expected (empty: none) and the value kept.
struct CellCase {
  const char* column;
  const char* json;
  // Looked up as a part of the message, so a case may give only the end of it.
  const char* error;
};

// Every case puts one faulty cell into an otherwise good row and expects exactly one error, the
// row kept and the cells after it still read.
TEST(ConfigData, CellsAreStrictAboutTypesAndRanges) {
  const CellCase cases[] = {
      {"icon", "\"3\"", "column \"icon\": expected an integer within 32 bits, got a string"},
      {"icon", "3.0", "column \"icon\": expected an integer within 32 bits, got a number with a fraction or exponent"},
      {"icon", "2147483648", "column \"icon\": 2147483648 is out of the 32-bit range"},
      {"icon", "-2147483649", "column \"icon\": -2147483649 is out of the 32-bit range"},
      {"icon", "99999999999999999999", "column \"icon\": 99999999999999999999 is out of the 32-bit range"},
      {"icon", "null", "column \"icon\": expected an integer within 32 bits, got null"},
      {"icon", "true", "got a boolean"},
      {"icon", "{\"a\": 1}", "got an object"},
      {"name", "5", "column \"name\": expected a string, got an integer"},
      {"mhp", "9223372036854775808", "column \"mhp\": 9223372036854775808 is out of the 64-bit range"},
      {"mons", "[1, \"2\"]", "column \"mons\": element 1: expected an integer within 32 bits, got a string"},
      {"mons", "[[1]]", "element 0: expected an integer within 32 bits, got an array"},
      {"mons", "3", "expected an array of integers, got an integer"},
      {"skill_id_lv", "[[1, 2], 3]",
       "column \"skill_id_lv\": element 1: expected an array of integers, got an integer"},
      {"skill_id_lv", "[[1, 2], [3, 4000000000]]", "element [1][1]: 4000000000 is out of the 32-bit range"},
      {"skill_id_lv", "[[1, [2]]]", "element [0][1]: expected an integer within 32 bits, got an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = " + c.json);
    DataReport report;
    report.file = "jx_mon.json";
    std::vector<Base_mon> rows;
    // The tested column appears twice in the row: first with a good value, then with the faulty
    // one. For icon the text reads "icon": 4 and later "icon": "3", and the result must be 0, so a
    // fault also clears what was read before. The level after it and the second row show that
    // reading goes on.
    std::string text = std::string(R"([{"id": 1, "icon": 4, "name": "a", "mons": [9], "skill_id_lv": [[9, 9]], ")") +
                       c.column + "\": " + c.json + R"(, "level": 6}, {"id": 2}])";
    // Base_mon has no "mons"; the list cases use a map row instead.
    bool mapRow = std::string(c.column) == "mons";
    if (mapRow) {
      std::vector<Base_map> maps;
      // ReadRows hands over each finished row as an rvalue, so the callback moves it into its own
      // vector.
      ReadRows<Base_map>(text, report, [&](Base_map&& r, size_t) { maps.push_back(std::move(r)); });
      ASSERT_EQ(maps.size(), 2u);
      EXPECT_TRUE(maps[0].mons.empty());  // a faulty list is dropped whole
      EXPECT_EQ(maps[0].level, 6);
    } else {
      ReadRows<Base_mon>(text, report, [&](Base_mon&& r, size_t) { rows.push_back(std::move(r)); });
      ASSERT_EQ(rows.size(), 2u);  // the row stays, the cell keeps its default
      EXPECT_EQ(rows[0].level, 6);
      EXPECT_EQ(rows[0].icon, std::string(c.column) == "icon" ? 0 : 4);
      EXPECT_EQ(rows[0].name, std::string(c.column) == "name" ? "" : "a");
      if (std::string(c.column) == "skill_id_lv") {
        EXPECT_TRUE(rows[0].skill_id_lv.empty());
      }
    }
    // A wrong type is not broken syntax, so the file still counts as read to its end.
    EXPECT_TRUE(report.complete);
    ASSERT_EQ(report.errorCount, 1u) << Errors(report);
    EXPECT_NE(report.errors[0].find(c.error), std::string::npos) << report.errors[0];
    // rfind from position 0 tests the start of the message, which must name the row and the
    // column.
    EXPECT_EQ(report.errors[0].rfind("row 0, column \"", 0), 0u) << report.errors[0];
  }

  // Float columns take any JSON number within the float range.
  DataReport report;
  std::vector<Base_mystery_lv> lv;
  // An integer is fine for a float column. 1e39 is valid JSON but above the float maximum of about
  // 3.4e38, so it is reported and the cell stays 0, as does the quoted number; all four rows
  // remain.
  ReadRows<Base_mystery_lv>(
      R"([{"id": 1, "pow": 2}, {"id": 2, "pow": 1.5}, {"id": 3, "pow": 1e39}, {"id": 4, "pow": "1"}])", report,
      [&](Base_mystery_lv&& r, size_t) { lv.push_back(std::move(r)); });
  ASSERT_EQ(lv.size(), 4u);
  EXPECT_EQ(lv[0].pow, 2.0f);
  EXPECT_EQ(lv[1].pow, 1.5f);
  EXPECT_EQ(lv[2].pow, 0.0f);
  ASSERT_EQ(report.errorCount, 2u) << Errors(report);
  EXPECT_EQ(report.errors[0], "row 2, column \"pow\": 1e39 is out of the range of a 32-bit float");
  EXPECT_EQ(report.errors[1], "row 3, column \"pow\": expected a number, got a string");
}

TEST(ConfigData, AWrongTypedCellIsReportedWithFileRowAndColumn) {
  DataDirs dirs;
  dirs.Write("jx_goods.json", R"([{"typeid": 1, "icon": 2}, {"typeid": 2, "icon": "big", "name": "x"},
                                  {"typeid": "3", "name": "lost"}, {"typeid": 4}])");
  LogCapture log;
  auto reports = ConfigData::LoadConfig();
  const DataReport& r = ReportOf(reports, "jx_goods.json");
  EXPECT_TRUE(r.complete);
  // Four rows were written, but the one with the quoted typeid has no usable key and is not
  // counted.
  EXPECT_EQ(r.rows, 3u);
  ASSERT_EQ(r.errorCount, 2u) << Errors(r);
  EXPECT_TRUE(log.Has("jx_goods.json: row 1, column \"icon\": expected an integer within 32 bits, got a string"))
      << log.All();
  // A row whose key cell is faulty is not filed under a made-up key.
  EXPECT_TRUE(
      log.Has("jx_goods.json: row 2, column \"typeid\": expected an integer within 32 bits, got a string; "
              "the row is skipped"))
      << log.All();
  // Only the icon of this row was faulty, so its name is kept and icon stays 0.
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::goodsDic, 2)->name, "x");
  EXPECT_EQ(ConfigData::GetBasic(ConfigData::goodsDic, 2)->icon, 0);
  EXPECT_FALSE(ConfigData::goodsDic.ContainsKey(0));
  EXPECT_TRUE(ConfigData::goodsDic.ContainsKey(4));
}

// Five kinds of damage in one load: a syntax error inside a row, an object in place of the array,
// text after the array, an empty file and missing files.
TEST(ConfigData, AMalformedFileKeepsTheRowsBeforeTheFaultAndLoadingGoesOn) {
  DataDirs dirs;
  dirs.Write("jx_goods.json",
             "[{\"typeid\": 1},\n {\"typeid\": 2, \"unknown\": {\"deep\": [1, {}]}},\n {\"typeid\": 3, \"icon\": }]");
  dirs.Write("jx_map.json", R"([{"id": 10}])");  // loaded after the faulty table
  dirs.Write("jx_equip.json", R"({"typeid": 1})");
  dirs.Write("jx_mon.json", R"([{"id": 1}] x)");
  dirs.Write("jx_skill.json", "");
  LogCapture log;
  auto reports = ConfigData::LoadConfig();

  const DataReport& goods = ReportOf(reports, "jx_goods.json");
  EXPECT_FALSE(goods.complete);
  // The unknown nested value in the second row is skipped as a whole, so that row still counts;
  // only the third, cut off by the fault, is lost.
  EXPECT_EQ(goods.rows, 2u);
  EXPECT_EQ(ConfigData::goodsDic.size(), 2u);
  EXPECT_TRUE(ConfigData::goodsDic.ContainsKey(2));
  EXPECT_FALSE(ConfigData::goodsDic.ContainsKey(3));
  // Lines and columns count from 1. In the third line the closing brace stands at column 24, where
  // the value of icon should begin.
  EXPECT_TRUE(log.Has("jx_goods.json: malformed JSON at line 3, column 24")) << log.All();
  EXPECT_TRUE(log.Has("row 2 is cut off and skipped")) << log.All();
  EXPECT_TRUE(ConfigData::mapDic.ContainsKey(10));

  EXPECT_TRUE(log.Has("jx_equip.json: expected a JSON array of rows, got an object")) << log.All();
  EXPECT_TRUE(ConfigData::equipDic.empty());
  EXPECT_EQ(ConfigData::monDic.size(), 1u);  // the rows before trailing text stay
  // The stray x after the array is the 13th character.
  EXPECT_TRUE(log.Has("jx_mon.json: malformed JSON at line 1, column 13")) << log.All();
  // An empty file gives no rows and no log line; a missing one logs its name.
  EXPECT_TRUE(ReportOf(reports, "jx_skill.json").empty);
  EXPECT_FALSE(log.Has("jx_skill.json"));
  EXPECT_FALSE(ReportOf(reports, "jx_talent.json").present);
  EXPECT_TRUE(log.Has("error : cannot read jx_talent.json"));
}

// A second load starts from empty dictionaries: goods 1 and 2 are gone once the file holds only 3.
TEST(ConfigData, LoadingAgainReplacesTheRows) {
  DataDirs dirs;
  dirs.Write("jx_goods.json", R"([{"typeid": 1}, {"typeid": 2}])");
  dirs.Write("jx_bossDrop.json", R"([{"id": 5}])");
  ConfigData::LoadConfig();
  dirs.Write("jx_goods.json", R"([{"typeid": 3}])");
  ConfigData::LoadConfig();
  EXPECT_EQ(ConfigData::goodsDic.size(), 1u);
  EXPECT_TRUE(ConfigData::goodsDic.ContainsKey(3));
  // The grouped table was read twice from the same file; a list that was only appended to would
  // now hold two rows.
  EXPECT_EQ(ConfigData::GetList(ConfigData::bossDropDic, 5).size(), 1u);
}

TEST(ConfigManagerJson, JsonToDataReadsArraysAndSingleObjects) {
  LogCapture log;
  // No text at all is logged as a format error, while empty text gives no value without a log
  // line.
  EXPECT_FALSE(ConfigManager::JsonToData<std::vector<Base_gbadge>>(std::nullopt).has_value());
  EXPECT_TRUE(log.Has("格式错误"));
  // Emptied so that the next check sees only the lines of its own call.
  log.lines.clear();
  EXPECT_FALSE(ConfigManager::JsonToData<std::vector<Base_gbadge>>(std::string_view()).has_value());
  EXPECT_TRUE(log.lines.empty());

  auto rows =
      ConfigManager::JsonToData<std::vector<Base_gbadge>>(R"([{"id": 1, "exp": 10}, {"id": 2, "pow": 5}, {"id": )");
  // The text breaks off inside the third row; the two complete rows are still returned and the
  // fault is logged.
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[1].pow, 5);
  EXPECT_TRUE(log.Has("malformed JSON"));

  auto one = ConfigManager::JsonToData<Base_arena>(R"({"id": 4, "name": "竞技场", "other": [1]})");
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->id, 4);
  EXPECT_EQ(one->name, "竞技场");
  // A single object is stricter than an array: with one faulty cell there is no result at all,
  // where an array would keep the row. An array given for a single object is refused as well.
  EXPECT_FALSE(ConfigManager::JsonToData<Base_arena>(R"({"id": "4"})").has_value());
  EXPECT_FALSE(ConfigManager::JsonToData<Base_arena>(R"([{"id": 4}])").has_value());
}

TEST(ConfigManagerJson, ReadConfigDataReadsTheConfigFolder) {
  DataDirs dirs;
  dirs.Write("jx_gbadge.json", R"([{"id": 1, "exp": 10}])");
  LogCapture log;
  DataReport report;
  // The report is optional; the call for the missing file below leaves it out and the fault still
  // reaches the log.
  auto rows = ConfigManager::ReadConfigData<std::vector<Base_gbadge>>("jx_gbadge.json", &report);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->at(0).exp, 10);
  EXPECT_TRUE(report.Ok());
  // Gives the text of the file unchanged, without parsing it.
  EXPECT_EQ(ConfigManager::ReadTxtFile("jx_gbadge.json"), R"([{"id": 1, "exp": 10}])");
  EXPECT_FALSE(ConfigManager::ReadConfigData<std::vector<Base_gbadge>>("jx_none.json").has_value());
  EXPECT_TRUE(log.Has("error : cannot read jx_none.json"));
  EXPECT_FALSE(ConfigManager::ReadTxtFile("jx_none.json").has_value());
}

}  // namespace
