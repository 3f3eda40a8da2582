// The loot bag and its day stamp, and the reward records its entries (and the offline rewards)
// are saved as.
#include <string_view>
#include <utility>

#include "combat/drops/DropModel.h"
#include "growth/equipment/EquipVo.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Required;
using saverecord::MixRecord;

// Turns a parsed record into a reward, building the equipment through its own Make. Without
// equipment, evo keeps its default.
std::shared_ptr<MixVo> MixRecord::Make() const {
  auto vo = std::make_shared<MixVo>();
  if (equip) vo->evo = equip->Make();
  vo->gvo = goods;
  return vo;
}

// Both keys must be present, but either may be null, which leaves that half of the record empty.
// This mirrors ParseVo, which writes both keys for every reward that isn't null.
MixRecord saverecord::ReadMixRecord(const JsonValue& v) {
  constexpr std::string_view what = "reward record";
  MixRecord r;
  const JsonValue& evo = Required(v, "evo", what);
  if (!evo.IsNull()) r.equip = ReadEquipRecord(evo);
  const JsonValue& gvo = Required(v, "gvo", what);
  if (!gvo.IsNull()) r.goods = SaveDataModel::ParseGoodsVo(gvo);
  return r;
}

std::vector<MixRecord> saverecord::ReadMixRecords(const JsonValue& v, std::string_view what, size_t maxItems) {
  return ReadList(v, what, ReadMixRecord, maxItems);
}

// Makes one new reward per record, in the saved order.
MixList saverecord::MakeAll(const std::vector<MixRecord>& records) {
  MixList list;
  list.reserve(records.size());
  for (const MixRecord& r : records) list.push_back(r.Make());
  return list;
}

namespace {
void WriteDrop(JsonWriter& w) {
  w.BeginObject();
  saverecord::Member(w, "ts", DropModel::ts);
  w.Key("dls");
  SaveDataModel::ParseList(w, DropModel::Ist().list);
  w.EndObject();
}

void ReadDrop(const JsonValue& v, SaveLoad& load) {
  saveread::Walk(v, "drop", [&](const std::string& key, const JsonValue& value) {
    if (key == "ts") {
      int32_t ts = Int32(value, "drop.ts");
      load.Then([ts] { DropModel::ts = ts; });
    } else if (key == "dls") {
      // The records are read now, up to kMaxLootEntries, while the rewards are made only when the
      // load is applied; the result replaces the whole bag instead of adding to it.
      std::vector<MixRecord> records = saverecord::ReadMixRecords(value, "drop.dls", saverecord::kMaxLootEntries);
      load.Then([records = std::move(records)] { DropModel::Ist().list = saverecord::MakeAll(records); });
    }
  });
}
}  // namespace

// Despite its name this writes: a null reward becomes a JSON null, and otherwise the two inner
// calls pick the overloads for the equipment and the goods.
void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<MixVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  w.Key("evo");
  ParseVo(w, vo->evo);
  w.Key("gvo");
  ParseVo(w, vo->gvo);
  w.EndObject();
}

// Gives WriteDrop its way to write the bag, passing the list on to the shared WriteList.
void SaveDataModel::ParseList(JsonWriter& w, const MixList& list) { saverecord::WriteList(w, list); }

SAVE_SECTION(drop, "drop", &WriteDrop, &ReadDrop);
