// The tower: the floor to challenge, the pot of unclaimed rewards and the daily reset.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "combat/challenges/TowerModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Int32In;
using saverecord::Member;

namespace {
// Stores the tower's progress, pot and daily reset as one object. ParseTowerModel walks whatever
// keys are present, checks each value at once and queues one assignment per known key, so a
// missing key leaves its member of TowerModel as it is and nothing changes until the load is
// applied.
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

void SaveTowerModel(JsonWriter& w) {
  const TowerModel& m = TowerModel::Ist();
  w.BeginObject();
  Member(w, "lv", m.towerLevel);
  Member(w, "ex", m.ex_reward);
  w.Key("rs");
  SaveDataModel::ParseList(w, m.rewards);
  Member(w, "ts", m.ts);
  Member(w, "rn", m.reset_num);
  w.EndObject();
}

// Floors run from 1 to the last; a day stamp is never negative; one reset at most.
void ParseTowerModel(const JsonValue& v, SaveLoad& load) {
  saveread::Walk(v, "tower", [&](const std::string& key, const JsonValue& value) {
    if (key == "lv") {
      const int32_t lv = Int32In(value, "tower.lv", 1, TowerModel::MAX_LEVEL);
      load.Then([lv] { TowerModel::Ist().towerLevel = lv; });
    } else if (key == "ex") {
      // No range beyond 32 bits, so negative values pass too.
      const int32_t ex = Int32(value, "tower.ex");
      load.Then([ex] { TowerModel::Ist().ex_reward = ex; });
    } else if (key == "rs") {
      // ParseGoodsList sorts, so the pot comes back ordered by id, whatever order it was written
      // in.
      GoodsVoList rs = SaveDataModel::ParseGoodsList(value);
      // Mutable so that the list can be moved into the model instead of copied.
      load.Then([rs = std::move(rs)]() mutable { TowerModel::Ist().rewards = std::move(rs); });
    } else if (key == "ts") {
      const int32_t ts = Int32In(value, "tower.ts", 0, kMaxInt);
      load.Then([ts] { TowerModel::Ist().ts = ts; });
    } else if (key == "rn") {
      const int32_t rn = Int32In(value, "tower.rn", 0, 1);
      load.Then([rn] { TowerModel::Ist().reset_num = rn; });
    }
  });
}
}  // namespace

SAVE_SECTION(tower, "tower", &SaveTowerModel, &ParseTowerModel);
