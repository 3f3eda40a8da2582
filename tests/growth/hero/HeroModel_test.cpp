/*
 * Checks how the hero model turns experience, equipment, stones, skills and rebirth into level,
 * stats and power, and which events it raises on the way. A gain that levels the hero raises
 * level-up notices and then one update, while a gain that does not only raises the add-experience
 * event. Changes in the source models arrive as events and end in a recompute, and a power change
 * is announced only when the power rose. The fixture logs these events in order, so tests clear
 * the log after preparing a hero. The models and rates are shared state, reached through
 * singletons and statics.
 */
#include "growth/hero/HeroModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "framework/data/ConfigData.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/Exp.h"
#include "growth/hero/ReinModel.h"
#include "growth/hero/StatusModel.h"
#include "growth/mystery/MysteryModel.h"
#include "growth/skills/SkillModel.h"

namespace {

// Records the hero's events, and the power changes, in the order they are raised.
class HeroModelTest : public ::testing::Test {
 protected:
  // TearDown removes the handlers by index, so the order of these additions must match the order
  // there.
  void SetUp() override {
    MessageModel::msgList.clear();
    tokens.push_back(HeroModel::event_LevelUp.Add([this] {
      log.push_back("levelup");
      // The level is read inside the handler, so the list holds the level at each notice and not
      // just the final one.
      noticeLevels.push_back(HeroModel::HeroLevel());
    }));
    tokens.push_back(HeroModel::event_update.Add([this] { log.push_back("update"); }));
    tokens.push_back(HeroModel::event_AddExp.Add([this] { log.push_back("addexp"); }));
    powerToken = MessageModel::Event_PowerChange.Add([this](PowerChangeVo vo) { powers.push_back(vo); });
  }
  // The handlers capture this fixture, and the static events outlive it. A handler left behind
  // would run on a destroyed object in the next test.
  void TearDown() override {
    HeroModel::event_LevelUp.Remove(tokens[0]);
    HeroModel::event_update.Remove(tokens[1]);
    HeroModel::event_AddExp.Remove(tokens[2]);
    MessageModel::Event_PowerChange.Remove(powerToken);
  }
  // Makes a new hero of the level the model's hero.
  HeroVo& NewHero(int32_t level) {
    // The previous hero is released here unless something else still holds it, so a reference from
    // an earlier call must not be used afterwards.
    model.data = std::make_shared<HeroVo>(level);
    return *model.data;
  }
  void ClearLog() {
    log.clear();
    noticeLevels.clear();
    powers.clear();
    MessageModel::msgList.clear();
  }
  // The experience needed to go from level `from` to level `to`.
  static int64_t ExpBetween(int32_t from, int32_t to) {
    int64_t sum = 0;
    // GetExpLim(l) is the cost of reaching level l from the one below, so the sum starts at from +
    // 1. From 1 to 3 it is 10 + 20 = 30. The sum is 64-bit because a single high level already
    // costs more than 32 bits can hold.
    for (int32_t l = from + 1; l <= to; ++l) sum += Exp::GetExpLim(l);
    return sum;
  }

  HeroModel& model = HeroModel::Ist();
  std::vector<std::string> log;
  std::vector<int32_t> noticeLevels;
  std::vector<PowerChangeVo> powers;
  std::vector<EventToken> tokens;
  EventToken powerToken = 0;
};

using Events = std::vector<std::string>;

TEST_F(HeroModelTest, NewHeroHasItsBaseStatsAndPower) {
  const HeroVo& h = *model.data;
  EXPECT_EQ(h.level, 1);
  EXPECT_EQ(h.name, "英雄");
  EXPECT_EQ(h.id(), 1);
  EXPECT_EQ(h.atk, 12);
  EXPECT_EQ(h.def, 6);
  EXPECT_EQ(h.mhp, 220);
  EXPECT_EQ(h.dge, 307);
  EXPECT_EQ(h.hit, 7);
  EXPECT_EQ(h.crit, 307);
  EXPECT_EQ(h.ten, 7);
  EXPECT_EQ(h.hp_res, 10);
  EXPECT_EQ(h.bpow, 61);
  EXPECT_EQ(h.power, 63);
  EXPECT_EQ(h.exp, 0);
  EXPECT_EQ(h.exp_lim, 10);
  EXPECT_TRUE(h.skills.empty());
  for (int32_t lv : {h.lifeStone->level, h.defStone->level, h.atkStone1->level, h.atkStone2->level, h.atkStone3->level,
                     h.atkStone4->level, h.gbadge->level})
    EXPECT_EQ(lv, 0);
  EXPECT_EQ(h.atkStone4->type, 4);
  EXPECT_EQ(h.gbadge->atk, 0) << "the badge adds nothing at level 0";
  EXPECT_EQ(HeroModel::HeroLevel(), 1);
}

TEST_F(HeroModelTest, ThirtyFiveExperienceAtLevelOneGivesLevelThree) {
  // AddExp has a 64-bit and a 32-bit overload with separate level caps. Far below the caps both
  // must behave the same.
  for (bool wide : {true, false}) {
    HeroVo& h = NewHero(1);
    ClearLog();
    if (wide) h.AddExp(int64_t{35});
    else h.AddExp(int32_t{35});
    EXPECT_EQ(h.level, 3) << wide;
    // 35 - 10 for level 2 - 20 for level 3 leaves 5, which is short of the 30 for level 4.
    EXPECT_EQ(h.exp, 5);
    EXPECT_EQ(h.exp_lim, 30);
    EXPECT_EQ(log, (Events{"levelup", "update"})) << "one notice, then the recompute; no event_AddExp";
    EXPECT_EQ(noticeLevels, std::vector<int32_t>{3});
    ASSERT_EQ(MessageModel::msgList.size(), 1u);
    EXPECT_EQ(MessageModel::msgList.front(), "升级了");
    ASSERT_EQ(powers.size(), 1u) << "the level-up raised the power";
    EXPECT_EQ(powers[0].oldPower, 63);
    EXPECT_EQ(powers[0].newPower, h.power);
    EXPECT_GT(h.power, 63);
  }
}

TEST_F(HeroModelTest, LevelUpNoticesAtEveryTenthLevelAndAtTheEnd) {
  // A notice comes at each level divisible by ten that is passed, and at the last level reached.
  // When the two coincide, as from 58 to 60, there is only one.
  const struct {
    int32_t from, to;
    std::vector<int32_t> notices;
  } cases[] = {
      {58, 60, {60}},
      {58, 63, {60, 63}},
      {55, 75, {60, 70, 75}},
      {1, 2, {2}},
  };
  for (const auto& c : cases) {
    HeroVo& h = NewHero(c.from);
    ClearLog();
    // The exact cost is given, so the hero lands on the target level with nothing left over.
    h.AddExp(ExpBetween(c.from, c.to));
    EXPECT_EQ(h.level, c.to);
    EXPECT_EQ(h.exp, 0);
    EXPECT_EQ(h.exp_lim, Exp::GetExpLim(c.to + 1));
    EXPECT_EQ(noticeLevels, c.notices) << c.from << " to " << c.to;
    EXPECT_EQ(MessageModel::msgList.size(), c.notices.size());
    EXPECT_EQ(log.back(), "update");
  }
}

TEST_F(HeroModelTest, GainBelowTheNextLevelRaisesOnlyAddExp) {
  HeroVo& h = NewHero(1);
  ClearLog();
  h.AddExp(int64_t{9});
  h.AddExp(int32_t{-4});  // a negative gain takes nothing away
  EXPECT_EQ(h.level, 1);
  EXPECT_EQ(h.exp, 9);
  EXPECT_EQ(log, (Events{"addexp", "addexp"}));
  EXPECT_TRUE(MessageModel::msgList.empty());
}

TEST_F(HeroModelTest, WideGainsStopAtLevelTwoHundredAndThenGatherUpToTwentyLevels) {
  // Without rebirth the cap is 200. The gain below is 230760000000 for level 200 plus 682800000000
  // + 5, so what is left at the cap would pay for another level and is dropped.
  HeroVo& h = NewHero(199);
  ClearLog();
  // Reaching 200 inside a gain with a full level left over zeroes the experience.
  h.AddExp(ExpBetween(199, 200) + Exp::GetExpLim(201) + 5);
  EXPECT_EQ(h.level, 200);
  EXPECT_EQ(h.exp, 0);
  EXPECT_EQ(h.exp_lim, 682800000000);
  EXPECT_EQ(noticeLevels, std::vector<int32_t>{200});

  ClearLog();
  // The limit is tested before the gain is added, not after. One point below it, a gain of 10 is
  // still taken whole and ends 9 above the limit; the next gain is refused.
  h.exp = 20 * h.exp_lim - 1;
  h.AddExp(int64_t{10});
  EXPECT_EQ(h.exp, 20 * h.exp_lim + 9) << "added while below 20 levels' worth";
  h.AddExp(int64_t{10});
  EXPECT_EQ(h.exp, 20 * h.exp_lim + 9) << "no more from there on";
  EXPECT_EQ(h.level, 200);
  EXPECT_EQ(log, (Events{"addexp", "addexp"}));

  ClearLog();
  // The experience is far below the 20-level limit here, so only the level cap of the 32-bit
  // overload can be what refuses the gain.
  h.exp = 5;
  h.AddExp(int32_t{1000});
  EXPECT_EQ(h.exp, 5) << "kill experience is not taken at level 200";
  EXPECT_TRUE(log.empty()) << "not even an event";
}

TEST_F(HeroModelTest, RebirthRaisesBothCaps) {
  // At rebirth level 2 the caps differ: 240 for 32-bit gains and 220 for 64-bit gains.
  ReinModel::Ist().data->level = 2;
  HeroVo& h = NewHero(199);
  // One 32-bit gain carries the hero past 200 up to its cap 240 ...
  h.exp = ExpBetween(199, 240) + Exp::GetExpLim(241);
  h.AddExp(int32_t{1});
  EXPECT_EQ(h.level, 240);
  EXPECT_EQ(h.exp, 0);
  ClearLog();
  h.AddExp(int32_t{1000});
  EXPECT_EQ(h.exp, 0) << "... after which 32-bit gains are ignored";
  EXPECT_TRUE(log.empty());
  // The 64-bit cap is 220, which this hero has passed: it only gathers.
  h.AddExp(int64_t{1000});
  EXPECT_EQ(h.level, 240);
  EXPECT_EQ(h.exp, 1000);
  EXPECT_EQ(log, (Events{"addexp"}));

  HeroVo& w = NewHero(210);
  // Enough for level 230, but the hero stops at 220 and the rest is lost, since it exceeds a full
  // level.
  w.AddExp(ExpBetween(210, 230));
  EXPECT_EQ(w.level, 220) << "the 64-bit cap with rebirth level 2";
  EXPECT_EQ(w.exp, 0);
}

TEST_F(HeroModelTest, BeyondTheTableEveryGainPassesLevelsOneByOneToTheCap) {
  ReinModel::Ist().data->level = 6;  // 64-bit cap 260
  HeroVo& h = NewHero(250);
  // The table ends at 250, so the next level costs 0. From here only the cap ends the climb, and a
  // gain of 1 is enough for ten levels.
  EXPECT_EQ(h.exp_lim, 0);
  ClearLog();
  h.AddExp(int64_t{1});
  EXPECT_EQ(h.level, 260);
  EXPECT_EQ(h.exp, 0);
  EXPECT_EQ(noticeLevels, std::vector<int32_t>{260});
}

TEST(Exp, GetExpLimBounds) {
  // A level outside 1 to 250 gives 0 instead of reading past the table. Level 1 is inside but also
  // gives 0, because a hero starts there.
  EXPECT_EQ(Exp::GetExpLim(0), 0);
  EXPECT_EQ(Exp::GetExpLim(-3), 0);
  EXPECT_EQ(Exp::GetExpLim(251), 0);
  EXPECT_EQ(Exp::GetExpLim(1), 0);
  EXPECT_EQ(Exp::GetExpLim(2), 10);
  EXPECT_EQ(Exp::GetExpLim(200), 230760000000);
  EXPECT_EQ(Exp::GetExpLim(201), 682800000000);
  EXPECT_EQ(Exp::GetExpLim(250), 682800000000);
}

TEST_F(HeroModelTest, OnlyARisingPowerIsShown) {
  HeroVo& h = *model.data;
  ClearLog();
  model.UpdateHero();
  EXPECT_EQ(log, (Events{"update"}));
  EXPECT_TRUE(powers.empty()) << "unchanged power";

  // UpdateHero works from the stored equipPro and does not collect it again from the equipment, so
  // a value set by hand takes effect.
  h.equipPro.atk = 100;
  model.UpdateHero();
  ASSERT_EQ(powers.size(), 1u);
  EXPECT_EQ(powers[0].oldPower, 63);

  h.equipPro = BasePro();
  model.UpdateHero();
  EXPECT_EQ(h.power, 63);
  EXPECT_EQ(powers.size(), 1u) << "a falling power shows nothing";
  EXPECT_EQ(log, (Events{"update", "update", "update"}));
}

TEST_F(HeroModelTest, PercentagesComeAfterTheBasePowerAndTheBoostAfterThePower) {
  HeroVo& h = *model.data;
  // Percentages are in ten-thousandths: 5000 is 50%, so attack goes from 12 to 18 and life from
  // 220 to 330.
  h.equipPro.atk_per = 5000;
  h.equipPro.hp_per = 5000;
  h.Calculate();
  EXPECT_EQ(h.atk, 18);
  EXPECT_EQ(h.mhp, 330);
  EXPECT_EQ(h.bpow, 61) << "the base power is taken before the percentages";
  EXPECT_GT(h.power, 63);

  h.equipPro = BasePro();
  // The rate is static and would leak into later tests, so it is put back to 1 at the end. The
  // checks between are non-fatal, so that line is reached even when one fails.
  StatusModel::adb_rate = 1.5f;
  model.UpdateHero();
  EXPECT_EQ(h.atk, 18) << "the attack boost shows in the stats";
  EXPECT_EQ(h.power, 63) << "but not in the power";
  EXPECT_EQ(h.bpow, 61);
  StatusModel::adb_rate = 1.0f;
}

TEST_F(HeroModelTest, SetHpKeepsLifeBetweenZeroAndMaximum) {
  HeroVo& h = *model.data;
  h.SetHp(-5);
  EXPECT_EQ(h.hp, 0);
  h.SetHp(h.mhp + 100);
  EXPECT_EQ(h.hp, 220);
  h.SetHp(100);
  EXPECT_EQ(h.hp, 100);
}

TEST_F(HeroModelTest, SourceEventsRecomputeTheHero) {
  Base_equip sword;
  sword.type = 1;
  sword.atk = 40;
  // The table row is registered before the items that refer to it by id are created.
  ConfigData::equipDic.Add(110001, std::make_shared<const Base_equip>(sword));
  auto worn = std::make_shared<EquipVo>(110001, EQUIP_POS::use);
  worn->Calculate();
  auto bagged = std::make_shared<EquipVo>(110001, EQUIP_POS::bag);
  // The bagged item is calculated too, so it has an attack of its own; counting it by mistake
  // would give 80 instead of 40.
  bagged->Calculate();
  EquipModel::Ist().SetData(EquipVoList{worn, bagged});

  HeroVo& h = *model.data;
  ClearLog();
  EquipModel::event_EquipChange.Invoke();
  EXPECT_EQ(h.equipPro.atk, 40) << "only the worn item counts";
  EXPECT_EQ(h.atk, 52);
  EXPECT_EQ(log, (Events{"update"}));

  Base_lifeStone life;
  life.mhp = 100;
  h.lifeStone->basic = std::make_shared<const Base_lifeStone>(life);
  // The stone's row was replaced directly, which the hero does not notice; this call raises the
  // change that recomputes it. Life goes from 220 to 320.
  LifeStoneModel::Ist().Update_Data(h.lifeStone);
  EXPECT_EQ(h.mhp, 320);

  Base_gbadge badge;
  badge.pow = 1200;
  ConfigData::gbadgeDic.Add(1, std::make_shared<const Base_gbadge>(badge));
  h.gbadge = std::make_shared<GbadgeVo>(1);
  GbadgeModel::Ist().Update_Data(h.gbadge);
  // The badge's pow of 1200 is spread over the stats: attack gains 200 on top of 52, and defence
  // 350 on top of 6.
  EXPECT_EQ(h.atk, 252);
  EXPECT_EQ(h.def, 356);

  ClearLog();
  // Each of these five calls must lead to exactly one recompute.
  StatusModel::UpdateData();
  ReinModel::UpdateData();
  MysteryModel::event_mysteryChange.Invoke();
  DefStoneModel::Ist().Update_Data(h.defStone);
  AtkStoneModel::Ist().Update_Data(h.atkStone2);
  EXPECT_EQ(log, (Events{"update", "update", "update", "update", "update"}));
  EXPECT_EQ(h.equipPro.atk, 40) << "the mystery and rebirth sources are empty";

  ClearLog();
  model.Init();
  EXPECT_EQ(log, (Events{"update", "update", "update"}));
  // Init recomputes three times, yet attack is still 252: a recompute starts afresh and does not
  // add to the last result.
  EXPECT_EQ(h.atk, 252);
}

TEST_F(HeroModelTest, NewGameGivesEverySkillAtLevelZero) {
  // The ids are added out of order so that table order can be told from sorted order.
  for (int32_t id : {3, 1, 2}) {
    Base_skill row;
    row.id = id;
    // Each skill adds 5000 ten-thousandths, or 50%, to the power. Three of them add 150%, hence
    // the factor 2.5 checked below.
    row.pp = 5000;
    ConfigData::skillDic.Add(id, std::make_shared<const Base_skill>(row));
  }
  SkillModel::Ist().NewGameSkill();
  HeroVo& h = *model.data;
  ASSERT_EQ(h.skills.size(), 3u);
  std::vector<int32_t> ids;
  for (const auto& s : h.skills) {
    ids.push_back(s->id);
    EXPECT_EQ(s->lv, 0);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{3, 1, 2})) << "table order";
  EXPECT_EQ(h.GetSkillLevel(), 0);
  // Levels are summed over the skills: 4 + 0 + 7 = 11.
  h.skills[0]->lv = 4;
  h.skills[2]->lv = 7;
  EXPECT_EQ(h.GetSkillLevel(), 11);
  h.Calculate();
  EXPECT_EQ(h.power, 158) << "every skill adds its share, trained or not: 63 x 2.5 = 157.5, to even";
}

TEST_F(HeroModelTest, NameAndTeam) {
  ClearLog();
  model.ChangeName("小明");
  EXPECT_EQ(model.data->name, "小明");
  EXPECT_EQ(log, (Events{"update"}));
  ASSERT_EQ(MessageModel::msgList.size(), 1u);
  EXPECT_EQ(MessageModel::msgList.front(), "修改名字成功");

  std::shared_ptr<HeroVo> joined;
  // The handler writes to a local variable, so it has to be removed before the test returns.
  EventToken t = model.Event_HeroJoinTeam.Add([&](std::shared_ptr<HeroVo> h) { joined = h; });
  model.JoinAdventure();
  EXPECT_EQ(joined, model.data);
  EXPECT_EQ(model.data->teamNum, 1);
  EXPECT_EQ(model.data->teamPos, 1);

  // Cleared first, so that a pointer still null at the end shows that no join event was raised.
  joined.reset();
  model.data.reset();
  model.JoinAdventure();
  model.ChangeName("x");
  EXPECT_EQ(joined, nullptr) << "nothing without a hero";
  EXPECT_EQ(HeroModel::HeroLevel(), 0);
  model.Event_HeroJoinTeam.Remove(t);
}

}  // namespace
