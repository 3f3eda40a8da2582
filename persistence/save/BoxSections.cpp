// The loot boxes: the gold chests, the free ten-draw and free wheel-spin times, and today's draws.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "liveops/draws/BoxModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saverecord::Member;

namespace {
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

void SaveBoxModel(JsonWriter& w) {
  w.BeginObject();
  Member(w, "gold_ts", BoxModel::gold_ts);
  Member(w, "gold_cd", BoxModel::gold_cd);
  Member(w, "box10_cd", BoxModel::box10_cd);
  Member(w, "sw_cd", BoxModel::spinwheel_cd);
  Member(w, "n_ts", BoxModel::n_ts);
  Member(w, "boxnum", BoxModel::boxnum);
  w.EndObject();
}

void ParseBoxModel(const JsonValue& v, SaveLoad& load) {
  std::vector<std::pair<std::string, int32_t>> values;
  saveread::Walk(v, "box", [&](const std::string& key, const JsonValue& value) {
    // Times and counts that play makes are never negative; the chests stop at twelve, and the
    // 64-bit time of the next chest is read back through a 32-bit value.
    const int64_t hi = key == "gold_ts" ? BoxModel::MAX_GOLDS : kMax;
    if (key == "gold_ts" || key == "gold_cd" || key == "box10_cd" || key == "sw_cd" || key == "n_ts" || key == "boxnum")
      values.emplace_back(key, saveread::Int32In(value, "box." + key, 0, hi));
  });
  load.Then([values = std::move(values)] {
    for (const auto& [key, n] : values) {
      if (key == "gold_ts") BoxModel::gold_ts = n;
      else if (key == "gold_cd") BoxModel::gold_cd = n;
      else if (key == "box10_cd") BoxModel::box10_cd = n;
      else if (key == "sw_cd") BoxModel::spinwheel_cd = n;
      else if (key == "n_ts") BoxModel::n_ts = n;
      else BoxModel::boxnum = n;
    }
  });
}
}  // namespace

SAVE_SECTION(box, "box", &SaveBoxModel, &ParseBoxModel);
