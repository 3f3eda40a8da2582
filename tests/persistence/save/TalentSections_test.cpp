/*
 * Checks that skill and talent levels, and the talent points, come back from a save, and which
 * talent sections a load accepts. The round trip builds a hero and both talent lists, saves them,
 * replaces or empties the models and compares what the load rebuilds. The second test feeds
 * hand-made sections to the reader instead. Both work on the shared model instances, so values set
 * before a load show whether it touched them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "growth/hero/HeroModel.h"
#include "growth/skills/SkillModel.h"
#include "growth/talents/TalentModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

// Trained and untrained skills of the hero, and both talent lists with points and pages spent.
TEST_F(RecordReadTest, SkillsAndTalentsLoadBackEqual) {
  HeroModel::Ist().data = std::make_shared<HeroVo>(60);
  SkillModel::Ist().NewGameSkill();
  // The copied list shares its skill objects with the hero, so the levels set below reach the
  // save, and they remain for comparison once the hero is replaced.
  const SkillList skills = HeroModel::Ist().data->skills;  // kept past the hero it came from
  ASSERT_GE(skills.size(), 3u);
  // Skill 1 keeps the level a new game gives it, beside the two changed ones.
  for (auto [index, lv] : {std::pair{0, 37}, std::pair{2, 100}}) {
    skills[index]->lv = lv;
    skills[index]->Config();
  }
  TalentModel& talents = TalentModel::Ist();
  talents.LoadTalentList(TalentModel::EFFECT_TYPE);
  talents.LoadTalentList(TalentModel::COMMON_TYPE);
  ASSERT_GE(talents.common.size(), 2u);
  talents.common[1]->lv = 5;
  talents.effect[0]->lv = 2;
  talents.available = 4;
  talents.snum = 130;
  const std::string text = SaveDataModel::GameData();
  ASSERT_NE(text.find(R"("talent":{"available":4,"snum":130,"common":[{"id":)"), std::string::npos) << text;

  // A fresh level 1 hero and empty lists make sure the values checked below come from the text.
  HeroModel::Ist().data = std::make_shared<HeroVo>(1);
  talents.common.clear();
  talents.effect.clear();
  talents.available = talents.snum = 0;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  const SkillList& back = HeroModel::Ist().data->skills;
  ASSERT_EQ(back.size(), skills.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i]->id, skills[i]->id) << i;
    EXPECT_EQ(back[i]->lv, skills[i]->lv) << i;
    EXPECT_EQ(back[i]->data->lv, skills[i]->data->lv) << "the rows of the level are looked up";
  }
  EXPECT_EQ(talents.available, 4);
  EXPECT_EQ(talents.snum, 130);
  ASSERT_GE(talents.common.size(), 2u);
  ASSERT_GE(talents.effect.size(), 1u);
  EXPECT_EQ(talents.common[1]->lv, 5);
  // The row was never refreshed by hand after the level was set to 5, so a match shows that the
  // load looked it up.
  EXPECT_EQ(talents.common[1]->data->lv, 5);
  EXPECT_EQ(talents.effect[0]->lv, 2);
  EXPECT_EQ(SaveDataModel::GameData(), text);
}

TEST_F(RecordReadTest, TalentListsMayBeNullButNotMissingAndLevelsStayInTheirRange) {
  TalentModel& talents = TalentModel::Ist();
  // A value the section does not mention, so that an unwanted reset would show.
  talents.available = 9;
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"talent":{"common":null,"effect":[{"id":1,"lv":1},null]})")));
  EXPECT_TRUE(talents.common.empty());
  // The null entry is dropped: two elements in the text give one talent.
  ASSERT_EQ(talents.effect.size(), 1u);
  EXPECT_EQ(talents.available, 9) << "an absent optional key leaves the points as they were";
  // The first two cases each leave out one list, which is refused although null is accepted. Level
  // 6 is one above the 5 loaded in the test before, and an entry without an id fails as well.
  ExpectEachRejected({
      R"("talent":{"effect":null})",
      R"("talent":{"common":null})",
      R"("talent":{"common":[{"id":1,"lv":6}],"effect":null})",
      R"("talent":{"common":[{"lv":1}],"effect":null})",
      R"("talent":{"available":-1,"common":null,"effect":null})",
      R"("talent":{"snum":-5,"common":null,"effect":null})",
      R"("talent":[])",
  });
}

}  // namespace
