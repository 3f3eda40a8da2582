#include <gtest/gtest.h>

#include <string>

#include "combat/team_battle/AdventureModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

// The team is written slot by slot and never read back: a load keeps the slots the model has.
TEST_F(SaveTest, TeamIsWrittenBySlotAndNotReadBack) {
  AdventureModel::Ist();  // made at start-up, so that it hears the hero join
  HeroModel::Ist().JoinAdventure();
  const std::string text = SaveDataModel::GameData();
  const std::string hero = R"({"lv":1,"body":0,"exp":0,"life":0,"defs":0,"gbadge":0,"atks":0,"atks1":0,)"
                           R"("atks2":0,"atks3":0,"atks4":0,"skill":null})";
  EXPECT_NE(text.find(R"("team":[)" + hero + ",null,null]"), std::string::npos) << text;

  AdventureModel::Ist().heroList = {};
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  for (const auto& slot : AdventureModel::Ist().heroList) EXPECT_FALSE(slot);
  EXPECT_NE(SaveDataModel::GameData().find(R"("team":[null,null,null])"), std::string::npos);
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"team":"anything")"))) << "the key is ignored whatever it holds";
}

}  // namespace
