/*
 * Checks the talent rules through the model alone, without a window. A login turns hero levels
 * into points, the lists are filled on first request, an upgrade trades one point and some pages
 * for a level, and a reset gives both back. The points, the pages spent so far and the two lists
 * live in one shared model, so a test sets points and pages itself before it upgrades or resets.
 * Refused upgrades are compared with the state before them to show that nothing moved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/fight/BuffVo.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/LoginManager.h"
#include "growth/talents/TalentModel.h"
#include "tests/growth/talents/TalentFixture.h"

namespace {

TEST_F(TalentTest, APointForEveryTenLevelsGrantedOnceHoweverManyLoginsTheProcessSees) {
  NewHero(37);
  model().Init();
  EXPECT_EQ(model().available, 3) << "hero level 37 with empty lists";
  // Init granted 37 / 10 = 3 points; from here the count must follow the level gain itself, with
  // no further Init.
  HeroModel::Ist().data->AddExp(ExpBetween(37, 40));
  EXPECT_EQ(HeroModel::HeroLevel(), 40);
  EXPECT_EQ(model().available, 4);
  HeroModel::Ist().data->AddExp(ExpBetween(40, 45));
  EXPECT_EQ(model().available, 4) << "no point between multiples of 10";

  NewHero(37);
  model().Init();  // a second login: the transferred save of a level-37 hero
  EXPECT_EQ(model().available, 3);
  // The gain crosses 40 and 50, so 3 + 2 = 5. A level-up response registered once more by the
  // second Init would grant more.
  HeroModel::Ist().data->AddExp(ExpBetween(37, 52));
  EXPECT_EQ(HeroModel::HeroLevel(), 52);
  EXPECT_EQ(model().available, 5) << "levels 40 and 50 in one gain, each counted once";

  model().LoadTalentList(TalentModel::COMMON_TYPE);
  // The level formula would give 52 / 10 = 5 here, so a login that counted again would show.
  model().available = 1;
  model().Init();
  EXPECT_EQ(model().available, 1) << "with talents listed, a login keeps the points";
}

TEST_F(TalentTest, ListsAreBuiltOnceFromTheTableAtLevelZero) {
  const TalentList& common = model().LoadTalentList(TalentModel::COMMON_TYPE);
  ASSERT_EQ(common.size(), 2u);
  EXPECT_EQ(common[0]->id, 1);
  EXPECT_EQ(common[1]->id, 3);
  EXPECT_EQ(common[0]->lv, 0);
  // The write goes through the shared record, so reading 2 from a second load proves that the list
  // still holds the same record.
  common[0]->lv = 2;
  EXPECT_EQ(model().LoadTalentList(TalentModel::COMMON_TYPE)[0]->lv, 2) << "kept, not rebuilt";
  ASSERT_EQ(model().LoadTalentList(TalentModel::EFFECT_TYPE).size(), 1u);
  EXPECT_EQ(model().effect[0]->id, 2);
  EXPECT_TRUE(model().LoadTalentList(7).empty());
}

TEST_F(TalentTest, AnUpgradeSpendsAPointAndItsPagesAndEveryOtherRefusalIsSilent) {
  model().available = 5;
  SetPages(1000);
  std::shared_ptr<TalentVo> t = model().LoadTalentList(TalentModel::COMMON_TYPE)[0];
  struct Step {
    int32_t pages;  // the price of the step
  };
  int64_t spent = 0;
  // The totals run 10, 30 and 60, so the three steps leave 940 pages and 5 - 3 = 2 points.
  for (Step s : {Step{10}, Step{20}, Step{30}}) {  // the row's price, then the g of levels 2 and 3
    const int32_t from = t->lv;
    ASSERT_EQ(model().UpLevel(t), UpResult::done) << "from " << from;
    spent += s.pages;
    EXPECT_EQ(t->lv, from + 1);
    // The config row the talent points to is swapped along with each level.
    EXPECT_EQ(t->data->lv, from + 1);
    EXPECT_EQ(Pages(), 1000 - spent);
    EXPECT_EQ(model().snum, spent);
  }
  EXPECT_EQ(model().available, 2);

  struct Refusal {
    const char* what;
    int32_t id, lv, heroLevel, available;
    int64_t pages;
    UpResult result;
    const char* toast;
  };
  // Leaving level 3 of talent 1 costs 40 pages and needs hero level 40, so 39 of either is one
  // short. Talent 3 needs hero level 50 for its first step, so 49 falls short too.
  const Refusal cases[] = {
      {"no point", 1, 3, 50, 0, 1000, UpResult::toast, "天赋点不足"},
      {"one page short", 1, 3, 50, 2, 39, UpResult::silent, ""},
      {"hero below the next level's need", 1, 3, 39, 2, 1000, UpResult::silent, ""},
      {"hero below the talent's level", 3, 0, 49, 2, 1000, UpResult::silent, ""},
      {"level 5", 1, 5, 100, 2, 1000, UpResult::silent, ""},
      {"a saved level beyond the rows", 3, 4, 100, 2, 1000, UpResult::silent, ""},
  };
  for (const Refusal& c : cases) {
    MessageModel::msgList.clear();
    NewHero(c.heroLevel);
    model().available = c.available;
    // The upgrades above left 60 here; zeroing it exposes a refusal that still counts pages.
    model().snum = 0;
    SetPages(c.pages);
    auto vo = std::make_shared<TalentVo>(c.id, c.lv);
    EXPECT_EQ(model().UpLevel(vo), c.result) << c.what;
    EXPECT_EQ(vo->lv, c.lv) << c.what;
    EXPECT_EQ(model().available, c.available) << c.what;
    EXPECT_EQ(Pages(), c.pages) << c.what;
    EXPECT_EQ(model().snum, 0) << c.what;
    EXPECT_EQ(LastToast(), c.toast) << c.what;
  }
}

TEST_F(TalentTest, DescriptionsAndTheBuffOfATriggeredTalent) {
  EXPECT_EQ(TalentVo(1, 0).Describe(), "有5%几率狂暴，持续2回合。") << "level 0: the row's chance and turns";
  EXPECT_EQ(TalentVo(1, 3).Describe(), "有8%几率狂暴，持续4回合。") << "5 + 300 / 100, 2 + 2";
  auto t = std::make_shared<TalentVo>(1, 3);
  // The buff lasts as long as the text says, 2 + 2 = 4 turns, and carries no name; a null talent
  // gives no buff.
  std::shared_ptr<BuffVo> buff = TalentModel::CoverBuffVo(t);
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(buff->id, 1);
  EXPECT_EQ(buff->atk, 300) << "the level row's stats";
  EXPECT_EQ(buff->icon, 7);
  EXPECT_EQ(buff->turns, 4);
  EXPECT_EQ(buff->name, "");
  EXPECT_EQ(t->atk, 0) << "the talent's own stat block stays empty";
  EXPECT_EQ(TalentModel::CoverBuffVo(nullptr), nullptr);
}

TEST_F(TalentTest, TheResetRefundsThePagesRestoresThePointsAndCountsTheDay) {
  model().available = 5;
  SetPages(500);
  // Held across the reset: the list drops its entries, but this shared pointer keeps the record
  // alive so that its level can be read afterwards.
  std::shared_ptr<TalentVo> freeze = model().LoadTalentList(TalentModel::EFFECT_TYPE)[0];
  for (int i = 0; i < 3; ++i) ASSERT_EQ(model().UpLevel(freeze), UpResult::done);  // 20 + 50 + 50 pages
  ASSERT_EQ(model().snum, 120);
  ASSERT_EQ(Pages(), 380);
  // Filled so that finding it empty after the reset means something.
  model().LoadTalentList(TalentModel::COMMON_TYPE);
  int lists = 0;
  TalentModel::event_updateList.Add([&] { ++lists; });

  // The upgrades left 2 points, so the 5 below is a restored count. Two lists are emptied, yet the
  // list event is raised once.
  model().ClearPoint();
  EXPECT_EQ(Pages(), 500) << "120 pages back";
  EXPECT_EQ(model().snum, 0);
  EXPECT_EQ(model().available, 5) << "hero level 50 / 10";
  EXPECT_TRUE(model().effect.empty());
  EXPECT_TRUE(model().common.empty());
  EXPECT_EQ(freeze->lv, 0) << "a record a fight holds stops triggering";
  EXPECT_EQ(AdvertModel::talent_reset_num, 1);
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(model().LoadTalentList(TalentModel::EFFECT_TYPE)[0]->lv, 0) << "rebuilt at level 0";
}

}  // namespace
