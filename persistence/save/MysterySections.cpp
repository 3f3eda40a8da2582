// The mystery items and their build state.
#include <limits>
#include <string_view>
#include <utility>

#include "growth/equipment/EquipVo.h"
#include "growth/mystery/MysteryModel.h"
#include "growth/mystery/MysteryVo.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Int32In;
using saveread::Optional;
using saveread::Required;
using saverecord::Member;

namespace {
// Saves and restores the mystery items and, as a separate section, the integer fields that steer
// their building. This table pairs each such field of MysteryModel with its key, and both the
// writer and the reader of "mmk" go through it, so a field added here is saved and loaded alike.
// The items take another path: ParseMysteryVo checks and builds each one, and ReadMystery queues
// the finished list for SetData.
const SaveIntField kBuild[] = {
    IntField<&MysteryModel::NextRnd>("r"),    IntField<&MysteryModel::NextType>("t"),
    IntField<&MysteryModel::ts>("ts"),        IntField<&MysteryModel::advts>("at"),
    IntField<&MysteryModel::noprc_num>("nn"), IntField<&MysteryModel::recovery>("recovery"),
};

void WriteMystery(JsonWriter& w) { SaveDataModel::ParseList(w, MysteryModel::Ist().list); }
void ReadMystery(const JsonValue& v, SaveLoad& load) {
  MysteryVoList list = SaveDataModel::ParseMysteryList(saveread::Array(v, "mystery"));
  // Mutable so that the finished list can be moved into the model, which leaves the closure's copy
  // empty of use after one run.
  load.Then([list = std::move(list)]() mutable { MysteryModel::Ist().SetData(std::move(list)); });
}
}  // namespace

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<MysteryVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "t", vo->Type());
  Member(w, "q", vo->Qua());
  Member(w, "lv", vo->level);
  Member(w, "p", vo->pos);
  Member(w, "sun", vo->star_up_num);
  w.Key("el");
  ParseList(w, vo->enchantList);
  w.Key("sel");
  ParseList(w, vo->starEnchantList);
  Member(w, "l", vo->locked);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const MysteryVoList& list) { saverecord::WriteList(w, list); }

std::shared_ptr<MysteryVo> SaveDataModel::ParseMysteryVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "mystery record";
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Play makes slot types 1 to 8 and qualities 1 to 5 (0 for an item whose row is missing),
  // from level 1, in the bag or worn.
  const int32_t t = Int32In(Required(v, "t", what), "mystery t", 0, 8);
  // Types, qualities and places have closed ranges, so quality 6 faults. The level has just a
  // lower bound of 1.
  const int32_t q = Int32In(Required(v, "q", what), "mystery q", 0, 5);
  const int32_t lv = Int32In(Required(v, "lv", what), "mystery lv", 1, kMax);
  const int32_t p = Int32In(Required(v, "p", what), "mystery p", static_cast<int32_t>(EQUIP_POS::bag),
                            static_cast<int32_t>(EQUIP_POS::use));
  // The constructor takes the star count, so it is read ahead of the other optional members, with
  // 0 when absent.
  int32_t sun = 0;
  if (const JsonValue* x = Optional(v, "sun")) sun = Int32In(*x, "mystery sun", 0, kMax);
  auto vo = std::make_shared<MysteryVo>(t, q, lv, sun, p);
  if (const JsonValue* x = Optional(v, "el")) vo->enchantList = ParseEnchantList(*x);
  // Star attributes are capped at MysteryVo::MAX_STAR_NUM, unlike the list "el", which has the
  // general small-list cap of ParseEnchantList. Both lists use ParseEnchant for their elements.
  if (const JsonValue* x = Optional(v, "sel"))
    vo->starEnchantList = saverecord::ReadList(*x, "star attribute list", ParseEnchant, MysteryVo::MAX_STAR_NUM);
  if (const JsonValue* x = Optional(v, "l")) vo->locked = Int32In(*x, "mystery l", 0, 1);
  // Has to come after both attribute lists are filled, as they are set outside the constructor.
  vo->Calculate();
  return vo;
}

MysteryVoList SaveDataModel::ParseMysteryList(const JsonValue& v) {
  return saverecord::ReadList(v, "mystery list", ParseMysteryVo, saverecord::kMaxMysteryItems);
}

void SaveDataModel::SaveMysteryModel(JsonWriter& w) { WriteIntFields(w, kBuild); }
void SaveDataModel::ParseMysteryModel(const JsonValue& v, SaveLoad& load) { WalkIntFields(v, kBuild, load, "mmk"); }

SAVE_SECTION(mystery, "mystery", &WriteMystery, &ReadMystery);
SAVE_SECTION(mmk, "mmk", &SaveDataModel::SaveMysteryModel, &SaveDataModel::ParseMysteryModel);
