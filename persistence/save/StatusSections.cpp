// The timed boosts: the end times of the attack and experience boosts, today's attack boosts
// and the day stamp. The rates are not stored: LoadUpdate rebuilds them after the walk.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "growth/hero/StatusModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saverecord::Member;

namespace {
void SaveStatus(JsonWriter& w) {
  w.BeginObject();
  Member(w, "adb_rate_time", StatusModel::adb_rate_time);
  Member(w, "adb_rate_num", StatusModel::adb_rate_num);
  Member(w, "exp_rate_time", StatusModel::exp_rate_time);
  Member(w, "ts", StatusModel::ts);
  w.EndObject();
}

void ParseStatus(const JsonValue& v, SaveLoad& load) {
  std::vector<std::pair<int32_t*, int32_t>> values;
  saveread::Walk(v, "status", [&](const std::string& key, const JsonValue& value) {
    int32_t* field = key == "adb_rate_time"   ? &StatusModel::adb_rate_time
                     : key == "adb_rate_num"  ? &StatusModel::adb_rate_num
                     : key == "exp_rate_time" ? &StatusModel::exp_rate_time
                     : key == "ts"            ? &StatusModel::ts
                                              : nullptr;
    if (!field) return;
    // Times, stamps and counts that play makes are never negative.
    values.emplace_back(field, saveread::Int32In(value, "status." + key, 0, std::numeric_limits<int32_t>::max()));
  });
  load.Then([values = std::move(values)] {
    for (auto [field, n] : values) *field = n;
    StatusModel::Ist().LoadUpdate();
  });
}
}  // namespace

SAVE_SECTION(status, "status", &SaveStatus, &ParseStatus);
