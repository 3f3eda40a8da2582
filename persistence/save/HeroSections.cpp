// The hero with its stones, badge and skills, the equipment with its extra attributes, the
// forge slots, the equipment-number counter, the maps, the loot bag and the idle rewards.
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "combat/drops/DropModel.h"
#include "combat/idle/GuajiModel.h"
#include "combat/stages/MapModel.h"
#include "combat/stages/MapVo.h"
#include "growth/equipment/Enchant.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipVo.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/HeroVo.h"
#include "growth/skills/SkillVo.h"
#include "persistence/save/SaveDataModel.h"

namespace {
using saveread::Int32;
using saveread::Int64;
using saveread::Optional;
using saveread::Required;

// Writes a list of records with the record writer; null when the list is empty.
template <class List>
void WriteList(JsonWriter& w, const List& list) {
  if (list.empty()) {
    w.Null();
    return;
  }
  w.BeginArray();
  for (const auto& vo : list) SaveDataModel::ParseVo(w, vo);
  w.EndArray();
}

// Reads the non-null elements of an array with the record reader; null gives an empty list.
template <class Read>
auto ReadList(const JsonValue& v, std::string_view what, Read read) {
  std::vector<decltype(read(v))> out;
  if (v.IsNull()) return out;
  for (const JsonValue& item : saveread::Array(v, what).items)
    if (!item.IsNull()) out.push_back(read(item));
  return out;
}

void Member(JsonWriter& w, std::string_view key, int64_t value) {
  w.Key(key);
  w.Int(value);
}

// An equipment record, checked. Making the item draws a number from AutoIncrement, so a save
// load makes its items only once the whole text has been checked.
struct EquipRecord {
  int32_t id = 0, tid = 0, color = 0, star = 0, pos = 0, locked = 0;
  std::vector<Enchant> enchants;

  std::shared_ptr<EquipVo> Make() const {
    auto vo = std::make_shared<EquipVo>(tid, pos);
    vo->id = id;
    vo->color = color;
    vo->SetStar(star);
    vo->locked = locked;
    vo->enchatList = enchants;
    vo->Calculate();
    return vo;
  }
};

EquipRecord ReadEquipRecord(const JsonValue& v) {
  constexpr std::string_view what = "equipment record";
  EquipRecord r;
  r.id = Int32(Required(v, "id", what), "equipment id");
  r.tid = Int32(Required(v, "tid", what), "equipment tid");
  r.color = Int32(Required(v, "c", what), "equipment c");
  r.star = Int32(Required(v, "s", what), "equipment s");
  r.pos = Int32(Required(v, "p", what), "equipment p");
  r.locked = Int32(Required(v, "l", what), "equipment l");
  r.enchants = SaveDataModel::ParseEnchantList(Required(v, "el", what));
  return r;
}

std::vector<EquipRecord> ReadEquipRecords(const JsonValue& v) { return ReadList(v, "equipment list", ReadEquipRecord); }

std::vector<std::shared_ptr<EquipVo>> MakeAll(const std::vector<EquipRecord>& records) {
  std::vector<std::shared_ptr<EquipVo>> list;
  list.reserve(records.size());
  for (const EquipRecord& r : records) list.push_back(r.Make());
  return list;
}

// The boss-map elements of the map section: (id, ft, pass).
using BossMapState = std::tuple<int32_t, int32_t, int32_t>;

BossMapState ReadBossMap(const JsonValue& v) {
  constexpr std::string_view what = "boss map";
  int32_t id = Int32(Required(v, "id", what), "boss map id");
  int32_t ft = Int32(Required(v, "ft", what), "boss map ft");
  const JsonValue* pass = Optional(v, "pass");
  return {id, ft, pass ? Int32(*pass, "boss map pass") : 0};
}

void WriteEquip(JsonWriter& w) { SaveDataModel::ParseList(w, EquipModel::Ist().list); }
void ReadEquip(const JsonValue& v, SaveLoad& load) {
  std::vector<EquipRecord> records = ReadEquipRecords(saveread::Array(v, "equip"));
  load.Then([records = std::move(records)] { EquipModel::Ist().SetData(MakeAll(records)); });
}

void WriteForge(JsonWriter& w) { SaveDataModel::ParseList(w, ForgeModel::Ist().list); }
void ReadForge(const JsonValue& v, SaveLoad& load) {
  ForgeList list = SaveDataModel::ParseForgeList(saveread::Array(v, "forge"));
  load.Then([list = std::move(list)]() mutable { ForgeModel::Ist().SetData(std::move(list)); });
}

// A reward record (one loot-bag entry), checked; its equipment item is made only when applied.
struct MixRecord {
  std::optional<EquipRecord> equip;
  std::shared_ptr<GoodsVo> goods;

  std::shared_ptr<MixVo> Make() const {
    auto vo = std::make_shared<MixVo>();
    if (equip) vo->evo = equip->Make();
    vo->gvo = goods;
    return vo;
  }
};

MixRecord ReadMixRecord(const JsonValue& v) {
  constexpr std::string_view what = "reward record";
  MixRecord r;
  const JsonValue& evo = Required(v, "evo", what);
  if (!evo.IsNull()) r.equip = ReadEquipRecord(evo);
  const JsonValue& gvo = Required(v, "gvo", what);
  if (!gvo.IsNull()) r.goods = SaveDataModel::ParseGoodsVo(gvo);
  return r;
}

void WriteDrop(JsonWriter& w) {
  w.BeginObject();
  Member(w, "ts", DropModel::ts);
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
      std::vector<MixRecord> records = ReadList(value, "drop.dls", ReadMixRecord);
      load.Then([records = std::move(records)] {
        MixList list;
        for (const MixRecord& r : records) list.push_back(r.Make());
        DropModel::Ist().list = std::move(list);
      });
    }
  });
}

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
      std::vector<MixRecord> records = ReadList(value, "guaji.offlinelist", ReadMixRecord);
      load.Then([records = std::move(records)] {
        MixList list;
        for (const MixRecord& r : records) list.push_back(r.Make());
        GuajiModel::Ist().offlinelist = std::move(list);
      });
      return;
    }
    int32_t* field = key == "totaltime"     ? &GuajiModel::totaltime
                     : key == "ts"          ? &GuajiModel::ts
                     : key == "dailytime"   ? &GuajiModel::dailytime
                     : key == "dailyreward" ? &GuajiModel::dailyreward
                                            : nullptr;
    if (!field) return;
    int32_t n = Int32(value, "guaji." + key);
    load.Then([field, n] { *field = n; });
  });
}

void WriteHero(JsonWriter& w) { SaveDataModel::ParseVo(w, HeroModel::Ist().data); }
void ReadHero(const JsonValue& v, SaveLoad& load) {
  std::shared_ptr<HeroVo> vo = SaveDataModel::ParseHeroVo(saveread::Object(v, "hero"));
  load.Then([vo = std::move(vo)] { HeroModel::Ist().data = vo; });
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

void SaveDataModel::SaveMapModel(JsonWriter& w) {
  w.BeginObject();
  Member(w, "id", MapModel::auto_id);
  w.Key("boss");
  ParseList(w, MapModel::Ist().MapList(static_cast<int32_t>(MAP_TYPE::boss)));
  Member(w, "boss_id", MapModel::boss_id);
  w.EndObject();
}

void SaveDataModel::ParseMapModel(const JsonValue& v, SaveLoad& load) {
  saveread::Walk(v, "map", [&](const std::string& key, const JsonValue& value) {
    if (key == "id") {
      int32_t id = Int32(value, "map.id");
      load.Then([id] { MapModel::default_id = id; });
    } else if (key == "boss") {
      std::vector<BossMapState> maps = ReadList(value, "map.boss", ReadBossMap);
      load.Then([maps = std::move(maps)] {
        for (const auto& [id, ft, pass] : maps) MapModel::Ist().UpdateFtime(id, ft, pass);
      });
    } else if (key == "boss_id") {
      int32_t id = Int32(value, "map.boss_id");
      load.Then([id] { MapModel::boss_id = id; });
    }
  });
}

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<HeroVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  const auto level = [](const auto& stone) -> int64_t { return stone ? stone->level : 0; };
  w.BeginObject();
  Member(w, "lv", vo->level);
  Member(w, "body", vo->body);
  Member(w, "exp", vo->exp);
  Member(w, "life", level(vo->lifeStone));
  Member(w, "defs", level(vo->defStone));
  Member(w, "gbadge", level(vo->gbadge));
  Member(w, "atks", level(vo->atkStone1));
  Member(w, "atks1", level(vo->atkStone1));
  Member(w, "atks2", level(vo->atkStone2));
  Member(w, "atks3", level(vo->atkStone3));
  Member(w, "atks4", level(vo->atkStone4));
  w.Key("skill");
  ParseList(w, vo->skills);
  w.EndObject();
}

std::shared_ptr<HeroVo> SaveDataModel::ParseHeroVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "hero record";
  auto vo = std::make_shared<HeroVo>(Int32(Required(v, "lv", what), "hero lv"));
  vo->exp = Int64(Required(v, "exp", what), "hero exp");
  const auto optional = [&](std::string_view key, auto apply) {
    if (const JsonValue* x = Optional(v, key)) apply(Int32(*x, "hero " + std::string(key)));
  };
  optional("life", [&](int32_t lv) { vo->lifeStone = std::make_shared<LifeStoneVo>(lv); });
  optional("defs", [&](int32_t lv) { vo->defStone = std::make_shared<DefStoneVo>(lv); });
  optional("gbadge", [&](int32_t lv) { vo->gbadge = std::make_shared<GbadgeVo>(lv); });
  optional("atks", [&](int32_t lv) { vo->atkStone1 = std::make_shared<AtkStoneVo>(1, lv); });
  optional("atks1", [&](int32_t lv) { vo->atkStone1 = std::make_shared<AtkStoneVo>(1, lv); });
  optional("atks2", [&](int32_t lv) { vo->atkStone2 = std::make_shared<AtkStoneVo>(2, lv); });
  optional("atks3", [&](int32_t lv) { vo->atkStone3 = std::make_shared<AtkStoneVo>(3, lv); });
  optional("atks4", [&](int32_t lv) { vo->atkStone4 = std::make_shared<AtkStoneVo>(4, lv); });
  if (const JsonValue* skill = Optional(v, "skill")) vo->skills = ParseSkillList(*skill);
  optional("body", [&](int32_t body) { vo->body = body; });
  vo->Calculate();
  return vo;
}

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<SkillVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "id", vo->id);
  Member(w, "lv", vo->lv);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const SkillList& list) { WriteList(w, list); }

std::shared_ptr<SkillVo> SaveDataModel::ParseSkillVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "skill record";
  int32_t id = Int32(Required(v, "id", what), "skill id");
  int32_t lv = Int32(Required(v, "lv", what), "skill lv");
  return std::make_shared<SkillVo>(id, lv);
}

SkillList SaveDataModel::ParseSkillList(const JsonValue& v) { return ReadList(v, "skill list", ParseSkillVo); }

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

void SaveDataModel::ParseList(JsonWriter& w, const MixList& list) { WriteList(w, list); }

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
  w.Key("el");
  ParseList(w, vo->enchatList);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const EquipVoList& list) { WriteList(w, list); }

std::shared_ptr<EquipVo> SaveDataModel::ParseEquipVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  return ReadEquipRecord(v).Make();
}

EquipVoList SaveDataModel::ParseEquipList(const JsonValue& v) { return MakeAll(ReadEquipRecords(v)); }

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
  e.Calculate();
  return e;
}

std::vector<Enchant> SaveDataModel::ParseEnchantList(const JsonValue& v) {
  return ReadList(v, "extra attribute list", ParseEnchant);
}

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<ForgeVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "id", vo->type);
  Member(w, "s", vo->stren);
  Member(w, "g", vo->gem);
  Member(w, "so", vo->soul);
  Member(w, "go", vo->refine);
  Member(w, "ms", vo->max_star);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const ForgeList& list) { WriteList(w, list); }

std::shared_ptr<ForgeVo> SaveDataModel::ParseForgeVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "forge record";
  auto vo = std::make_shared<ForgeVo>();
  vo->type = Int32(Required(v, "id", what), "forge id");
  vo->stren = Int32(Required(v, "s", what), "forge s");
  vo->gem = Int32(Required(v, "g", what), "forge g");
  vo->soul = Int32(Required(v, "so", what), "forge so");
  if (const JsonValue* x = Optional(v, "go")) vo->refine = Int32(*x, "forge go");
  if (const JsonValue* x = Optional(v, "ms")) vo->max_star = Int32(*x, "forge ms");
  vo->Config();
  return vo;
}

ForgeList SaveDataModel::ParseForgeList(const JsonValue& v) { return ReadList(v, "forge list", ParseForgeVo); }

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<MapVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "id", vo->id);
  Member(w, "ft", vo->ftime);
  Member(w, "pass", vo->pass);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const std::vector<std::shared_ptr<MapVo>>& list) { WriteList(w, list); }

SAVE_SECTION(auto_id, "auto_id", &SaveDataModel::AutoIncrementData, &SaveDataModel::ParseAutoIncrement);
SAVE_SECTION(equip, "equip", &WriteEquip, &ReadEquip);
SAVE_SECTION(forge, "forge", &WriteForge, &ReadForge);
SAVE_SECTION(hero, "hero", &WriteHero, &ReadHero);
SAVE_SECTION(map, "map", &SaveDataModel::SaveMapModel, &SaveDataModel::ParseMapModel);
SAVE_SECTION(drop, "drop", &WriteDrop, &ReadDrop);
SAVE_SECTION(guaji, "guaji", &WriteGuaji, &ReadGuaji);
