// The adventure panel: made once on the menu layer, one view at a time, closed by any map change.
#include "combat/team_battle/AdventurePanel.h"

#include <gtest/gtest.h>

#include "combat/challenges/AdventureManager.h"
#include "combat/stages/MapModel.h"
#include "framework/core/Main.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Opens the panel through AdventureManager, switches its views and closes it in two ways, by a map
// change and by the manager. The scene must be built first, because the panel is attached to the
// menu layer. The manager keeps the one panel it made, so the pointer taken after the first
// opening stays good for the whole case.
TEST(AdventurePanelTest, ViewsAndTheMapChangeThatClosesIt) {
  combattest::ClearRows();
  testsupport::UseShippedData();  // the panel's template
  Main::BuildScene();
  AdventureManager& manager = AdventureManager::Ist();
  manager.OpenAdventurePanel(2);
  AdventurePanel* panel = manager.adventurePanel;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->node()->parent(), Main::Ist()->menuLayer);
  EXPECT_TRUE(panel->bossView->activeSelf());
  EXPECT_FALSE(panel->dungeonView->activeSelf());
  // The boss view is already showing, so an unknown number must leave it as it is rather than hide
  // both views.
  panel->OpenSubView(7);
  EXPECT_TRUE(panel->bossView->activeSelf()) << "other values change nothing";
  panel->OpenSubView(1);
  EXPECT_TRUE(panel->dungeonView->activeSelf());
  EXPECT_FALSE(panel->bossView->activeSelf());

  MapModel::event_change.Invoke();
  EXPECT_FALSE(panel->node()->activeSelf()) << "a map change closes the panel";
  manager.OpenAdventurePanel(2);
  EXPECT_EQ(manager.adventurePanel, panel) << "made once, shown again";
  EXPECT_TRUE(panel->bossView->activeSelf());
  manager.CloseAdventurePanel();
  EXPECT_FALSE(panel->node()->activeSelf());
  MapModel::event_change.Invoke();  // unsubscribed while hidden
  manager.OpenAdventurePanel(1);
  EXPECT_TRUE(panel->dungeonView->activeSelf()) << "shown, it starts on the dungeon view";
}

}  // namespace
