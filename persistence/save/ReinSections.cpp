// Rebirth: the record's level and experience and the rebirth equipment.
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "growth/hero/ReinModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Required;
using saverecord::Member;

void SaveDataModel::SaveReinModel(JsonWriter& w) {
  const ReinModel& model = ReinModel::Ist();
  w.BeginObject();
  // Without a rebirth record both values are written as 0, so the section keeps the same keys. The
  // level goes before the experience, and since the restore steps run in file order, Config runs
  // first on load.
  Member(w, "lv", model.data ? model.data->level : 0);
  Member(w, "exp", model.data ? model.data->exp : 0);
  w.Key("list");
  ParseList(w, model.list);
  w.EndObject();
}

void SaveDataModel::ParseReinModel(const JsonValue& v, SaveLoad& load) {
  saveread::Walk(v, "rein", [&](const std::string& key, const JsonValue& value) {
    if (key == "lv") {
      int32_t lv = saveread::Int32In(value, "rein.lv", 0, ReinModel::MAX_LV);
      // The value is range-checked now but only queued; the model changes when ReadGame applies
      // the steps, after the whole text has passed.
      load.Then([lv] { ReinModel::Ist().data->Config(lv); });
    } else if (key == "exp") {
      int64_t exp = saveread::Int64In(value, "rein.exp", 0, std::numeric_limits<int64_t>::max());
      load.Then([exp] { ReinModel::Ist().data->exp = exp; });
    } else if (key == "list") {
      ReinEquipList list = ParseReinEquipList(value);
      // The lambda is mutable so that the captured list can be moved into the model instead of
      // copied, which makes this step good for one run.
      load.Then([list = std::move(list)]() mutable { ReinModel::Ist().list = std::move(list); });
    }
  });
}

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<ReinEquipVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "t", vo->basic->type);
  Member(w, "q", vo->basic->qua);
  Member(w, "lv", vo->level);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const ReinEquipList& list) { saverecord::WriteList(w, list); }

std::shared_ptr<ReinEquipVo> SaveDataModel::ParseReinEquipVo(const JsonValue& v) {
  // Null is what ParseVo writes for a missing item, so it is answered before Required asks for any
  // key.
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "rebirth equipment record";
  int32_t type = Int32(Required(v, "t", what), "rebirth equipment t");
  // A type without a table row is refused during the check, so the load stops before any model is
  // touched.
  if (!ReinModel::GetEquipBasic(type, false))
    throw SaveFault("rebirth equipment of type " + std::to_string(type) + ", which its table does not have");
  int32_t lv = saveread::Int32In(Required(v, "lv", what), "rebirth equipment lv", 0, ReinEquipVo::MAX_LV);
  // The saved "q" plays no part here: only the type and the level go into the new item.
  return std::make_shared<ReinEquipVo>(type, lv);
}

ReinEquipList SaveDataModel::ParseReinEquipList(const JsonValue& v) {
  return saverecord::ReadList(v, "rebirth equipment list", ParseReinEquipVo, saverecord::kMaxSmallList);
}

SAVE_SECTION(rein, "rein", &SaveDataModel::SaveReinModel, &SaveDataModel::ParseReinModel);
