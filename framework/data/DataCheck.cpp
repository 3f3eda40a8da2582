#include "framework/data/DataCheck.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "combat/drops/DropModel.h"
#include "combat/stages/MapModel.h"
#include "combat/stages/MapVo.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/ColorUtil.h"

namespace {

constexpr int32_t kMaxColor = static_cast<int32_t>(COLOR_TYPE::red);
constexpr int32_t kNormalMap = static_cast<int32_t>(MAP_TYPE::normal);
constexpr size_t kMaxShown = 200;

// The file of the table whose rows are of type R.
template <class R>
std::string_view File() {
  const TableInfo* t = ConfigData::FindTable(R::Schema());
  return t ? t->file : R::Schema().TypeName();
}

// The checks of references between the loaded tables. Every fault names the file, the row (its
// index from 0 in the file and its key) and the column.
class RefCheck {
 public:
  RefCheck(std::string dataDir, std::ostream& out) : dataDir_(std::move(dataDir)), out_(out) {}

  size_t Run();

 private:
  // The rows of one table in file order, each with its index. A row type without a table, or
  // a table that cannot be read, is a fault.
  template <class R>
  void EachRow(std::string_view file, const std::function<void(const R&, size_t)>& f) {
    const TableInfo* t = ConfigData::FindTable(R::Schema());
    std::optional<std::string> text;
    if (t) text = engine::Files::ReadText(ConfigData::ConfigPath(dataDir_, t->file));
    if (!text) {
      ++faults_;
      out_ << "  " << file << (t ? ": cannot be read\n" : ": no table holds these rows\n");
      return;
    }
    DataReport ignored;
    ReadRows<R>(*text, ignored, [&](R&& row, size_t index) { f(row, index); });
  }

  struct Place {
    std::string_view file;
    size_t index;
    std::string key;
  };

  void Fault(const Place& at, std::string_view column, const std::string& what) {
    ++faults_;
    if (faults_ > kMaxShown) return;
    out_ << "  " << at.file << " row " << at.index << " (" << at.key << "), column \"" << column << "\": " << what
         << "\n";
  }

  static std::string Key(std::string_view name, int32_t v) { return std::string(name) + " " + std::to_string(v); }
  static std::string Key2(std::string_view a, int32_t x, std::string_view b, int32_t y) {
    return Key(a, x) + ", " + Key(b, y);
  }

  // Reference tests: each reports a fault and returns false when the id is not in its table.
  bool Goods(const Place& at, std::string_view column, int32_t id, bool zeroAllowed = true) {
    if ((zeroAllowed && id == 0) || ConfigData::goodsDic.ContainsKey(id)) return true;
    Fault(at, column, "goods " + std::to_string(id) + " is not in " + std::string(File<Base_goods>()));
    return false;
  }
  bool Equip(const Place& at, std::string_view column, int32_t id) {
    if (ConfigData::equipDic.ContainsKey(id)) return true;
    Fault(at, column, "equipment " + std::to_string(id) + " is not in " + std::string(File<Base_equip>()));
    return false;
  }
  bool Monster(const Place& at, std::string_view column, int32_t id) {
    if (ConfigData::monDic.ContainsKey(id)) return true;
    Fault(at, column, "monster " + std::to_string(id) + " is not in " + std::string(File<Base_mon>()));
    return false;
  }
  bool Map(const Place& at, std::string_view column, int32_t id) {
    if (ConfigData::mapDic.ContainsKey(id)) return true;
    Fault(at, column, "map " + std::to_string(id) + " is not in " + std::string(File<Base_map>()));
    return false;
  }
  // An id of a drop list: equipment above the equipment id floor, goods otherwise.
  void Item(const Place& at, std::string_view column, int32_t id) {
    if (id > DropModel::EQUIP_ID_FLOOR) Equip(at, column, id);
    else Goods(at, column, id, false);
  }
  void Color(const Place& at, std::string_view column, int32_t color) {
    if (color < 0 || color > kMaxColor)
      Fault(at, column, "colour " + std::to_string(color) + " is outside 0 to " + std::to_string(kMaxColor));
  }

  // List shapes: an entry of a list of lists with the wrong count of numbers is reported and
  // its contents are not read further.
  bool Shape(const Place& at, std::string_view column, const std::vector<int32_t>& entry, size_t index, size_t size,
             std::string_view form) {
    if (entry.size() == size) return true;
    Fault(at, column,
          "entry " + std::to_string(index) + " has " + std::to_string(entry.size()) + " numbers, not " +
              std::to_string(size) + " " + std::string(form));
    return false;
  }
  // Flat groups of three: goods id, count and an unread value.
  void Triples(const Place& at, std::string_view column, const std::vector<int32_t>& flat) {
    if (flat.size() % 3 != 0) {
      Fault(at, column, std::to_string(flat.size()) + " numbers do not form groups of three [goods id, count, -]");
      return;
    }
    for (size_t i = 0; i < flat.size(); i += 3) Goods(at, column, flat[i], false);
  }
  // [goods id, count] pairs.
  void GoodsPairs(const Place& at, std::string_view column, const std::vector<std::vector<int32_t>>& lists) {
    for (size_t i = 0; i < lists.size(); ++i)
      if (Shape(at, column, lists[i], i, 2, "[goods id, count]")) Goods(at, column, lists[i][0], false);
  }
  // [goods id, least, most] or [weight, goods id, least, most]: goods exist and ranges are ordered.
  void GoodsRanges(const Place& at, std::string_view column, const std::vector<std::vector<int32_t>>& lists,
                   bool weighted) {
    size_t g = weighted ? 1 : 0;
    for (size_t i = 0; i < lists.size(); ++i) {
      const auto& e = lists[i];
      if (!Shape(at, column, e, i, g + 3, weighted ? "[weight, goods id, least, most]" : "[goods id, least, most]"))
        continue;
      Goods(at, column, e[g], false);
      if (e[g + 1] > e[g + 2]) Fault(at, column, "entry " + std::to_string(i) + " has a least count above its most");
      if (weighted && e[0] < 0) Fault(at, column, "entry " + std::to_string(i) + " has a negative weight");
    }
  }

  // Levels that play steps through one by one rise by one from row to row (within each group of
  // the table, in file order): a missing row is named where the run breaks.
  template <class R>
  void LevelRun(std::string_view column, int32_t R::*level, int32_t R::*group = nullptr,
                std::string_view groupColumn = {}) {
    std::string_view file = File<R>();
    std::unordered_map<int32_t, int32_t> last;
    EachRow<R>(file, [&](const R& r, size_t i) {
      int32_t g = group ? r.*group : 0;
      int32_t lv = r.*level;
      std::string key = group ? Key2(groupColumn, g, column, lv) : Key(column, lv);
      auto it = last.find(g);
      if (it != last.end() && static_cast<int64_t>(lv) != static_cast<int64_t>(it->second) + 1)
        Fault({file, i, key}, column,
              std::string(column) + " " + std::to_string(lv) + " follows " + std::to_string(it->second) +
                  (group ? " of the same " + std::string(groupColumn) : std::string()) +
                  "; they must rise by one, row by row");
      last[g] = lv;
    });
  }

  void CheckStages();
  void CheckLevels();
  void CheckEquip();
  void CheckGoods();
  void CheckMaps();
  void CheckMonsters();
  void CheckSkillsAndTalents();
  void CheckForging();
  void CheckBoxesAndShop();
  void CheckTasks();
  void CheckChallenges();
  void CheckStones();
  void CheckExchanges();

  std::string dataDir_;
  std::ostream& out_;
  size_t faults_ = 0;
};

size_t RefCheck::Run() {
  CheckStages();
  CheckLevels();
  CheckEquip();
  CheckGoods();
  CheckMaps();
  CheckMonsters();
  CheckSkillsAndTalents();
  CheckForging();
  CheckBoxesAndShop();
  CheckTasks();
  CheckChallenges();
  CheckStones();
  CheckExchanges();
  if (faults_ > kMaxShown) out_ << "  ... " << (faults_ - kMaxShown) << " more\n";
  return faults_;
}

// Equipment: the orange upgrade follows `next` to an item of the same slot, a higher level and
// no less black iron ore (it pays the difference), and the chain ends.
void RefCheck::CheckEquip() {
  std::string_view file = File<Base_equip>();
  EachRow<Base_equip>(file, [&](const Base_equip& r, size_t i) {
    Place at{file, i, Key("typeid", r.typeid_)};
    if (r.next == 0) return;
    if (!Equip(at, "next", r.next)) return;
    const Base_equip& n = *ConfigData::GetBasic(ConfigData::equipDic, r.next);
    if (n.type != r.type)
      Fault(at, "next",
            "equipment " + std::to_string(r.next) + " is slot " + std::to_string(n.type) + ", not slot " +
                std::to_string(r.type));
    if (n.level <= r.level) Fault(at, "next", "equipment " + std::to_string(r.next) + " is not of a higher level");
    if (n.ora < r.ora) Fault(at, "next", "equipment " + std::to_string(r.next) + " has less black iron ore (ora)");
    // Walk the chain; it must end before it has visited more items than the table holds.
    std::set<int32_t> seen{r.typeid_};
    for (int32_t id = r.next; id != 0;) {
      if (!seen.insert(id).second) {
        Fault(at, "next", "the upgrade chain returns to equipment " + std::to_string(id));
        break;
      }
      const Row<Base_equip>* e = ConfigData::equipDic.Find(id);
      id = e ? (*e)->next : 0;
    }
  });
}

// Goods: every box has its contents.
void RefCheck::CheckGoods() {
  std::string_view file = File<Base_goods>();
  EachRow<Base_goods>(file, [&](const Base_goods& r, size_t i) {
    if (r.type == GoodsModel::ELITE_BOX_TYPE && !ConfigData::fantasy_boxDic.ContainsKey(r.typeid_))
      Fault({file, i, Key("typeid", r.typeid_)}, "type",
            "box " + std::to_string(r.typeid_) + " has no row in " + std::string(File<Base_fantasy_box>()));
  });
}

// Maps: monsters, the boss, the idle loot and the stage chain. The normal stages from the first
// to the last stage are all there; a normal stage leads to a normal stage, and only the last
// stage leads past it, which ends the chain.
void RefCheck::CheckMaps() {
  std::string_view file = File<Base_map>();
  EachRow<Base_map>(file, [&](const Base_map& r, size_t i) {
    Place at{file, i, Key("id", r.id)};
    for (int32_t m : r.mons) Monster(at, "mons", m);
    if (r.boss != 0) Monster(at, "boss", r.boss);
    GoodsRanges(at, "items", r.items, true);
    if (r.next == 0 || (r.type == kNormalMap && r.id == MapModel::MAX_MAP_ID && r.next > MapModel::MAX_MAP_ID &&
                        !ConfigData::mapDic.ContainsKey(r.next)))
      return;
    if (!Map(at, "next", r.next)) return;
    const Base_map& n = *ConfigData::GetBasic(ConfigData::mapDic, r.next);
    if (r.type == kNormalMap && n.type != kNormalMap)
      Fault(at, "next",
            "map " + std::to_string(r.next) + " is not a normal stage (type " + std::to_string(n.type) + ")");
    std::set<int32_t> seen{r.id};
    for (int32_t id = r.next; id != 0;) {
      if (!seen.insert(id).second) {
        Fault(at, "next", "the stage chain returns to map " + std::to_string(id));
        break;
      }
      const Row<Base_map>* m = ConfigData::mapDic.Find(id);
      id = m ? (*m)->next : 0;
    }
  });
}

// Every stage from the first normal stage to the last one is a normal stage of the map table.
void RefCheck::CheckStages() {
  std::string_view file = File<Base_map>();
  for (int32_t id = MapModel::FIRST_MAP_ID; id <= MapModel::MAX_MAP_ID; ++id) {
    const Row<Base_map>* m = ConfigData::mapDic.Find(id);
    if (!m) {
      ++faults_;
      if (faults_ <= kMaxShown)
        out_ << "  " << file << ": stage " << id << " is missing (the stages run from " << MapModel::FIRST_MAP_ID
             << " to " << MapModel::MAX_MAP_ID << ")\n";
    } else if ((*m)->type != kNormalMap) {
      ++faults_;
      if (faults_ <= kMaxShown)
        out_ << "  " << file << ": stage " << id << " is not a normal stage (type " << (*m)->type << ")\n";
    }
  }
}

void RefCheck::CheckLevels() {
  LevelRun<Base_lifeStone>("level", &Base_lifeStone::level);
  LevelRun<Base_defStone>("level", &Base_defStone::level);
  LevelRun<Base_atkStone>("level", &Base_atkStone::level, &Base_atkStone::type, "type");
  LevelRun<Base_gbadge>("id", &Base_gbadge::id);
  LevelRun<Base_enchant>("level", &Base_enchant::level);
  LevelRun<Base_stren>("level", &Base_stren::level, &Base_stren::type, "type");
  LevelRun<Base_gem>("level", &Base_gem::level, &Base_gem::type, "type");
  LevelRun<Base_refine>("level", &Base_refine::level, &Base_refine::type, "type");
  LevelRun<Base_star>("star", &Base_star::star, &Base_star::type, "type");
  LevelRun<Base_soul>("id", &Base_soul::id, &Base_soul::type, "type");
  LevelRun<Base_skill_up>("lv", &Base_skill_up::lv, &Base_skill_up::id, "id");
  LevelRun<Base_talent_up>("lv", &Base_talent_up::lv, &Base_talent_up::id, "id");
  LevelRun<Base_mystery_lv>("id", &Base_mystery_lv::id);
  LevelRun<Base_rein_equip_lv>("id", &Base_rein_equip_lv::id);
  LevelRun<Base_rein>("lv", &Base_rein::lv);
  LevelRun<Base_dun_mystery>("id", &Base_dun_mystery::id);
  LevelRun<Base_vip_benefits>("level", &Base_vip_benefits::level);
}

// Monsters: the goods an elite drops and the skills at levels the skill table has.
void RefCheck::CheckMonsters() {
  std::string_view file = File<Base_mon>();
  EachRow<Base_mon>(file, [&](const Base_mon& r, size_t i) {
    Place at{file, i, Key("id", r.id)};
    Goods(at, "drop", r.drop);
    for (size_t k = 0; k < r.skill_id_lv.size(); ++k) {
      const auto& s = r.skill_id_lv[k];
      if (!Shape(at, "skill_id_lv", s, k, 2, "[skill id, level]")) continue;
      if (!ConfigData::skillDic.ContainsKey(s[0])) {
        Fault(at, "skill_id_lv", "skill " + std::to_string(s[0]) + " is not in " + std::string(File<Base_skill>()));
      } else if (s[1] > 0 && !ConfigData::skill_upDic.ContainsKey({s[0], s[1]})) {
        Fault(at, "skill_id_lv",
              "skill " + std::to_string(s[0]) + " has no level " + std::to_string(s[1]) + " in " +
                  std::string(File<Base_skill_up>()));
      }
    }
  });
  file = File<Base_bossDrop>();
  EachRow<Base_bossDrop>(file, [&](const Base_bossDrop& r, size_t i) {
    Place at{file, i, Key("id", r.id)};
    if (r.id != 0) Monster(at, "id", r.id);
    if (r.list.empty()) Fault(at, "list", "the drop list is empty");
    for (int32_t id : r.list) Item(at, "list", id);
  });
}

void RefCheck::CheckSkillsAndTalents() {
  std::string_view file = File<Base_skill>();
  EachRow<Base_skill>(file, [&](const Base_skill& r, size_t i) { Goods({file, i, Key("id", r.id)}, "gid", r.gid); });
  file = File<Base_skill_up>();
  EachRow<Base_skill_up>(file, [&](const Base_skill_up& r, size_t i) {
    if (!ConfigData::skillDic.ContainsKey(r.id))
      Fault({file, i, Key2("id", r.id, "lv", r.lv)}, "id",
            "skill " + std::to_string(r.id) + " is not in " + std::string(File<Base_skill>()));
  });
  file = File<Base_talent_up>();
  EachRow<Base_talent_up>(file, [&](const Base_talent_up& r, size_t i) {
    if (!ConfigData::talentDic.ContainsKey(r.id))
      Fault({file, i, Key2("id", r.id, "lv", r.lv)}, "id",
            "talent " + std::to_string(r.id) + " is not in " + std::string(File<Base_talent>()));
  });
}

// Forging steps pay with goods that exist.
void RefCheck::CheckForging() {
  std::string_view file = File<Base_stren>();
  EachRow<Base_stren>(file, [&](const Base_stren& r, size_t i) {
    Goods({file, i, Key2("type", r.type, "level", r.level)}, "stid", r.stid);
  });
  file = File<Base_gem>();
  EachRow<Base_gem>(file, [&](const Base_gem& r, size_t i) {
    Goods({file, i, Key2("type", r.type, "level", r.level)}, "stid", r.stid);
  });
  file = File<Base_refine>();
  EachRow<Base_refine>(file, [&](const Base_refine& r, size_t i) {
    Goods({file, i, Key2("type", r.type, "level", r.level)}, "stid", r.stid);
  });
  file = File<Base_soul>();
  EachRow<Base_soul>(file, [&](const Base_soul& r, size_t i) {
    Goods({file, i, Key2("id", r.id, "type", r.type)}, "stid", r.stid);
  });
  file = File<Base_star>();
  EachRow<Base_star>(file, [&](const Base_star& r, size_t i) {
    Goods({file, i, Key2("type", r.type, "star", r.star)}, "stid", r.stid);
  });
  file = File<Base_rein_equip>();
  EachRow<Base_rein_equip>(file, [&](const Base_rein_equip& r, size_t i) {
    Goods({file, i, Key("type", r.type)}, "stid", r.stid);
  });
  // The crafting window uses a recipe's position in the list as its id.
  file = File<Base_craft>();
  EachRow<Base_craft>(file, [&](const Base_craft& r, size_t i) {
    Place at{file, i, Key("id", r.id)};
    if (r.id != static_cast<int32_t>(i + 1))
      Fault(at, "id", "recipe ids must run 1, 2, 3, ... in file order; expected " + std::to_string(i + 1));
    Goods(at, "tid", r.tid);
    Goods(at, "stid", r.stid);
    Goods(at, "next", r.next);
    // A recipe that takes none of a material cannot be crafted.
    if (r.num <= 0) Fault(at, "num", "the count of a material must be at least 1");
    if (r.snum <= 0) Fault(at, "snum", "the count of a material must be at least 1");
  });
}

void RefCheck::CheckBoxesAndShop() {
  std::string_view file = File<Base_box>();
  EachRow<Base_box>(file, [&](const Base_box& r, size_t i) {
    Place at{file, i, Key("index", r.index)};
    if (r.type == 1) {
      if (r.mid != 0) Equip(at, "mid", r.mid);
      Color(at, "num", r.num);
    } else if (r.type == 2) {
      Goods(at, "mid", r.mid);
    }
  });
  file = File<Base_fantasy_box>();
  EachRow<Base_fantasy_box>(file, [&](const Base_fantasy_box& r, size_t i) {
    Place at{file, i, Key("id", r.id)};
    Goods(at, "id", r.id);
    GoodsRanges(at, "rewards", r.rewards, false);
    Goods(at, "soul", r.soul);
    Goods(at, "soul2", r.soul2);
    Goods(at, "voucher", r.voucher);
    Goods(at, "voucher2", r.voucher2);
  });
  file = File<Base_shop>();
  EachRow<Base_shop>(file, [&](const Base_shop& r, size_t i) { Goods({file, i, Key("id", r.id)}, "gid", r.gid); });
}

// Tasks: rewards exist, [goods id, count] and [equipment id, colour] pairs, and the chains of
// next tasks end.
void RefCheck::CheckTasks() {
  std::string_view file = File<Base_task>();
  EachRow<Base_task>(file, [&](const Base_task& r, size_t i) {
    Place at{file, i, Key("id", r.id)};
    GoodsPairs(at, "goods", r.goods);
    for (size_t k = 0; k < r.equip.size(); ++k) {
      if (!Shape(at, "equip", r.equip[k], k, 2, "[equipment id, colour]")) continue;
      Equip(at, "equip", r.equip[k][0]);
      Color(at, "equip", r.equip[k][1]);
    }
    bool known = true;
    for (int32_t t : r.next_tasks) {
      if (!ConfigData::taskDic.ContainsKey(t)) {
        Fault(at, "next_tasks", "task " + std::to_string(t) + " is not in " + std::string(File<Base_task>()));
        known = false;
      }
    }
    if (!known) return;
    // Depth-first walk of the tasks that can follow this one; meeting it again is a cycle.
    std::set<int32_t> seen;
    std::vector<int32_t> stack(r.next_tasks.begin(), r.next_tasks.end());
    while (!stack.empty()) {
      int32_t t = stack.back();
      stack.pop_back();
      if (t == r.id) {
        Fault(at, "next_tasks", "the chain of next tasks returns to task " + std::to_string(r.id));
        break;
      }
      if (!seen.insert(t).second) continue;
      if (const Row<Base_task>* n = ConfigData::taskDic.Find(t))
        stack.insert(stack.end(), (*n)->next_tasks.begin(), (*n)->next_tasks.end());
    }
  });
  file = File<Base_activity_task>();
  EachRow<Base_activity_task>(file, [&](const Base_activity_task& r, size_t i) {
    GoodsPairs({file, i, Key("id", r.id)}, "goods", r.goods);
  });
}

void RefCheck::CheckChallenges() {
  std::string_view file = File<Base_dungeon>();
  EachRow<Base_dungeon>(file, [&](const Base_dungeon& r, size_t i) {
    Place at{file, i, Key2("type", r.type, "id", r.id)};
    if (r.mapid != 0) Map(at, "mapid", r.mapid);
    for (int32_t m : r.mons) Monster(at, "mons", m);
    GoodsRanges(at, "reward", r.reward, true);
  });
  file = File<Base_dun_mystery>();
  EachRow<Base_dun_mystery>(file, [&](const Base_dun_mystery& r, size_t i) {
    Place at{file, i, Key("id", r.id)};
    if (r.mapid != 0) Map(at, "mapid", r.mapid);
    for (int32_t m : r.mons) Monster(at, "mons", m);
  });
}

void RefCheck::CheckStones() {
  std::string_view file = File<Base_lifeStone>();
  EachRow<Base_lifeStone>(file, [&](const Base_lifeStone& r, size_t i) {
    Goods({file, i, Key("level", r.level)}, "stid", r.stid);
  });
  file = File<Base_defStone>();
  EachRow<Base_defStone>(file, [&](const Base_defStone& r, size_t i) {
    Goods({file, i, Key("level", r.level)}, "stid", r.stid);
  });
  file = File<Base_atkStone>();
  EachRow<Base_atkStone>(file, [&](const Base_atkStone& r, size_t i) {
    Goods({file, i, Key2("type", r.type, "level", r.level)}, "stid", r.stid);
  });
}

void RefCheck::CheckExchanges() {
  std::string_view file = File<Base_vip_benefits>();
  EachRow<Base_vip_benefits>(file, [&](const Base_vip_benefits& r, size_t i) {
    Triples({file, i, Key("level", r.level)}, "rewards", r.rewards);
  });
  file = File<Base_activity_exchange>();
  EachRow<Base_activity_exchange>(file, [&](const Base_activity_exchange& r, size_t i) {
    Place at{file, i, Key("id", r.id)};
    Goods(at, "mid", r.mid);
    Triples(at, "reward", r.reward);
  });
  file = File<Base_consume_exchange>();
  EachRow<Base_consume_exchange>(file, [&](const Base_consume_exchange& r, size_t i) {
    Triples({file, i, Key("id", r.id)}, "goods", r.goods);
  });
}

}  // namespace

int DataCheck(const std::string& dataDir, std::ostream& out, DataCheckScope scope) {
  const bool full = scope == DataCheckScope::Full;
  // The faults are written below; keep them out of the developer log meanwhile.
  engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
  std::vector<DataReport> reports = ConfigData::LoadConfig(dataDir, full, true);
  engine::Log::SetSink(std::move(previous));

  size_t good = 0, missing = 0, faulty = 0;
  const std::vector<TableInfo>& tables = ConfigData::Tables();
  for (size_t i = 0; i < reports.size(); ++i) {
    const DataReport& r = reports[i];
    const std::string path = ConfigData::ConfigPath(dataDir, r.file);
    if (!r.present) {
      if (r.unreadable.empty()) out << path << ": missing\n";
      else out << path << ": cannot be read: " << r.unreadable << "\n";
      ++missing;
      continue;
    }
    if (r.empty) {
      out << path << ": empty file\n";
      ++faulty;
      continue;
    }
    const bool noRows = r.rows == 0 && r.complete;
    const bool ok = r.Ok() && !noRows;
    if (ok) ++good;
    else ++faulty;
    if (ok && !full) continue;
    out << path << ": " << r.rows << (r.rows == 1 ? " row" : " rows");
    size_t keys = tables[i].count();
    if (keys != r.rows) out << " under " << keys << (keys == 1 ? " key" : " keys");
    if (r.errorCount > 0) out << ", " << r.errorCount << (r.errorCount == 1 ? " fault" : " faults");
    if (noRows) out << ", a table without rows";
    out << "\n";
    for (const auto& e : r.errors) out << "  " << e << "\n";
    if (r.errorCount > r.errors.size()) out << "  ... " << (r.errorCount - r.errors.size()) << " more\n";
  }

  // A file that no table reads is a fault of the data check: most likely a table under a
  // misspelt name. Play does not mind it.
  std::set<std::string> strays;
  if (full) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ConfigData::ConfigDir(dataDir), ec)) {
      const std::string name = entry.path().filename().string();
      if (!ConfigData::FindTable(name)) strays.insert(name);
    }
    for (const std::string& name : strays)
      out << ConfigData::ConfigPath(dataDir, name) << ": not a table of the game\n";
  }

  // References between tables mean something only when every table is there.
  size_t broken = 0;
  if (missing == 0) {
    std::ostringstream faults;
    broken = RefCheck(dataDir, faults).Run();
    if (broken > 0)
      out << "references between tables: " << broken << (broken == 1 ? " fault" : " faults") << "\n" << faults.str();
  } else {
    out << "references between tables: not checked, tables are missing\n";
  }

  // The templates of the same data folder: every one the game names is there, and each binds.
  std::string dataBefore = engine::Files::DataDir();
  engine::Files::SetDataDir(dataDir);
  std::vector<std::string> templateFaults = engine::Templates::Check();
  engine::Files::SetDataDir(dataBefore);
  if (!templateFaults.empty()) {
    out << "templates: " << templateFaults.size() << (templateFaults.size() == 1 ? " fault" : " faults") << "\n";
    for (size_t i = 0; i < templateFaults.size() && i < kMaxShown; ++i) out << "  " << templateFaults[i] << "\n";
    if (templateFaults.size() > kMaxShown) out << "  ... " << (templateFaults.size() - kMaxShown) << " more\n";
  }

  const bool sound = good == reports.size() && broken == 0 && strays.empty() && templateFaults.empty();
  if (full || !sound) {
    out << reports.size() << " tables: " << good << " good, " << missing << " missing, " << faulty << " faulty, "
        << broken << (broken == 1 ? " broken reference" : " broken references");
    if (!strays.empty()) out << ", " << strays.size() << (strays.size() == 1 ? " file" : " files") << " of no table";
    out << ", " << templateFaults.size() << (templateFaults.size() == 1 ? " template fault" : " template faults")
        << "\n";
  }
  return sound ? 0 : 1;
}
