#pragma once
// Helpers shared by the section files: record lists, integer members, and the checked records
// that more than one section reads (equipment items, reward entries).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/economy/GoodsVo.h"
#include "growth/equipment/Enchant.h"
#include "persistence/save/SaveDataModel.h"

class EquipVo;

namespace saverecord {

// Writes a list of records with the record writer; null when the list is empty.
template <class List>
void WriteList(JsonWriter& w, const List& list) {
  if (list.empty()) {
    w.Null();
    return;
  }
  w.BeginArray();
  for (const auto& vo : list) SaveDataModel::ParseVo(w, vo);
  w.EndArray();
}

// The longest lists play makes, with room to spare; a save with a longer one is damaged.
inline constexpr size_t kMaxRecords = 2000;  // goods stacks, offline rewards, tasks
// The equipment bag: claims of the loot bag take it past its 120 places without a bound (a day
// of claiming without dismantling leaves about 5000 items); this many stay within the size of a
// save file that is read.
inline constexpr size_t kMaxBagItems = 200000;
// The mystery items: an opened mystery box makes its items whatever the bag's 200 places hold,
// and the boxes come from draws, tasks, the shop and the tower day after day; a box's item
// takes about 180 characters, so this many stay within the size of a save file that is read.
inline constexpr size_t kMaxMysteryItems = 150000;
inline constexpr size_t kMaxLootEntries = 800;  // the loot bag: ten times its 80 places
inline constexpr size_t kMaxSmallList = 100;  // skills, forge slots, extra attributes of one item

// Reads the non-null elements of an array with the record reader; null gives an empty list.
template <class Read>
auto ReadList(const JsonValue& v, std::string_view what, Read read, size_t maxItems = kMaxRecords) {
  std::vector<decltype(read(v))> out;
  if (v.IsNull()) return out;
  const JsonValue& a = saveread::Array(v, what, maxItems);
  out.reserve(a.items.size());
  for (const JsonValue& item : a.items)
    if (!item.IsNull()) out.push_back(read(item));
  return out;
}

inline void Member(JsonWriter& w, std::string_view key, int64_t value) {
  w.Key(key);
  w.Int(value);
}

// An equipment record, checked. Making the item draws a number from AutoIncrement, so a save
// load makes its items only once the whole text has been checked.
struct EquipRecord {
  int32_t id = 0, tid = 0, color = 0, star = 0, pos = 0, locked = 0;
  std::vector<Enchant> enchants;

  std::shared_ptr<EquipVo> Make() const;
};

EquipRecord ReadEquipRecord(const JsonValue& v);

// A reward record (one entry of the loot bag or of the offline rewards), checked; its
// equipment item is made only when applied.
struct MixRecord {
  std::optional<EquipRecord> equip;
  std::shared_ptr<GoodsVo> goods;

  std::shared_ptr<MixVo> Make() const;
};

MixRecord ReadMixRecord(const JsonValue& v);
std::vector<MixRecord> ReadMixRecords(const JsonValue& v, std::string_view what, size_t maxItems = kMaxRecords);
MixList MakeAll(const std::vector<MixRecord>& records);

}  // namespace saverecord
