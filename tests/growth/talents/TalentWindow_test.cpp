/*
 * Drives the talent window as a player would, opening it, pressing buttons by node path and
 * reading the texts it shows. A press goes through the window to the talent model, and the change
 * in the bag or the talents comes back as an event that redraws the cells and the point line.
 * Closing the window ends those subscriptions. The window reads the shared hero, bag and talent
 * lists, so the starting points and pages are set before it opens.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/fight/GamePlayModel.h"
#include "engine/Settings.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/ServerTime.h"
#include "framework/ui/Alert.h"
#include "growth/skills/SkillManager.h"
#include "growth/talents/TalentItem.h"
#include "growth/talents/TalentWindow.h"
#include "tests/growth/talents/TalentFixture.h"

namespace {

// Adds window helpers and hand-driven frames to the talent fixture.
class TalentWindowTest : public TalentTest {
 protected:
  static constexpr const char* kWindow = "winLayer/TalentWindow";

  // Goes through the manager, which keeps the window; a pointer from the first call is still used
  // after later reopenings.
  TalentWindow* Open() {
    SkillManager::Ist().OpenTalentWindow();
    return SkillManager::Ist().talentWindow;
  }
  // Cells out of use can stay in the list hidden, so they are filtered out. The order is kept,
  // which lets a test take index 0 as the first talent.
  static std::vector<TalentItem*> Shown(CellList<TalentItem>& cells) {
    std::vector<TalentItem*> out;
    for (TalentItem* c : cells.list())
      if (!c->IsHide()) out.push_back(c);
    return out;
  }
  // Looks at the whole parent chain, since a text can be active itself while the button around it
  // is switched off.
  static bool Active(const engine::Text* t) { return t->node()->activeInHierarchy(); }
  // The advert flow on a development host: every advert counts as watched 100 ms after it is
  // asked for, once the first load cool-down has run out.
  void StartAdverts() {
    engine::Settings::Set("adverts.devHost", true);
    ServerTime::time = 1700000000;
    ServerTime::localTime = 0;
    ServerTime::webTime = true;
    AdvertModel::Ist().Init();
    frames.Advance(11);
  }
  // A step of 0.5 is longer than the 100 ms an advert takes. The tests move ServerTime::time
  // separately.
  testsupport::FrameDriver frames;
};

TEST_F(TalentWindowTest, AHeroOfLevel37SeesThreePointsAndTheCellsTheirCostsAndGates) {
  NewHero(37);
  model().Init();
  for (auto [type, lv] : {std::pair{TalentModel::COMMON_TYPE, 3}, std::pair{TalentModel::EFFECT_TYPE, 5}}) {
    TalentVo& t = *model().LoadTalentList(type)[0];  // 狂暴 at 3: its next level needs hero level 40
    // The level is written directly, costing no points or pages, so Config() has to follow to
    // bring the record in line with it.
    t.lv = lv;
    t.Config();
  }
  TalentWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Points left over points earned: 37 / 10 = 3.
  EXPECT_EQ(w->pointTxt->text, "剩余天赋点：3/3");
  std::vector<TalentItem*> common = Shown(w->cellList1), effect = Shown(w->cellList2);
  ASSERT_EQ(common.size(), 2u);
  ASSERT_EQ(effect.size(), 1u);
  EXPECT_EQ(common[0]->nameTxt->text, "狂暴  (Lv.3)");
  EXPECT_EQ(common[0]->btnTxt->text, "升级");
  // While the hero is too low, the price line shows the requirement instead of a page count.
  EXPECT_EQ(common[0]->price->text, "英雄等级达到40级");
  EXPECT_EQ(common[0]->pic->sprite, "Talent/Icon/7");
  EXPECT_EQ(common[1]->nameTxt->text, "洞察  (未修炼)");
  EXPECT_EQ(common[1]->btnTxt->text, "修炼");
  EXPECT_EQ(common[1]->price->text, "英雄等级达到50级");
  EXPECT_EQ(common[1]->txt->text, "有5%几率洞察，持续1回合。");
  EXPECT_EQ(effect[0]->nameTxt->text, "冰封  (Lv.5)");
  EXPECT_FALSE(Active(effect[0]->btnTxt)) << "level 5: no button";
  EXPECT_FALSE(Active(effect[0]->price)) << "and no cost";

  // At 50 both requirements are met and the lines turn into prices. The points left stay at 3
  // while the total becomes 50 / 10 = 5.
  NewHero(50);
  w->UpdateView();
  EXPECT_EQ(Shown(w->cellList1)[0]->price->text, "高级功法残页x40");
  EXPECT_EQ(Shown(w->cellList1)[1]->price->text, "高级功法残页x1,234");
  EXPECT_EQ(w->pointTxt->text, "剩余天赋点：3/5");
}

TEST_F(TalentWindowTest, AClickUpgradesWithTheSoundAndAShortOfPagesChangesNothingSilently) {
  model().available = 2;
  // Enough for the first step at 10 pages but not for the second at 20: 15 - 10 = 5.
  SetPages(15);
  GamePlayModel::Ist();  // the fight, its hero's fighter made while both lists were empty
  TalentWindow* w = Open();
  TalentItem* rage = Shown(w->cellList1).at(0);
  ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/commonScroll/layout1/TalentItem/btn"));
  EXPECT_EQ(model().common[0]->lv, 1);
  ASSERT_EQ(GamePlayModel::Ist().hero->talents.size(), 3u) << "the fighter carries the lists built since";
  // The fighter holds the very record of the list, not a copy, so an upgrade reaches the fight as
  // well.
  EXPECT_EQ(GamePlayModel::Ist().hero->talents[0], model().common[0]);
  EXPECT_EQ(Pages(), 5);
  EXPECT_EQ(Played(), std::vector<std::string>{SoundBase::Ist()->stren});
  // Looked up again after the redraw instead of relying on the old cell pointer.
  rage = Shown(w->cellList1).at(0);
  EXPECT_EQ(rage->nameTxt->text, "狂暴  (Lv.1)");
  EXPECT_EQ(w->pointTxt->text, "剩余天赋点：1/5") << "the bag change refreshed the window";

  // One point is still left, so the pages alone stop this press.
  ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/commonScroll/layout1/TalentItem/btn"));
  EXPECT_EQ(model().common[0]->lv, 1) << "20 pages needed, 5 held";
  EXPECT_EQ(Played().size(), 1u) << "a silent refusal plays no sound";
  EXPECT_TRUE(MessageModel::msgList.empty());
}

TEST_F(TalentWindowTest, TheResetByAdvertOnceADayFromLevelTen) {
  StartAdverts();
  model().available = 5;
  SetPages(500);
  TalentWindow* w = Open();
  // Opening the window has already filled the effect list, so it can be indexed here. The steps
  // cost 20 + 50 + 50 = 120 pages.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(model().UpLevel(model().effect[0]), UpResult::done);
  ASSERT_EQ(Pages(), 380);

  // One below the limit of 10. The alert may not have been created yet, so a missing one and an
  // inactive one both count as not shown.
  NewHero(9);
  ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/resetBtn"));
  EXPECT_TRUE(Alert::ist == nullptr || !Alert::ist->node()->activeSelf()) << "below level 10 nothing happens";
  EXPECT_TRUE(MessageModel::msgList.empty());

  NewHero(50);
  ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/resetBtn"));
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_EQ(Alert::ist->msg->text, "观看广告可以重置天赋点");
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/noBtn"));
  // Time enough for an advert to finish, had one been started.
  frames.Advance(0.5);
  EXPECT_EQ(Pages(), 380) << "not watched: nothing";

  ServerTime::time += 5;
  ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/resetBtn"));
  // Agreeing starts the advert and the reset comes with its completion, so frames must run before
  // the checks.
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
  frames.Advance(0.5);
  EXPECT_EQ(Pages(), 500) << "the 120 pages spent come back";
  EXPECT_EQ(model().snum, 0);
  EXPECT_EQ(model().available, 5);
  EXPECT_EQ(AdvertModel::talent_reset_num, 1);
  EXPECT_EQ(w->pointTxt->text, "剩余天赋点：5/5");
  EXPECT_EQ(Shown(w->cellList2).at(0)->nameTxt->text, "冰封  (未修炼)") << "the lists were rebuilt at level 0";

  ServerTime::time += 5;
  // The day's count is already 1, so this press ends in a toast and the alert stays closed.
  ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/resetBtn"));
  EXPECT_EQ(LastToast(), "重置天赋广告次数不足");
  EXPECT_FALSE(Alert::ist->node()->activeSelf()) << "no second reset that day";
}

TEST_F(TalentWindowTest, ShowingAndHidingLeavesOneSubscriptionOfEachKind) {
  // Counted before opening, because other listeners may already be there; the window must add
  // exactly one to each.
  const size_t goods = GoodsModel::event_updateList.Count(), talents = TalentModel::event_updateList.Count();
  TalentWindow* w = Open();
  // A subscription left behind by a close would pile up over the rounds.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/closeBtn"));
    EXPECT_EQ(GoodsModel::event_updateList.Count(), goods);
    EXPECT_EQ(TalentModel::event_updateList.Count(), talents);
    Open();
    EXPECT_EQ(GoodsModel::event_updateList.Count(), goods + 1);
    EXPECT_EQ(TalentModel::event_updateList.Count(), talents + 1);
  }
  EXPECT_EQ(Shown(w->cellList1).size(), 2u);
  ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/closeBtn"));
  // A bag change redraws an open window, as the click test shows. Had the hidden one still
  // listened, the line would read 4/5.
  model().available = 4;
  GoodsModel::Ist().AddList(GoodsVoList{std::make_shared<GoodsVo>(PAGE, 1)});
  EXPECT_EQ(w->pointTxt->text, "剩余天赋点：0/5") << "hidden, it does not refresh";
}

}  // namespace
