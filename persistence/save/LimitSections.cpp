// The limit ladder (level, step-back chance, week of the last check) and the bronze level.
#include <cstdint>
#include <limits>
#include <optional>

#include "combat/challenges/BronzeModel.h"
#include "combat/challenges/LimitModel.h"
#include "persistence/save/SaveRecords.h"
#include "persistence/save/SaveSections.h"

using saveread::Int32In;
using saveread::Optional;
using saveread::Required;
using saverecord::Member;

namespace {
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// An optional member: absent or null leaves the field as it is.
std::optional<int32_t> OptionalInt32(const JsonValue& v, std::string_view key, std::string_view what, int64_t lo,
                                     int64_t hi) {
  const JsonValue* m = Optional(v, key);
  if (!m || m->IsNull()) return std::nullopt;
  return Int32In(*m, what, lo, hi);
}

void SaveLimitModel(JsonWriter& w) {
  const LimitModel& m = LimitModel::Ist();
  w.BeginObject();
  Member(w, "ll", m.limitLevel);
  Member(w, "rn", m.reset_num);
  Member(w, "ts", m.ts);
  w.EndObject();
}

// A level runs from 1 to one past the last level (the ladder climbed to its end).
void ParseLimitModel(const JsonValue& v, SaveLoad& load) {
  constexpr std::string_view what = "limit";
  saveread::Object(v, what);
  const int32_t ll = Int32In(Required(v, "ll", what), "limit.ll", 1, LimitModel::MAX_LEVEL + 1);
  const std::optional<int32_t> rn = OptionalInt32(v, "rn", "limit.rn", 0, 1);
  const std::optional<int32_t> ts = OptionalInt32(v, "ts", "limit.ts", 0, kMax);
  load.Then([ll, rn, ts] {
    LimitModel& m = LimitModel::Ist();
    m.limitLevel = ll;
    if (rn) m.reset_num = *rn;
    if (ts) m.ts = *ts;
  });
}

void SaveBronzeModel(JsonWriter& w) {
  w.BeginObject();
  Member(w, "bl", BronzeModel::Ist().bronzeLevel);
  w.EndObject();
}

void ParseBronzeModel(const JsonValue& v, SaveLoad& load) {
  constexpr std::string_view what = "bronze";
  saveread::Object(v, what);
  const int32_t bl = Int32In(Required(v, "bl", what), "bronze.bl", 1, BronzeModel::MAX_LEVEL + 1);
  load.Then([bl] { BronzeModel::Ist().bronzeLevel = bl; });
}
}  // namespace

SAVE_SECTION(limit, "limit", &SaveLimitModel, &ParseLimitModel);
SAVE_SECTION(bronze, "bronze", &SaveBronzeModel, &ParseBronzeModel);
