// The talents: free points, pages spent and both lists.
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "growth/talents/TalentModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Optional;
using saveread::Required;
using saverecord::Member;

namespace {
// Stores the talent counts and the two talent lists, and puts them back when the load is applied.
// ParseTalentModel checks everything first and then queues one step that sets the members of
// TalentModel together, so a fault in either list leaves the counts untouched too. Each list goes
// through ParseTalentList and ParseTalentVo on reading, and through ParseList and ParseVo on
// writing.
constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();
}  // namespace

void SaveDataModel::SaveTalentModel(JsonWriter& w) {
  const TalentModel& m = TalentModel::Ist();
  w.BeginObject();
  Member(w, "available", m.available);
  Member(w, "snum", m.snum);
  w.Key("common");
  ParseList(w, m.common);
  w.Key("effect");
  ParseList(w, m.effect);
  w.EndObject();
}

void SaveDataModel::ParseTalentModel(const JsonValue& v, SaveLoad& load) {
  constexpr std::string_view what = "talent";
  saveread::Object(v, what);
  // Points and pages never fall below 0 in play.
  const JsonValue* available = Optional(v, "available");
  const JsonValue* snum = Optional(v, "snum");
  // These stay empty when the key is missing, which tells the queued step to keep the model's
  // present number.
  std::optional<int32_t> points, spent;
  if (available) points = saveread::Int32In(*available, "talent available", 0, kMaxCount);
  if (snum) spent = saveread::Int32In(*snum, "talent snum", 0, kMaxCount);
  TalentList common = ParseTalentList(Required(v, "common", what));
  TalentList effect = ParseTalentList(Required(v, "effect", what));
  // Mutable because the lists are moved out of the lambda into the model, which leaves it nothing
  // to give on a second call.
  load.Then([points, spent, common = std::move(common), effect = std::move(effect)]() mutable {
    TalentModel& m = TalentModel::Ist();
    if (points) m.available = *points;
    if (spent) m.snum = *spent;
    m.common = std::move(common);
    m.effect = std::move(effect);
  });
}

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<TalentVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "id", vo->id);
  Member(w, "lv", vo->lv);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const TalentList& list) { saverecord::WriteList(w, list); }

std::shared_ptr<TalentVo> SaveDataModel::ParseTalentVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "talent record";
  int32_t id = Int32(Required(v, "id", what), "talent id");
  // A level from 0 to MAX_LV is accepted; the id only has to fit 32 bits here.
  int32_t lv = saveread::Int32In(Required(v, "lv", what), "talent lv", 0, TalentVo::MAX_LV);
  return std::make_shared<TalentVo>(id, lv);
}

TalentList SaveDataModel::ParseTalentList(const JsonValue& v) {
  return saverecord::ReadList(v, "talent list", ParseTalentVo, saverecord::kMaxSmallList);
}

SAVE_SECTION(talent, "talent", &SaveDataModel::SaveTalentModel, &SaveDataModel::ParseTalentModel);
