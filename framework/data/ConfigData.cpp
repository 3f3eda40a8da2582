/*
 * Ties each static-data file to its dictionary through a list of entries, then loads the files by
 * walking that list. Keyed and Grouped build the entries, whose closures fill, clear and count one
 * dictionary. LoadConfig clears a dictionary, reads its file and passes the text to fill, which
 * has ReadRows parse it and stores each accepted row as a shared const object. The dictionaries
 * are static members of ConfigData, so a reload replaces what every reader sees. A fault in one
 * table does not stop the next.
 */
#include "framework/data/ConfigData.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace {

// Casts without checking the column's kind, so callers pass only a column that KeyColumn has
// accepted as Int.
int32_t IntAt(const ColumnDesc* c, void* row) { return *static_cast<const int32_t*>(c->field(row)); }

std::string KeyText(int32_t k) { return std::to_string(k); }
std::string KeyText(const PairKey& k) { return "(" + std::to_string(k.first) + ", " + std::to_string(k.second) + ")"; }

// A null result makes fill return before it reads a row, which leaves the table empty. The reason
// goes to the log, not into the table's DataReport.
const ColumnDesc* KeyColumn(const RowSchema& schema, std::string_view name, ColKind kind) {
  const ColumnDesc* c = schema.Find(name);
  // The kind must match as well as the name, because the key is later read through an untyped
  // field pointer.
  if (!c || c->kind != kind) {
    engine::Log::Error(std::string(schema.TypeName()) + " has no " + ColKindName(kind) + " column \"" +
                       std::string(name) + "\" to key it by");
    return nullptr;
  }
  return c;
}

// A table of one row per int key, per int pair, or per upper-cased text.
template <class R, class K>
TableInfo Keyed(std::string_view file, std::string_view dicName, OrderedDict<K, Row<R>>& dic,
                std::vector<std::string_view> keys) {
  KeyShape shape = std::is_same_v<K, PairKey>       ? KeyShape::Pair
                   : std::is_same_v<K, std::string> ? KeyShape::Text
                                                    : KeyShape::Single;
  // The closures hold dic by reference, so it must outlive the entry; the static dictionaries
  // passed by Tables do.
  TableInfo t{
      file, dicName, &R::Schema(), shape, keys, nullptr, [&dic] { dic.Clear(); }, [&dic] { return dic.size(); }};
  // The column names are copied as views, which stay valid because Tables passes string literals.
  // For a pair their order is the key order: {"id", "lv"} turns id 3, lv 5 into (3, 5).
  t.fill = [&dic, keys](std::string_view text, DataReport& report) {
    const RowSchema& s = R::Schema();
    const ColumnDesc* k1 = KeyColumn(s, keys[0], std::is_same_v<K, std::string> ? ColKind::Text : ColKind::Int);
    const ColumnDesc* k2 = keys.size() > 1 ? KeyColumn(s, keys[1], ColKind::Int) : nullptr;
    // A missing second column matters only to pair keys; for the other shapes k2 is null by
    // design.
    if (!k1 || (std::is_same_v<K, PairKey> && !k2)) return;
    ReadRows<R>(
        text, report,
        [&](R&& row, size_t index) {
          // The key has to be taken before the row is moved into its shared object below.
          K key{};
          if constexpr (std::is_same_v<K, PairKey>) key = PairKey{IntAt(k1, &row), IntAt(k2, &row)};
          else if constexpr (std::is_same_v<K, std::string>)
            key = ConfigData::GiftKey(*static_cast<const std::string*>(k1->field(&row)));
          else key = IntAt(k1, &row);
          // Add refuses a key that is already there. With id 7 in rows 2 and 9, row 2 stays and
          // the report gets "row 9: duplicate key 7; the first row with it is kept".
          if (!dic.Add(key, std::make_shared<const R>(std::move(row)))) {
            // Gift codes are not written to the log.
            std::string shown;
            // The test must be made at compile time, since KeyText has no overload for text keys.
            if constexpr (!std::is_same_v<K, std::string>) shown = " " + KeyText(key);
            report.AddError("row " + std::to_string(index) + ": duplicate key" + shown +
                            "; the first row with it is kept");
          }
        },
        keys);
  };
  return t;
}

// A table whose rows are grouped in file order under one int column.
template <class R>
TableInfo Grouped(std::string_view file, std::string_view dicName, OrderedDict<int32_t, RowList<R>>& dic,
                  std::string_view key) {
  TableInfo t{file,
              dicName,
              &R::Schema(),
              KeyShape::Grouped,
              {key},
              nullptr,
              [&dic] { dic.Clear(); },
              [&dic] { return dic.size(); }};
  // A repeated key is no fault here, unlike in Keyed.
  t.fill = [&dic, key](std::string_view text, DataReport& report) {
    const ColumnDesc* k = KeyColumn(R::Schema(), key, ColKind::Int);
    if (!k) return;
    std::string_view keys[] = {key};
    ReadRows<R>(
        text, report,
        [&](R&& row, size_t) {
          int32_t id = IntAt(k, &row);
          // The list is created when its key first appears. Rows of type 1, 2, 1 give two keys: 1
          // with two rows and 2 with one, so count returns 2, not 3.
          dic.GetOrAdd(id).push_back(std::make_shared<const R>(std::move(row)));
        },
        keys);
  };
  return t;
}

}  // namespace

// Keys of giftDic are stored in this form, so a lookup must convert its code the same way. Codes
// differing only in ASCII case collide: "ab1" after "AB1" is reported as a duplicate.
std::string ConfigData::GiftKey(std::string_view code) {
  std::string out(code);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

const std::vector<TableInfo>& ConfigData::Tables() {
  using C = ConfigData;
  // Built on the first call and never freed, so pointers from FindTable stay valid until the
  // process ends. A new table needs an entry here to be loaded, cleared and found.
  static const auto* tables = new std::vector<TableInfo>{
      Keyed<Base_equip>("jx_equip.json", "equipDic", C::equipDic, {"typeid"}),
      Keyed<Base_goods>("jx_goods.json", "goodsDic", C::goodsDic, {"typeid"}),
      Keyed<Base_map>("jx_map.json", "mapDic", C::mapDic, {"id"}),
      Keyed<Base_mon>("jx_mon.json", "monDic", C::monDic, {"id"}),
      Keyed<Base_skill>("jx_skill.json", "skillDic", C::skillDic, {"id"}),
      Keyed<Base_skill_up>("jx_skill_up.json", "skill_upDic", C::skill_upDic, {"id", "lv"}),
      Keyed<Base_enchant>("jx_enchant.json", "enchantDic", C::enchantDic, {"level"}),
      Keyed<Base_stren>("jx_stren.json", "strenDic", C::strenDic, {"type", "level"}),
      Keyed<Base_box>("jx_box.json", "boxDic", C::boxDic, {"index"}),
      Keyed<Base_shop>("jx_shop.json", "shopDic", C::shopDic, {"id"}),
      Keyed<Base_star>("jx_star.json", "starDic", C::starDic, {"type", "star"}),
      Keyed<Base_fantasy_box>("jx_fantasy_box.json", "fantasy_boxDic", C::fantasy_boxDic, {"id"}),
      Keyed<Base_gem>("jx_gem.json", "gemDic", C::gemDic, {"type", "level"}),
      Keyed<Base_soul>("jx_soul.json", "soulDic", C::soulDic, {"id", "type"}),
      Keyed<Base_craft>("jx_craft.json", "craftDic", C::craftDic, {"id"}),
      Keyed<Base_task>("jx_task.json", "taskDic", C::taskDic, {"id"}),
      Grouped<Base_bossDrop>("jx_bossDrop.json", "bossDropDic", C::bossDropDic, "id"),
      Keyed<Base_refine>("jx_refine.json", "refineDic", C::refineDic, {"type", "level"}),
      Grouped<Base_dungeon>("jx_dungeon.json", "dungeonDic", C::dungeonDic, "type"),
      Keyed<Base_lifeStone>("jx_lifeStone.json", "lifeStoneDic", C::lifeStoneDic, {"level"}),
      Keyed<Base_defStone>("jx_defStone.json", "defStoneDic", C::defStoneDic, {"level"}),
      Keyed<Base_mystery>("jx_mystery.json", "mysteryDic", C::mysteryDic, {"type", "qua"}),
      Keyed<Base_mystery_lv>("jx_mystery_lv.json", "mystery_lvDic", C::mystery_lvDic, {"id"}),
      Keyed<Base_gift>("jx_gift.json", "giftDic", C::giftDic, {"key"}),
      Keyed<Base_rein>("jx_rein.json", "reinDic", C::reinDic, {"lv"}),
      Keyed<Base_rein_equip>("jx_rein_equip.json", "reinEquipDic", C::reinEquipDic, {"type"}),
      Keyed<Base_rein_equip_lv>("jx_rein_equip_lv.json", "reinEquipLvDic", C::reinEquipLvDic, {"id"}),
      Keyed<Base_arena>("jx_arena_lv.json", "arenaDic", C::arenaDic, {"id"}),
      Keyed<Base_vip_benefits>("jx_vip_benefits.json", "vipBenefitsDic", C::vipBenefitsDic, {"level"}),
      Keyed<Base_activity_exchange>("jx_activity_exchange.json", "activityExchangeDic", C::activityExchangeDic, {"id"}),
      Keyed<Base_consume_exchange>("jx_consume_exchange.json", "consumeExchangeDic", C::consumeExchangeDic, {"id"}),
      Grouped<Base_atkStone>("jx_atkStone.json", "atkStoneDic", C::atkStoneDic, "type"),
      Keyed<Base_activity_task>("jx_activity_task.json", "activityTaskDic", C::activityTaskDic, {"id"}),
      Keyed<Base_vip_recharge>("jx_vip_recharge.json", "vipRechargeDic", C::vipRechargeDic, {"id"}),
      Keyed<Base_dun_mystery>("jx_dun_mystery.json", "dun_mysteryDic", C::dun_mysteryDic, {"id"}),
      Keyed<Base_gbadge>("jx_gbadge.json", "gbadgeDic", C::gbadgeDic, {"id"}),
      Keyed<Base_talent>("jx_talent.json", "talentDic", C::talentDic, {"id"}),
      Keyed<Base_talent_up>("jx_talent_up.json", "talent_upDic", C::talent_upDic, {"id", "lv"}),
  };
  return *tables;
}

// The match is exact, including case and extension.
const TableInfo* ConfigData::FindTable(std::string_view file) {
  for (const TableInfo& t : Tables())
    if (t.file == file) return &t;
  return nullptr;
}

// Compares addresses, not contents: pass the object that R::Schema() returns, not a copy.
const TableInfo* ConfigData::FindTable(const RowSchema& schema) {
  for (const TableInfo& t : Tables())
    if (t.schema == &schema) return &t;
  return nullptr;
}

std::string ConfigData::ConfigDir(const std::string& dataDir) { return dataDir + "/Config"; }

// "data" and "jx_map.json" give "data/Config/jx_map.json".
std::string ConfigData::ConfigPath(const std::string& dataDir, std::string_view file) {
  return ConfigDir(dataDir) + "/" + std::string(file);
}

std::vector<DataReport> ConfigData::LoadConfig() { return LoadConfig(engine::Files::DataDir()); }

std::vector<DataReport> ConfigData::LoadConfig(const std::string& dataDir, bool unknownColumnsAreFaults,
                                               bool missingColumnsAreFaults) {
  engine::Log::Info("初始化本地配置！");
  std::vector<DataReport> reports;
  reports.reserve(Tables().size());
  for (const TableInfo& t : Tables()) {
    // Clearing comes before the read, so a file that has gone missing leaves an empty table rather
    // than old rows. Rows that callers still hold as shared pointers survive with their old
    // values.
    t.clear();
    DataReport r;
    r.file = std::string(t.file);
    r.unknownColumnsAreFaults = unknownColumnsAreFaults;
    r.missingColumnsAreFaults = missingColumnsAreFaults;
    engine::FileRead file = engine::Files::Read(ConfigPath(dataDir, t.file));
    // Leaves unreadable unset, which is how DataCheck tells a missing file from one that could not
    // be read.
    if (file.status == engine::FileRead::Status::Missing) {
      engine::Log::Error("error : cannot read " + r.file);
    } else if (!file.ok()) {
      r.unreadable = file.why;
      engine::Log::Error("error : cannot read " + r.file + ": " + file.why);
    } else {
      r.present = true;
      // An empty file is flagged by itself and never reaches the JSON reader.
      if (file.text.empty()) r.empty = true;
      else t.fill(file.text, r);
      r.LogFaults();
    }
    // Added even after a failure, so that report i belongs to table i; DataCheck indexes both
    // lists together.
    reports.push_back(std::move(r));
  }
  return reports;
}
