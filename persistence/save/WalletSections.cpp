// The wallet, the goods bag, the advert day counters and the settings.
#include <algorithm>
#include <limits>

#include "framework/adverts/AdvertModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/GoodsVo.h"
#include "liveops/main_screen/SettingModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

namespace {
// Lists which number of which model goes under which key, and stores the goods bag. Each table of
// SaveIntField drives both WriteIntFields and WalkIntFields, so a field added to it is written and
// read with no further code. Changing a key string means that values saved under the old one are
// no longer found. The bag goes through ParseGoodsList, which drops null records and sorts by id,
// and reaches GoodsModel through SetData when the load is applied.
const SaveIntField kPlayer[] = {
    IntField<&GameModel::gold>("gold"),           IntField<&GameModel::gem>("gem"),
    IntField<&GameModel::voucher>("voucher"),     IntField<&GameModel::gbox>("gbox"),
    IntField<&GameModel::points>("points"),       IntField<&GameModel::credit>("credit"),
    IntField<&GameModel::luckbox_credit>("lc"),   IntField<&GameModel::timber>("timber"),
    IntField<&GameModel::mineral>("mineral"),     IntField<&GameModel::pelt>("pelt"),
    IntField<&GameModel::stone>("stone"),         IntField<&GameModel::dieNum>("dieNum"),
    IntField<&GameModel::cost_gold>("cost_gold"), IntField<&GameModel::adv_num>("adv_num"),
    IntField<&GameModel::first_adv>("b0"),        IntField<&GameModel::gem_adv>("b1"),
    IntField<&GameModel::elite_adv>("b2"),        IntField<&GameModel::boss_adv>("b3"),
    IntField<&GameModel::shop_adv>("b4"),         IntField<&GameModel::gift>("gf"),
    IntField<&GameModel::draw_num>("draw_num"),   IntField<&GameModel::draw_reward>("draw_reward"),
    IntField<&GameModel::draw_ts>("draw_ts"),
};

// Keys need to be unique only within one table, since each section is an object of its own: "ts"
// here does not meet the "ts" of the tower.
const SaveIntField kAdvert[] = {
    IntField<&AdvertModel::adv_ts>("ts"),
    IntField<&AdvertModel::shop_num>("shop"),
    IntField<&AdvertModel::offline_num>("on"),
    IntField<&AdvertModel::mystery_num>("mn"),
    IntField<&AdvertModel::boss_num>("boss"),
    IntField<&AdvertModel::vip_boss_num>("vboss"),
    IntField<&AdvertModel::boss_raid_num>("brn"),
    IntField<&AdvertModel::play_raid_adv_cd>("prac"),
    IntField<&AdvertModel::daily_reward_num>("drn"),
    IntField<&AdvertModel::dun_mystery_num>("dmn"),
    IntField<&AdvertModel::talent_reset_num>("trn"),
};

const SaveIntField kSetting[] = {
    IntField<&SettingModel::sell_equip_color>("sc"),
    IntField<&SettingModel::is_speed>("sp"),
};

void WriteGoods(JsonWriter& w) { SaveDataModel::ParseList(w, GoodsModel::Ist().list); }
void ReadGoods(const JsonValue& v, SaveLoad& load) {
  GoodsVoList list = SaveDataModel::ParseGoodsList(saveread::Array(v, "goods"));
  // The checked list waits in the queue until the load is applied; it is moved out, so the step
  // has it to give only once.
  load.Then([list = std::move(list)]() mutable { GoodsModel::Ist().SetData(std::move(list)); });
}
}  // namespace

// These six only hand a table over: the tables are local to this file, while SaveDataModel's
// members can be named from outside it.
void SaveDataModel::SaveGameModel(JsonWriter& w) { WriteIntFields(w, kPlayer); }
void SaveDataModel::ParseGameModel(const JsonValue& v, SaveLoad& load) { WalkIntFields(v, kPlayer, load, "player"); }
void SaveDataModel::SaveAdvertModel(JsonWriter& w) { WriteIntFields(w, kAdvert); }
void SaveDataModel::ParseAdvertModel(const JsonValue& v, SaveLoad& load) { WalkIntFields(v, kAdvert, load, "advert"); }
void SaveDataModel::SaveSettingModel(JsonWriter& w) { WriteIntFields(w, kSetting); }
void SaveDataModel::ParseSettingModel(const JsonValue& v, SaveLoad& load) { WalkIntFields(v, kSetting, load, "set"); }

// A null record is written as null; ParseGoodsList leaves it out on reading, so a list may come
// back shorter.
void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<GoodsVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  w.Key("id");
  w.Int(vo->id);
  w.Key("num");
  w.Int(vo->num);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const GoodsVoList& list) { saverecord::WriteList(w, list); }

// The id has to fit 32 bits, the count 64: a num of 3000000000 is accepted, the same number as id
// is not.
std::shared_ptr<GoodsVo> SaveDataModel::ParseGoodsVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  int32_t id = saveread::Int32(saveread::Required(v, "id", "goods record"), "goods id");
  // A stack never holds less than nothing.
  int64_t num = saveread::Int64In(saveread::Required(v, "num", "goods record"), "goods num", 0,
                                  std::numeric_limits<int64_t>::max());
  return std::make_shared<GoodsVo>(id, num);
}

GoodsVoList SaveDataModel::ParseGoodsList(const JsonValue& v) {
  GoodsVoList list;
  // A null value counts as an empty list, not as a fault.
  if (v.IsNull()) return list;
  // Null items must be skipped here, because the sort below reads through each pointer.
  for (const JsonValue& item : saveread::Array(v, "goods list", saverecord::kMaxRecords).items)
    if (auto vo = ParseGoodsVo(item)) list.push_back(std::move(vo));
  // Stable, so records with equal ids keep the order of the save and none is merged: ids 7, 3, 7
  // become 3, 7, 7 with the first 7 still ahead of the second.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
  return list;
}

SAVE_SECTION(goods, "goods", &WriteGoods, &ReadGoods);
SAVE_SECTION(player, "player", &SaveDataModel::SaveGameModel, &SaveDataModel::ParseGameModel);
SAVE_SECTION(advert, "advert", &SaveDataModel::SaveAdvertModel, &SaveDataModel::ParseAdvertModel);
SAVE_SECTION(set, "set", &SaveDataModel::SaveSettingModel, &SaveDataModel::ParseSettingModel);
