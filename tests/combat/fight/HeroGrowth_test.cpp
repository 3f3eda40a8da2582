// The hero's fighter carries the trained skills of the hero and the talents of both talent
// lists, as the same records: a skill fires, a talent's buff lands, a reset stops the talents.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/fight/GamePlayModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/talents/TalentModel.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class HeroGrowthFight : public ::testing::Test {
 protected:
  void SetUp() override {
    combattest::ClearRows();
    rnd = &testsupport::UseScriptedRandom();
    combattest::AddSkill(11, 5000, 1, 0, 100, 5000);  // +100 and +50 % of attack
    combattest::AddSkill(12, 10000, 1);  // untrained below: never rolled
    combattest::AddTalent(21, TalentModel::EFFECT_TYPE, 5000, 2, "冰封", [](Base_talent_up& up) { up.frozen = 1; });
    combattest::AddTalent(22, TalentModel::COMMON_TYPE, 0, 3, "狂暴", [](Base_talent_up& up) { up.atk = 50; });
    GamePlayModel::Ist();  // the fight follows the hero from now on
    HeroModel::Ist().data = std::make_shared<HeroVo>(10);
    HeroModel::Ist().data->skills = {std::make_shared<SkillVo>(12, 0), std::make_shared<SkillVo>(11, 1)};
    TalentModel& talents = TalentModel::Ist();
    for (int32_t type : {TalentModel::EFFECT_TYPE, TalentModel::COMMON_TYPE}) {
      TalentVo& t = *talents.LoadTalentList(type).at(0);
      t.lv = 1;
      t.Config();
    }
    HeroModel::Ist().UpdateHero();
    BasePro tough;
    tough.mhp = int64_t{1} << 60;
    mon = combattest::Unit(2, tough);
    msgToken = GamePlayModel::event_updateMsg.Add([this](const std::string& m) { msgs.push_back(m); });
  }
  void TearDown() override { GamePlayModel::event_updateMsg.Remove(msgToken); }
  // One attack of the hero: hit, skill, talent and critical draws in that order.
  DemageVo HeroHits(int32_t skillRoll, int32_t talentRoll) {
    rnd->ints = {0, skillRoll, talentRoll, 9999};
    return GamePlayModel::Ist().Attack(GamePlayModel::Ist().hero, mon);
  }

  testsupport::ScriptedRandom* rnd = nullptr;
  std::shared_ptr<BattleUnit> mon;
  std::vector<std::string> msgs;
  EventToken msgToken;
};

TEST_F(HeroGrowthFight, ATrainedSkillFiresAndATalentPutsItsBuffOnTheEnemy) {
  const auto& hero = GamePlayModel::Ist().hero;
  ASSERT_EQ(hero->skills.size(), 2u);
  EXPECT_EQ(hero->skills[1], HeroModel::Ist().data->skills[1]) << "the hero's own records";
  ASSERT_EQ(hero->talents.size(), 2u);
  EXPECT_EQ(hero->talents[0]->id, 22) << "common talents first, then effect talents";
  EXPECT_EQ(hero->talents[1]->id, 21);

  const int64_t plain = HeroHits(9999, 9999).demage;
  EXPECT_TRUE(mon->bufflist.list.empty());
  DemageVo vo = HeroHits(0, 0);
  EXPECT_EQ(vo.skillid, 11) << "the untrained skill 12 is skipped, whatever its chance";
  EXPECT_GT(vo.demage, plain) << "the skill raised the attack";
  EXPECT_EQ(vo.talentid, 21);
  EXPECT_EQ(vo.talenttarget, 1);
  ASSERT_EQ(mon->bufflist.list.size(), 1u);
  EXPECT_EQ(mon->bufflist.list[0]->id, 21);
  EXPECT_EQ(mon->bufflist.list[0]->turns, 2);
  EXPECT_EQ(mon->frozen, 1) << "the buff counts at once";
  EXPECT_EQ(msgs, std::vector<std::string>{"触发了天赋：冰封"});
}

TEST_F(HeroGrowthFight, AResetStopsTheTalentsOfTheRunningFightAtOnce) {
  TalentModel::Ist().ClearPoint();
  DemageVo vo = HeroHits(9999, 0);
  EXPECT_EQ(vo.talentid, 0);
  EXPECT_TRUE(mon->bufflist.list.empty());
  EXPECT_TRUE(msgs.empty());
}

}  // namespace
