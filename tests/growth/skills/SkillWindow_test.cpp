/*
 * Drives the skill window on a scene: which texts its cells show, what a tap on the upgrade button
 * does, and when the list redraws. The tests put skills on the hero, open the window through
 * SkillManager and read the cells back, so the hero's skills must be set before opening. While
 * shown, the list is subscribed to GameModel::event_update and a wallet change refreshes it;
 * closing the window drops that subscription. Hero level and gold are global and decide between a
 * price and a level requirement.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/ColorUtil.h"
#include "growth/skills/SkillItem.h"
#include "growth/skills/SkillList.h"
#include "growth/skills/SkillManager.h"
#include "growth/skills/SkillWindow.h"
#include "tests/growth/skills/SkillFixture.h"

namespace {

// Opens the window and reads its list. Cells are looked up through the window on every call, so a
// test sees the list as it is after a redraw.
class SkillWindowTest : public SkillTest {
 protected:
  // Gives the hero these skills and opens the window.
  void Open(SkillList skills) {
    HeroModel::Ist().data->skills = std::move(skills);
    SkillManager::Ist().OpenSkillWindow();
    ASSERT_NE(SkillManager::Ist().skillWindow, nullptr);
  }
  SkillListView* List() { return SkillManager::Ist().skillWindow->node()->GetComponentInChildren<ActiveSkillList>(); }
  std::vector<SkillItem*> Cells() {
    std::vector<SkillItem*> shown;
    // Hidden cells can remain in cellList, so they are filtered out before counting or indexing.
    for (SkillItem* c : List()->cellList.list())
      if (!c->IsHide()) shown.push_back(c);
    return shown;
  }
  // Asks for the state in the hierarchy, so a text also counts as hidden when a parent node is
  // off.
  static bool Shown(const engine::Text* t) { return t->node()->activeInHierarchy(); }
};

// The button text follows the level: 修炼 at 0, 进阶 at a multiple of ten, 升级 otherwise, and none at
// level 100. A level requirement replaces the price, as for the skill at 20 with the hero at 20.
TEST_F(SkillWindowTest, CellsShowLevelCostAndTheHeroLevelTheyWaitFor) {
  HeroModel::Ist().data->level = 20;
  Open({std::make_shared<SkillVo>(1, 0), std::make_shared<SkillVo>(1, 15), std::make_shared<SkillVo>(1, 20),
        std::make_shared<SkillVo>(2, 3), std::make_shared<SkillVo>(3, 0), std::make_shared<SkillVo>(1, 10),
        std::make_shared<SkillVo>(1, 100)});
  const std::string pages = ColorUtil::SetTextStrColor("功法残页", COLOR_TYPE::red);
  struct Row {
    const char* name;
    const char* price;  // null: hidden
    const char* btn;
  };
  const Row rows[] = {
      {"烈焰斩  (未修炼)", "100", "修炼"},
      {"烈焰斩  (Lv.15)", "1,016", "升级"},
      {"烈焰斩  (Lv.20)", "英雄等级达到21级", "进阶"},  // a skill never gets above the hero level
      {"技能2  (Lv.3)", "英雄等级达到30级", "升级"},  // the skill's own level gate comes first
      {"技能3  (未修炼)", "1,234,567", "修炼"},
      {"烈焰斩  (Lv.10)", nullptr, "进阶"},
      {"烈焰斩  (Lv.100)", nullptr, nullptr},
  };
  std::vector<SkillItem*> cells = Cells();
  // Must stop the test on a mismatch, because the loop uses the cell index to read rows.
  ASSERT_EQ(cells.size(), std::size(rows));
  for (size_t i = 0; i < cells.size(); ++i) {
    SkillItem& c = *cells[i];
    EXPECT_EQ(c.nameTxt->text, rows[i].name) << i;
    EXPECT_EQ(c.pic->sprite, "Skill/Icon/" + std::to_string(c.vo->id));
    // A null price skips the text check; cells 5 and 6 are checked after the loop.
    if (rows[i].price) {
      EXPECT_EQ(c.price->text, rows[i].price) << i;
    }
    EXPECT_EQ(Shown(c.btnTxt), rows[i].btn != nullptr) << i;
    if (rows[i].btn) {
      EXPECT_EQ(c.btnTxt->text, rows[i].btn) << i;
    }
    EXPECT_EQ(c.txt->text, c.vo->Describe());
  }
  EXPECT_EQ(cells[5]->price->text, pages + "x10");
  EXPECT_FALSE(Shown(cells[6]->price)) << "level 100: no cost";

  // With the hero lowered to 15, the level-15 skill would pass him, so its gold price gives way to
  // the requirement for 16.
  HeroModel::Ist().data->level = 15;
  cells[1]->UpdateView();
  EXPECT_EQ(cells[1]->price->text, "英雄等级达到16级");
  // With the gate lifted, the level-20 skill shows its real cost of 15 pages.
  HeroModel::Ist().data->level = 100;
  cells[2]->UpdateView();
  EXPECT_EQ(cells[2]->price->text, pages + "x15");
}

TEST_F(SkillWindowTest, AnUpgradePlaysTheSoundAndRaisesThePowerARefusalByLevelDoesNeither) {
  Gold() = 1000000;
  HeroModel::Ist().data->level = 1;
  Open({std::make_shared<SkillVo>(1, 1)});
  SkillItem* cell = Cells().at(0);

  ASSERT_TRUE(testsupport::ClickUi("winLayer/SkillWindow/skillList/scroll/layout/SkillItem/btn"));
  EXPECT_EQ(cell->vo->lv, 1) << "the hero at level 1 holds the skill at level 1";
  EXPECT_EQ(Gold(), 1000000);
  EXPECT_TRUE(Played().empty()) << "a refusal is no upgrade: no sound";
  EXPECT_TRUE(MessageModel::msgList.empty());
  EXPECT_EQ(cell->price->text, "英雄等级达到2级");

  HeroModel::Ist().data->level = 2;
  // Recomputes the hero at level 2 before the power is noted, so that the difference measured
  // below comes from the skill alone.
  HeroModel::Ist().UpdateHero();
  const int64_t power = HeroModel::Ist().data->power;
  ASSERT_TRUE(testsupport::ClickUi("winLayer/SkillWindow/skillList/scroll/layout/SkillItem/btn"));
  // Taken again from the list, since the upgrade may have redrawn it.
  cell = Cells().at(0);
  EXPECT_EQ(cell->vo->lv, 2);
  EXPECT_EQ(Gold(), 1000000 - 1002);
  EXPECT_EQ(Played(), std::vector<std::string>{SoundBase::Ist()->stren});
  EXPECT_EQ(cell->nameTxt->text, "烈焰斩  (Lv.2)");
  EXPECT_EQ(HeroModel::Ist().data->power, power + 1) << "the level row's a 2 x ap 5000 / 10000";
}

TEST_F(SkillWindowTest, ShowingAndHidingLeavesOneSubscriptionAndAHiddenListStaysAsItWas) {
  // Counted before the window first opens, so the test does not depend on who else is subscribed.
  const size_t before = GameModel::event_update.Count();
  Open({std::make_shared<SkillVo>(1, 0)});
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(testsupport::ClickUi("winLayer/SkillWindow/closeBtn"));
    EXPECT_EQ(GameModel::event_update.Count(), before);
    SkillManager::Ist().OpenSkillWindow();
    EXPECT_EQ(GameModel::event_update.Count(), before + 1);
  }
  EXPECT_EQ(Cells().size(), 1u) << "one cell per skill, however often shown";

  // The skill is put straight into the hero's list; it is the gold change after it that makes the
  // view pick it up.
  HeroModel::Ist().data->skills.push_back(std::make_shared<SkillVo>(3, 0));
  GameModel::Ist().AddGold(5);
  EXPECT_EQ(Cells().size(), 2u) << "a wallet change refreshes the shown list";
  ASSERT_TRUE(testsupport::ClickUi("winLayer/SkillWindow/closeBtn"));
  // The hero has one skill again, yet two cells remain, which shows that the closed window did not
  // react to the gold.
  HeroModel::Ist().data->skills.pop_back();
  GameModel::Ist().AddGold(5);
  EXPECT_EQ(Cells().size(), 2u) << "hidden, it does not refresh";
}

}  // namespace
