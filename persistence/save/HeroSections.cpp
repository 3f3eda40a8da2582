// The hero with its stones, badge and skills.
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "framework/data/ConfigData.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/HeroVo.h"
#include "growth/skills/SkillVo.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Int64;
using saveread::Optional;
using saveread::Required;
using saverecord::Member;

namespace {
// The highest level cap: 200 and 20 levels for each of the 30 rebirth levels.
constexpr int32_t kMaxHeroLevel = HeroVo::MAX_LV_UP + 30 * 20;

// A stone or badge level that play can reach: 0, or a level of its table.
template <class K, class R>
int32_t StoneLevel(const JsonValue& v, std::string_view what, const OrderedDict<K, Row<R>>& table) {
  int32_t lv = Int32(v, what);
  // Level 0 stands for no stone and passes without a lookup, so a table needs no row for it.
  if (lv != 0 && !table.ContainsKey(lv))
    throw SaveFault("'" + std::string(what) + "' is " + std::to_string(lv) + ", a level its table does not have");
  return lv;
}
// Attack stones of all four types share one table, so the level is searched among the rows of the
// given type. With type 2 and level 7, a level 7 row of type 1 does not help; without a match the
// scan ends in the fault below. Level 0 passes as in StoneLevel.
int32_t AtkStoneLevel(const JsonValue& v, std::string_view what, int32_t type) {
  int32_t lv = Int32(v, what);
  if (lv == 0) return lv;
  for (const auto& row : ConfigData::GetList(ConfigData::atkStoneDic, type))
    if (row->level == lv) return lv;
  throw SaveFault("'" + std::string(what) + "' is " + std::to_string(lv) + ", a level its table does not have");
}

void WriteHero(JsonWriter& w) { SaveDataModel::ParseVo(w, HeroModel::Ist().data); }
void ReadHero(const JsonValue& v, SaveLoad& load) {
  std::shared_ptr<HeroVo> vo = SaveDataModel::ParseHeroVo(saveread::Object(v, "hero"));
  // The hero is already built and calculated here, so the closure just swaps the pointer in the
  // model.
  load.Then([vo = std::move(vo)] { HeroModel::Ist().data = vo; });
}
}  // namespace

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<HeroVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  // A missing stone is saved as level 0, which the readers accept again. The explicit return type
  // gives both branches one type.
  const auto level = [](const auto& stone) -> int64_t { return stone ? stone->level : 0; };
  w.BeginObject();
  Member(w, "lv", vo->level);
  Member(w, "body", vo->body);
  Member(w, "exp", vo->exp);
  Member(w, "life", level(vo->lifeStone));
  Member(w, "defs", level(vo->defStone));
  Member(w, "gbadge", level(vo->gbadge));
  // Stone 1 is written twice, here and as "atks1", with the same level.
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
  // The level goes through the constructor, and the fields read below then overwrite what the
  // constructor set up.
  auto vo = std::make_shared<HeroVo>(saveread::Int32In(Required(v, "lv", what), "hero lv", 1, kMaxHeroLevel));
  vo->exp = saveread::Int64In(Required(v, "exp", what), "hero exp", 0, std::numeric_limits<int64_t>::max());
  // Handles one optional member: read gets the value and a label such as "hero life" for fault
  // messages and returns a checked number, which apply stores. If the member is absent, neither
  // runs and the constructor's value stays.
  const auto optional = [&](std::string_view key, auto read, auto apply) {
    if (const JsonValue* x = Optional(v, key)) apply(read(*x, "hero " + std::string(key)));
  };
  // Keeps the table by reference, which holds because the dictionaries belong to ConfigData and
  // outlive this call.
  const auto stone = [](const auto& table) {
    return [&table](const JsonValue& x, const std::string& w) { return StoneLevel(x, w, table); };
  };
  // Copies type by value, since the parameter is gone once atk has returned its reader.
  const auto atk = [](int32_t type) {
    return [type](const JsonValue& x, const std::string& w) { return AtkStoneLevel(x, w, type); };
  };
  const auto any = [](const JsonValue& x, const std::string& w) { return Int32(x, w); };
  optional("life", stone(ConfigData::lifeStoneDic),
           [&](int32_t lv) { vo->lifeStone = std::make_shared<LifeStoneVo>(lv); });
  optional("defs", stone(ConfigData::defStoneDic),
           [&](int32_t lv) { vo->defStone = std::make_shared<DefStoneVo>(lv); });
  optional("gbadge", stone(ConfigData::gbadgeDic), [&](int32_t lv) { vo->gbadge = std::make_shared<GbadgeVo>(lv); });
  optional("atks", atk(1), [&](int32_t lv) { vo->atkStone1 = std::make_shared<AtkStoneVo>(1, lv); });
  // Read after "atks" and stored in the same stone, so it wins when both are present: atks 3 with
  // atks1 5 ends at level 5. A record with "atks" alone still gets its first stone.
  optional("atks1", atk(1), [&](int32_t lv) { vo->atkStone1 = std::make_shared<AtkStoneVo>(1, lv); });
  optional("atks2", atk(2), [&](int32_t lv) { vo->atkStone2 = std::make_shared<AtkStoneVo>(2, lv); });
  optional("atks3", atk(3), [&](int32_t lv) { vo->atkStone3 = std::make_shared<AtkStoneVo>(3, lv); });
  optional("atks4", atk(4), [&](int32_t lv) { vo->atkStone4 = std::make_shared<AtkStoneVo>(4, lv); });
  if (const JsonValue* skill = Optional(v, "skill")) vo->skills = ParseSkillList(*skill);
  optional("body", any, [&](int32_t body) { vo->body = body; });
  // Must follow the stones, skills, body and experience; a field set after it would not be part of
  // this calculation.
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

void SaveDataModel::ParseList(JsonWriter& w, const SkillList& list) { saverecord::WriteList(w, list); }

// Null gives a null skill, the counterpart of the null written by ParseVo. A level outside 0 to
// SkillVo::MAX_LV is a fault, while the id may be any int32.
std::shared_ptr<SkillVo> SaveDataModel::ParseSkillVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "skill record";
  int32_t id = Int32(Required(v, "id", what), "skill id");
  int32_t lv = saveread::Int32In(Required(v, "lv", what), "skill lv", 0, SkillVo::MAX_LV);
  return std::make_shared<SkillVo>(id, lv);
}

SkillList SaveDataModel::ParseSkillList(const JsonValue& v) {
  return saverecord::ReadList(v, "skill list", ParseSkillVo, saverecord::kMaxSmallList);
}

SAVE_SECTION(hero, "hero", &WriteHero, &ReadHero);
