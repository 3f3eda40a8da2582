// The day's boss counters: challenges left today, sweeps left and the day of the last reset.
#include <cstdint>
#include <limits>

#include "combat/challenges/BossModel.h"
#include "persistence/save/SaveRecords.h"
#include "persistence/save/SaveSections.h"

using saveread::Int32In;
using saveread::Optional;
using saveread::Required;
using saverecord::Member;

namespace {
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

void SaveBossModel(JsonWriter& w) {
  w.BeginObject();
  Member(w, "n", BossModel::num);
  Member(w, "rn", BossModel::raid_num);
  Member(w, "t", BossModel::ts);
  w.EndObject();
}

// "n" and "t" are required; without "rn" the sweeps left stay as they are.
void ParseBossModel(const JsonValue& v, SaveLoad& load) {
  constexpr std::string_view what = "boss";
  saveread::Object(v, what);
  const int32_t n = Int32In(Required(v, "n", what), "boss.n", 0, BossModel::MAX_BOSS_NUM);
  const int32_t t = Int32In(Required(v, "t", what), "boss.t", 0, kMax);
  const JsonValue* rn = Optional(v, "rn");
  const bool hasRaids = rn && !rn->IsNull();
  const int32_t raids = hasRaids ? Int32In(*rn, "boss.rn", 0, kMax) : 0;
  load.Then([n, t, hasRaids, raids] {
    BossModel::num = n;
    BossModel::ts = t;
    if (hasRaids) BossModel::raid_num = raids;
  });
}
}  // namespace

SAVE_SECTION(boss, "boss", &SaveBossModel, &ParseBossModel);
