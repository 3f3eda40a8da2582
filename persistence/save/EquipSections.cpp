// The equipment with its extra attributes, and the equipment-number counter.
#include <string_view>
#include <utility>

#include "framework/data/ConfigData.h"
#include "framework/ui/ColorUtil.h"
#include "growth/equipment/Enchant.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipVo.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Int32In;
using saveread::Required;
using saverecord::EquipRecord;
using saverecord::Member;
using saverecord::ReadList;
using saverecord::WriteList;

// Moves equipment between the save and EquipModel, and keeps the GoodsId counter. Reading has two
// stages: ReadEquipRecord checks the JSON against the config tables and fills a plain EquipRecord,
// then Make turns that record into a live EquipVo. The equip section queues the records and makes
// the items inside the closure, whereas ParseEquipVo and ParseEquipList do both stages at once for
// their callers. Extra attributes are nested in each record under "el" and have their own reader
// and writer.
std::shared_ptr<EquipVo> EquipRecord::Make() const {
  auto vo = std::make_shared<EquipVo>(tid, pos);
  vo->id = id;
  vo->color = color;
  vo->SetStar(star);
  vo->locked = locked;
  vo->enchatList = enchants;
  // Comes after the star, colour and attributes are set, so that whatever it derives starts from
  // the final values.
  vo->Calculate();
  return vo;
}

EquipRecord saverecord::ReadEquipRecord(const JsonValue& v) {
  constexpr std::string_view what = "equipment record";
  EquipRecord r;
  r.id = Int32(Required(v, "id", what), "equipment id");
  r.tid = Int32(Required(v, "tid", what), "equipment tid");
  // Play makes items of the equipment table only, in its colours, stars and places.
  const Row<Base_equip>* row = ConfigData::equipDic.Find(r.tid);
  // Must stay ahead of the star check, which dereferences row to get the item's type.
  if (!row) throw SaveFault("'equipment tid' is " + std::to_string(r.tid) + ", not in the equipment table");
  r.color = Int32In(Required(v, "c", what), "equipment c", 0, static_cast<int32_t>(COLOR_TYPE::red));
  r.star = Int32(Required(v, "s", what), "equipment s");
  // Star 0 passes without a lookup. Any other star must form a key of starDic together with the
  // item's type: for type 3 and star 5 the pair {3, 5} has to exist, even if star 5 exists for
  // other types.
  if (r.star != 0 && !ConfigData::starDic.ContainsKey({(*row)->type, r.star}))
    throw SaveFault("'equipment s' is " + std::to_string(r.star) + ", a star its slot does not have");
  r.pos = Int32In(Required(v, "p", what), "equipment p", static_cast<int32_t>(EQUIP_POS::none),
                  static_cast<int32_t>(EQUIP_POS::prev));
  r.locked = Int32In(Required(v, "l", what), "equipment l", 0, 1);
  r.enchants = SaveDataModel::ParseEnchantList(Required(v, "el", what));
  return r;
}

namespace {
std::vector<EquipRecord> ReadEquipRecords(const JsonValue& v) {
  return ReadList(v, "equipment list", saverecord::ReadEquipRecord, saverecord::kMaxBagItems);
}

// Makes one new EquipVo per record in the saved order, so calling it twice on the same records
// gives separate items.
EquipVoList MakeItems(const std::vector<EquipRecord>& records) {
  EquipVoList list;
  list.reserve(records.size());
  for (const EquipRecord& r : records) list.push_back(r.Make());
  return list;
}

void WriteEquip(JsonWriter& w) { SaveDataModel::ParseList(w, EquipModel::Ist().list); }
void ReadEquip(const JsonValue& v, SaveLoad& load) {
  std::vector<EquipRecord> records = ReadEquipRecords(saveread::Array(v, "equip"));
  // Captures records and not items: the EquipVo objects come into being when the closure runs.
  load.Then([records = std::move(records)] { EquipModel::Ist().SetData(MakeItems(records)); });
}
}  // namespace

void SaveDataModel::AutoIncrementData(JsonWriter& w) {
  w.BeginObject();
  Member(w, "GoodsId", AutoIncrement::GoodsId);
  w.EndObject();
}

void SaveDataModel::ParseAutoIncrement(const JsonValue& v, SaveLoad& load) {
  int32_t id = Int32(Required(v, "GoodsId", "auto_id"), "auto_id.GoodsId");
  load.Then([id] { AutoIncrement::GoodsId = id; });
}

// A null item is written as JSON null, which ParseEquipVo turns back into a null pointer.
void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<EquipVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "id", vo->id);
  Member(w, "tid", vo->typeid_);
  Member(w, "c", vo->color);
  Member(w, "s", vo->star);
  Member(w, "p", vo->pos);
  Member(w, "l", vo->locked);
  // ParseList writes just the array, so its key has to be written first.
  w.Key("el");
  ParseList(w, vo->enchatList);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const EquipVoList& list) { WriteList(w, list); }

std::shared_ptr<EquipVo> SaveDataModel::ParseEquipVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  return saverecord::ReadEquipRecord(v).Make();
}

// Builds the items immediately, without a SaveLoad, so the caller decides what to do with them.
EquipVoList SaveDataModel::ParseEquipList(const JsonValue& v) { return MakeItems(ReadEquipRecords(v)); }

void SaveDataModel::ParseVo(JsonWriter& w, const Enchant& e) {
  w.BeginObject();
  Member(w, "t", e.type);
  Member(w, "v", e.value);
  Member(w, "f", e.flow);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const std::vector<Enchant>& list) { WriteList(w, list); }

Enchant SaveDataModel::ParseEnchant(const JsonValue& v) {
  constexpr std::string_view what = "extra attribute";
  Enchant e;
  e.type = Int32(Required(v, "t", what), "extra attribute t");
  e.value = Int32(Required(v, "v", what), "extra attribute v");
  e.flow = Int32(Required(v, "f", what), "extra attribute f");
  // Needs type, value and flow in place, so it follows all three reads.
  e.Calculate();
  return e;
}

std::vector<Enchant> SaveDataModel::ParseEnchantList(const JsonValue& v) {
  return ReadList(v, "extra attribute list", ParseEnchant, saverecord::kMaxSmallList);
}

SAVE_SECTION(auto_id, "auto_id", &SaveDataModel::AutoIncrementData, &SaveDataModel::ParseAutoIncrement);
SAVE_SECTION(equip, "equip", &WriteEquip, &ReadEquip);
