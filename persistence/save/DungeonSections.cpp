// The dungeons' states and the mystery dungeon.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/challenges/DunMysteryModel.h"
#include "combat/challenges/DungeonModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Int32In;
using saveread::Required;
using saverecord::Member;

namespace {
// Saves and restores two sections: the list of dungeon records and the three values of the mystery
// dungeon. Writers read the model singletons directly. Readers check the JSON first and hand the
// model change to load.Then as a closure that owns the parsed values, so a bad value faults before
// its own change is queued. The dungeon list is replaced as a whole, while the mystery values are
// queued one by one.
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

void WriteDungeonVo(JsonWriter& w, const std::shared_ptr<DungeonVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "i", vo->type);
  Member(w, "l", vo->level);
  Member(w, "t", vo->ts);
  Member(w, "n", vo->num);
  w.EndObject();
}

void WriteDungeons(JsonWriter& w) {
  const auto& list = DungeonModel::Ist().list;
  if (list.empty()) {
    w.Null();
    return;
  }
  w.BeginArray();
  for (const auto& vo : list) WriteDungeonVo(w, vo);
  w.EndArray();
}

// The record is rebuilt from its type and tier (static data only), then gets its clock and count.
std::shared_ptr<DungeonVo> ReadDungeonVo(const JsonValue& v) {
  constexpr std::string_view what = "dungeon";
  const int32_t type = Int32(Required(v, "i", what), "dungeon.i");
  // Level and count refuse negatives, so -1 is a fault, while type and clock take any int32.
  const int32_t level = Int32In(Required(v, "l", what), "dungeon.l", 0, kMaxInt);
  const int32_t ts = Int32(Required(v, "t", what), "dungeon.t");
  const int32_t num = Int32In(Required(v, "n", what), "dungeon.n", 0, kMaxInt);
  auto vo = std::make_shared<DungeonVo>(type, level);
  vo->ts = ts;
  vo->num = num;
  return vo;
}

void ReadDungeons(const JsonValue& v, SaveLoad& load) {
  auto list = saverecord::ReadList(v, "dungeon", ReadDungeonVo, saverecord::kMaxSmallList);
  // The closure is not mutable, so its captured list is const and SetData gets it without a move.
  load.Then([list = std::move(list)] { DungeonModel::Ist().SetData(list); });
}

void WriteDunMystery(JsonWriter& w) {
  const DunMysteryModel& m = DunMysteryModel::Ist();
  w.BeginObject();
  Member(w, "lv", m.dunLevel);
  Member(w, "sc", m.scaned);
  Member(w, "ts", m.ts);
  w.EndObject();
}

// Each key found queues its own assignment. A missing key leaves its field as it is, and an
// unknown key matches no branch and is ignored.
void ReadDunMystery(const JsonValue& v, SaveLoad& load) {
  saveread::Walk(v, "dun_mystery", [&](const std::string& key, const JsonValue& value) {
    if (key == "lv") {
      const int32_t lv = Int32In(value, "dun_mystery.lv", 0, DunMysteryModel::MAX_LEVEL);
      load.Then([lv] { DunMysteryModel::Ist().dunLevel = lv; });
    } else if (key == "sc") {
      const int32_t sc = Int32In(value, "dun_mystery.sc", 0, 1);
      load.Then([sc] { DunMysteryModel::Ist().scaned = sc; });
    } else if (key == "ts") {
      const int32_t ts = Int32(value, "dun_mystery.ts");
      load.Then([ts] { DunMysteryModel::Ist().ts = ts; });
    }
  });
}
}  // namespace

SAVE_SECTION(dun_mystery, "dun_mystery", &WriteDunMystery, &ReadDunMystery);
SAVE_SECTION(dungeon, "dungeon", &WriteDungeons, &ReadDungeons);
