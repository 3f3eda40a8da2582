// The maps: the map counter, the boss maps' respawn states and the current boss.
#include <string_view>
#include <tuple>
#include <utility>

#include "combat/stages/MapModel.h"
#include "combat/stages/MapVo.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Optional;
using saveread::Required;
using saverecord::Member;

namespace {
// The boss-map elements of the map section: (id, ft, pass).
using BossMapState = std::tuple<int32_t, int32_t, int32_t>;

// Reads one boss map. "pass" may be absent and then counts as 0, but a "pass" that is present must
// still be an int32.
BossMapState ReadBossMap(const JsonValue& v) {
  constexpr std::string_view what = "boss map";
  int32_t id = Int32(Required(v, "id", what), "boss map id");
  int32_t ft = Int32(Required(v, "ft", what), "boss map ft");
  const JsonValue* pass = Optional(v, "pass");
  return {id, ft, pass ? Int32(*pass, "boss map pass") : 0};
}
}  // namespace

void SaveDataModel::SaveMapModel(JsonWriter& w) {
  w.BeginObject();
  Member(w, "id", MapModel::auto_id);
  w.Key("boss");
  // Of the maps, just the list of type boss is saved, and of each map its id, ftime and pass.
  ParseList(w, MapModel::Ist().MapList(static_cast<int32_t>(MAP_TYPE::boss)));
  Member(w, "boss_id", MapModel::boss_id);
  w.EndObject();
}

void SaveDataModel::ParseMapModel(const JsonValue& v, SaveLoad& load) {
  saveread::Walk(v, "map", [&](const std::string& key, const JsonValue& value) {
    if (key == "id") {
      int32_t id = Int32(value, "map.id");
      // The number written from auto_id is loaded into default_id, so auto_id itself is not
      // assigned here.
      load.Then([id] { MapModel::default_id = id; });
    } else if (key == "boss") {
      std::vector<BossMapState> maps = saverecord::ReadList(value, "map.boss", ReadBossMap);
      load.Then([maps = std::move(maps)] {
        // Passes each saved state to UpdateFtime in the saved order, instead of replacing the map
        // list. With two entries for one id, the later one is applied last.
        for (const auto& [id, ft, pass] : maps) MapModel::Ist().UpdateFtime(id, ft, pass);
      });
    } else if (key == "boss_id") {
      int32_t id = Int32(value, "map.boss_id");
      load.Then([id] { MapModel::boss_id = id; });
    }
  });
}

// The keys "id", "ft" and "pass" must match those of ReadBossMap, which reads these records back.
void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<MapVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "id", vo->id);
  Member(w, "ft", vo->ftime);
  Member(w, "pass", vo->pass);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const std::vector<std::shared_ptr<MapVo>>& list) {
  saverecord::WriteList(w, list);
}

SAVE_SECTION(map, "map", &SaveDataModel::SaveMapModel, &SaveDataModel::ParseMapModel);
