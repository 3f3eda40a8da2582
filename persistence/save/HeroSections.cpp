// The hero with its stones, badge and skills.
#include <string>
#include <string_view>
#include <utility>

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
void WriteHero(JsonWriter& w) { SaveDataModel::ParseVo(w, HeroModel::Ist().data); }
void ReadHero(const JsonValue& v, SaveLoad& load) {
  std::shared_ptr<HeroVo> vo = SaveDataModel::ParseHeroVo(saveread::Object(v, "hero"));
  load.Then([vo = std::move(vo)] { HeroModel::Ist().data = vo; });
}
}  // namespace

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

void SaveDataModel::ParseList(JsonWriter& w, const SkillList& list) { saverecord::WriteList(w, list); }

std::shared_ptr<SkillVo> SaveDataModel::ParseSkillVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "skill record";
  int32_t id = Int32(Required(v, "id", what), "skill id");
  int32_t lv = Int32(Required(v, "lv", what), "skill lv");
  return std::make_shared<SkillVo>(id, lv);
}

SkillList SaveDataModel::ParseSkillList(const JsonValue& v) {
  return saverecord::ReadList(v, "skill list", ParseSkillVo);
}

SAVE_SECTION(hero, "hero", &WriteHero, &ReadHero);
