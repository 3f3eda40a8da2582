// The hero team of the team battles: written only. The slots are filled again by the next
// challenge, so a load ignores the key.
#include "combat/team_battle/AdventureModel.h"
#include "growth/hero/HeroVo.h"
#include "persistence/save/SaveDataModel.h"

namespace {
// The three slots in order, each a hero record or null.
void WriteTeam(JsonWriter& w) {
  w.BeginArray();
  for (const auto& hero : AdventureModel::Ist().heroList) SaveDataModel::ParseVo(w, hero);
  w.EndArray();
}
}  // namespace

SAVE_SECTION(team, "team", &WriteTeam, nullptr);
