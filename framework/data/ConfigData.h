#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/data/BaseRows.h"
#include "framework/data/OrderedDict.h"
#include "framework/data/RowReader.h"

// A row of static data, shared by every reader and never changed after loading.
template <class R>
using Row = std::shared_ptr<const R>;
// The rows of one key of a grouped table, in file order.
template <class R>
using RowList = std::vector<Row<R>>;

// How a table's rows are keyed.
enum class KeyShape {
  Single,  // one int column
  Pair,  // two int columns, an ordered pair
  Grouped,  // one int column; the rows of a key are kept in a list in file order
  Text,  // one text column, upper-cased
};

// One static-data table: its file, its dictionary and how it is keyed and filled.
struct TableInfo {
  std::string_view file;  // "jx_equip.json", in the Config folder of the data folder
  std::string_view dictionary;  // "equipDic"
  const RowSchema* schema;
  KeyShape shape;
  std::vector<std::string_view> keyColumns;
  // Adds the rows of one JSON text to the dictionary, reporting every fault.
  std::function<void(std::string_view text, DataReport& report)> fill;
  std::function<void()> clear;
  std::function<size_t()> count;  // keys in the dictionary
};

// The static game data: one dictionary per table, filled by LoadConfig, iterated in the files'
// row order.
class ConfigData {
 public:
  static inline OrderedDict<int32_t, Row<Base_equip>> equipDic;
  static inline OrderedDict<int32_t, Row<Base_goods>> goodsDic;
  static inline OrderedDict<int32_t, Row<Base_map>> mapDic;
  static inline OrderedDict<int32_t, Row<Base_mon>> monDic;
  static inline OrderedDict<int32_t, Row<Base_skill>> skillDic;
  static inline OrderedDict<PairKey, Row<Base_skill_up>> skill_upDic;
  static inline OrderedDict<int32_t, Row<Base_enchant>> enchantDic;
  static inline OrderedDict<PairKey, Row<Base_stren>> strenDic;
  static inline OrderedDict<int32_t, Row<Base_box>> boxDic;
  static inline OrderedDict<int32_t, Row<Base_shop>> shopDic;
  static inline OrderedDict<PairKey, Row<Base_star>> starDic;
  static inline OrderedDict<int32_t, Row<Base_fantasy_box>> fantasy_boxDic;
  static inline OrderedDict<PairKey, Row<Base_gem>> gemDic;
  static inline OrderedDict<PairKey, Row<Base_soul>> soulDic;
  static inline OrderedDict<int32_t, Row<Base_craft>> craftDic;
  static inline OrderedDict<int32_t, Row<Base_task>> taskDic;
  static inline OrderedDict<int32_t, RowList<Base_bossDrop>> bossDropDic;
  static inline OrderedDict<PairKey, Row<Base_refine>> refineDic;
  static inline OrderedDict<int32_t, RowList<Base_dungeon>> dungeonDic;
  static inline OrderedDict<int32_t, Row<Base_lifeStone>> lifeStoneDic;
  static inline OrderedDict<int32_t, Row<Base_defStone>> defStoneDic;
  static inline OrderedDict<PairKey, Row<Base_mystery>> mysteryDic;
  static inline OrderedDict<int32_t, Row<Base_mystery_lv>> mystery_lvDic;
  static inline OrderedDict<std::string, Row<Base_gift>> giftDic;
  static inline OrderedDict<int32_t, Row<Base_rein>> reinDic;
  static inline OrderedDict<int32_t, Row<Base_rein_equip>> reinEquipDic;
  static inline OrderedDict<int32_t, Row<Base_rein_equip_lv>> reinEquipLvDic;
  static inline OrderedDict<int32_t, Row<Base_arena>> arenaDic;
  static inline OrderedDict<int32_t, Row<Base_vip_benefits>> vipBenefitsDic;
  static inline OrderedDict<int32_t, Row<Base_activity_exchange>> activityExchangeDic;
  static inline OrderedDict<int32_t, Row<Base_consume_exchange>> consumeExchangeDic;
  static inline OrderedDict<int32_t, RowList<Base_atkStone>> atkStoneDic;
  static inline OrderedDict<int32_t, Row<Base_activity_task>> activityTaskDic;
  static inline OrderedDict<int32_t, Row<Base_vip_recharge>> vipRechargeDic;
  static inline OrderedDict<int32_t, Row<Base_dun_mystery>> dun_mysteryDic;
  static inline OrderedDict<int32_t, Row<Base_gbadge>> gbadgeDic;
  static inline OrderedDict<int32_t, Row<Base_talent>> talentDic;
  static inline OrderedDict<PairKey, Row<Base_talent_up>> talent_upDic;

  // The 38 tables in load order: the one list of the static-data files.
  static const std::vector<TableInfo>& Tables();
  // The table of a file name, or of a row type; null when no table has it.
  static const TableInfo* FindTable(std::string_view file);
  static const TableInfo* FindTable(const RowSchema& schema);

  // The folder of the tables in a data folder, and the path of one table file in it.
  static std::string ConfigDir(const std::string& dataDir);
  static std::string ConfigPath(const std::string& dataDir, std::string_view file);

  // Between tests (test support only): every dictionary empty, as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    for (const TableInfo& t : Tables()) t.clear();
  });

  // Empties every dictionary, then reads the tables in load order from <data>/Config/ (the
  // engine's data folder, or dataDir). A missing or faulty file (a folder, a device, a pipe, one
  // larger than the read cap: none is read) is logged with its name and the place of the fault
  // and keeps the rows read before it; loading always goes on. Columns that a row type does not
  // declare are skipped, and counted as faults when unknownColumnsAreFaults; a required column a
  // row lacks keeps its default, and is counted as a fault when missingColumnsAreFaults.
  // Returns one report per table, in load order.
  static std::vector<DataReport> LoadConfig();
  static std::vector<DataReport> LoadConfig(const std::string& dataDir, bool unknownColumnsAreFaults = false,
                                            bool missingColumnsAreFaults = false);

  // The row under key; a missing key gives a fresh empty row, or null when default_data is false.
  template <class K, class R>
  static Row<R> GetBasic(const OrderedDict<K, Row<R>>& dic, const std::type_identity_t<K>& key,
                         bool default_data = true) {
    if (const Row<R>* row = dic.Find(key)) return *row;
    return default_data ? std::make_shared<const R>() : nullptr;
  }
  // The rows of a grouped table under key, in file order; empty for a missing key.
  template <class K, class R>
  static const RowList<R>& GetList(const OrderedDict<K, RowList<R>>& dic, const std::type_identity_t<K>& key) {
    static const RowList<R> none;
    const RowList<R>* rows = dic.Find(key);
    return rows ? *rows : none;
  }
  // The key of a gift code: the text in upper case (ASCII letters; other bytes unchanged).
  static std::string GiftKey(std::string_view code);
};
