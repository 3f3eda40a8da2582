// The idle rewards: the offline rewards waiting to be claimed and the online-time counters.
#include <utility>

#include "combat/idle/GuajiModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saverecord::Member;

namespace {
// Saves and restores the idle state of GuajiModel: four integer counters and the list of offline
// rewards. The counters are static fields and the list belongs to the singleton. ReadGuaji walks
// the members in the order found and queues one change per known key, so absent keys leave their
// fields alone.
void WriteGuaji(JsonWriter& w) {
  w.BeginObject();
  Member(w, "totaltime", GuajiModel::totaltime);
  w.Key("offlinelist");
  SaveDataModel::ParseList(w, GuajiModel::Ist().offlinelist);
  Member(w, "ts", GuajiModel::ts);
  Member(w, "dailytime", GuajiModel::dailytime);
  Member(w, "dailyreward", GuajiModel::dailyreward);
  w.EndObject();
}

void ReadGuaji(const JsonValue& v, SaveLoad& load) {
  saveread::Walk(v, "guaji", [&](const std::string& key, const JsonValue& value) {
    if (key == "offlinelist") {
      std::vector<saverecord::MixRecord> records = saverecord::ReadMixRecords(value, "guaji.offlinelist");
      // The records are checked now, but the reward objects are made by MakeAll when the closure
      // runs.
      load.Then([records = std::move(records)] { GuajiModel::Ist().offlinelist = saverecord::MakeAll(records); });
      return;
    }
    // Maps a key to its counter. The targets are static, so the pointer is still valid when the
    // queued closure uses it.
    int32_t* field = key == "totaltime"     ? &GuajiModel::totaltime
                     : key == "ts"          ? &GuajiModel::ts
                     : key == "dailytime"   ? &GuajiModel::dailytime
                     : key == "dailyreward" ? &GuajiModel::dailyreward
                                            : nullptr;
    // An unknown key is skipped before its value is read, so it may hold a value of any type.
    if (!field) return;
    int32_t n = saveread::Int32(value, "guaji." + key);
    load.Then([field, n] { *field = n; });
  });
}
}  // namespace

SAVE_SECTION(guaji, "guaji", &WriteGuaji, &ReadGuaji);
