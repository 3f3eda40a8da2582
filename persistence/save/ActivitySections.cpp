// The welcome activity: the day counter, its day stamp, the tasks and the three totals.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "liveops/activity/ActivityModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32In;
using saveread::Required;
using saverecord::Member;

namespace {
// These are the full 32-bit limits, so a range from kMin to kMax accepts every int32_t value.
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// Holds one task as read from the save until the load is applied and the real ActivityTaskVo is
// made.
struct ActivityTaskRecord {
  int32_t id = 0;
  int32_t reward = 0;
  int32_t num = 0;
};

ActivityTaskRecord ReadRecord(const JsonValue& v) {
  constexpr std::string_view what = "activity task record";
  saveread::Object(v, what);
  ActivityTaskRecord r;
  r.id = saveread::Int32(Required(v, "id", what), "activity task id");
  // The reward field takes only 0 or 1, while id and num may be any 32-bit value.
  r.reward = Int32In(Required(v, "reward", what), "activity task reward", 0, 1);
  r.num = saveread::Int32(Required(v, "num", what), "activity task num");
  return r;
}

// The key names must match those ReadRecord asks for, or saved tasks can't be read back.
void WriteRecord(JsonWriter& w, const ActivityTaskVo& vo) {
  w.BeginObject();
  Member(w, "id", vo.id);
  Member(w, "reward", vo.reward);
  Member(w, "num", vo.num);
  w.EndObject();
}

// Maps a save key to the total it belongs to. Null means the key is not a total, which
// ReadActivity uses as its test.
int32_t* Total(const std::string& key) {
  ActivityModel& m = ActivityModel::Ist();
  if (key == "tl") return &m.total_lbox;
  if (key == "ta") return &m.total_adv;
  if (key == "tv") return &m.total_vip;
  return nullptr;
}

void WriteActivity(JsonWriter& w) {
  const ActivityModel& m = ActivityModel::Ist();
  w.BeginObject();
  Member(w, "wd", ActivityModel::wlc_day);
  Member(w, "ts", ActivityModel::ts);
  w.Key("list");
  // An empty list is written as null, not as an empty array; an empty entry inside a list is
  // written as null to keep its place.
  if (m.list.empty()) {
    w.Null();
  } else {
    w.BeginArray();
    for (const auto& vo : m.list) {
      if (vo) WriteRecord(w, *vo);
      else w.Null();
    }
    w.EndArray();
  }
  Member(w, "tl", m.total_lbox);
  Member(w, "ta", m.total_adv);
  Member(w, "tv", m.total_vip);
  w.EndObject();
}

// The tasks are made when the load is applied: a record of progress 0 is seeded from the game
// state of that moment.
void ReadActivity(const JsonValue& v, SaveLoad& load) {
  // Values are read and checked here, but the model changes only in the steps queued with Then. A
  // key absent from the save queues nothing, so its field stays as it was.
  saveread::Walk(v, "activity", [&](const std::string& key, const JsonValue& value) {
    if (key == "wd") {
      const int32_t n = Int32In(value, "activity.wd", 0, kMax);
      load.Then([n] { ActivityModel::wlc_day = n; });
    } else if (key == "ts") {
      const int32_t n = Int32In(value, "activity.ts", kMin, kMax);
      load.Then([n] { ActivityModel::ts = n; });
    } else if (key == "list") {
      std::vector<ActivityTaskRecord> records =
          saverecord::ReadList(value, "activity.list", ReadRecord, saverecord::kMaxSmallList * 10);
      load.Then([records = std::move(records)] {
        ActivityTaskVoList list;
        list.reserve(records.size());
        // The constructor takes num before reward, unlike the record's field order: id 3, reward
        // 1, num 5 becomes ActivityTaskVo(3, 5, 1). The finished list then replaces the old one
        // whole.
        for (const auto& r : records) list.push_back(std::make_shared<ActivityTaskVo>(r.id, r.num, r.reward));
        ActivityModel::Ist().list = std::move(list);
      });
    } else if (Total(key)) {
      const int32_t n = saveread::Int32(value, "activity." + key);
      // The key is captured by copy because the step runs after this callback has returned; the
      // lookup can't give null, as the same key has just matched.
      load.Then([key, n] { *Total(key) = n; });
    }
  });
}
}  // namespace

SAVE_SECTION(activity, "activity", &WriteActivity, &ReadActivity);
