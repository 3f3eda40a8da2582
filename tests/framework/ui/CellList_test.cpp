/*
 * Pins down how a CellList lends out its cells: Clear hides them, CreateItem hands back the first
 * hidden one in creation order and loads the template only when none is hidden, and Dispose
 * destroys them. The cells live on scene nodes and the pool merely points at them, so the later
 * tests destroy those nodes without going through the pool and check that it lets go. TestCell
 * stands in for a real list cell and loses its data on hiding, which makes reuse visible.
 */
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "tests/support/TestSupport.h"

using engine::Node;

// A cell that forgets its data when hidden, as most list cells do.
class TestCell : public PooledCell {
 public:
  engine::Text* nameTxt = nullptr;
  int data = -1;
  // SetData writes through nameTxt without a check, so the text must be bound before a cell is
  // given a value.
  void Bind(engine::Binder& b) override { b.Bind("nameTxt", nameTxt); }
  void SetData(int v) {
    data = v;
    nameTxt->text = std::to_string(v);
  }
  void SetIsHide(bool value) override {
    // The base call sets the state behind IsHide; without it the pool would never see this cell as
    // free. The data is reset only on hiding, so showing a cell does not wipe it.
    PooledCell::SetIsHide(value);
    if (value) data = -1;
  }
};
REGISTER_COMPONENT(TestCell);

class CellListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseFixtureData("framework/ui/fixtures");
    layout = Node::Create("layout");
  }
  // One list refresh as the windows do it.
  std::vector<TestCell*> Show(CellList<TestCell>& pool, Node* parent, int rows) {
    // Everything is handed back before the first cell is taken. Without this the earlier cells
    // would count as in use and each refresh would enlarge the pool.
    pool.Clear();
    std::vector<TestCell*> cells;
    for (int i = 0; i < rows; ++i) {
      TestCell* c = pool.CreateItem(parent);
      EXPECT_NE(c, nullptr);
      // EXPECT_NE only records the failure, so the loop has to stop here before the null cell is
      // used.
      if (!c) break;
      c->SetData(i);
      cells.push_back(c);
    }
    return cells;
  }
  static int Hidden(const CellList<TestCell>& pool) {
    int n = 0;
    for (auto* c : pool.list()) n += c->IsHide() ? 1 : 0;
    return n;
  }
  Node* layout = nullptr;
};

TEST_F(CellListTest, ARefreshReusesHiddenCellsInCreationOrderBeforeMakingNewOnes) {
  CellList<TestCell> pool(ResourceType::Root, "UI/Items/TestCell");
  EXPECT_EQ(pool.size(), 0u);
  auto five = Show(pool, layout, 5);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(layout->childCount(), 5u);

  auto three = Show(pool, layout, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], five[0]);
  EXPECT_EQ(three[1], five[1]);
  EXPECT_EQ(three[2], five[2]);
  EXPECT_EQ(pool.size(), 5u);
  // Five cells were made and three are taken again, which leaves the last two hidden.
  EXPECT_EQ(Hidden(pool), 2);
  EXPECT_FALSE(five[3]->node()->activeSelf());
  EXPECT_EQ(five[3]->data, -1) << "a hidden cell forgets its data";
  EXPECT_EQ(layout->childCount(), 5u) << "hidden cells stay under their parent";
  EXPECT_TRUE(three[2]->node()->activeSelf());
  EXPECT_EQ(three[2]->nameTxt->text, "2");

  // Growing past the largest size so far creates only the missing cells, appended in order.
  auto seven = Show(pool, layout, 7);
  ASSERT_EQ(seven.size(), 7u);
  // The three shown and two hidden cells supply the first five rows; only rows 5 and 6 need new
  // cells.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(seven[i], five[i]);
  EXPECT_EQ(pool.size(), 7u);
  EXPECT_EQ(pool.list()[6], seven[6]);
  EXPECT_EQ(Hidden(pool), 0);
}

TEST_F(CellListTest, AReusedCellMovesUnderTheNewParent) {
  CellList<TestCell> pool(ResourceType::Root, "UI/Items/TestCell");
  Node* other = Node::Create("other");
  TestCell* first = pool.CreateItem(layout);
  // Frees the cell; otherwise the next request would make a second one instead of moving this one.
  pool.Clear();
  TestCell* again = pool.GetItem(other);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->node()->parent(), other);
  EXPECT_EQ(layout->childCount(), 0u);
  EXPECT_TRUE(again->node()->activeInHierarchy());
}

TEST_F(CellListTest, DisposeDestroysEveryCellAndEmptiesThePool) {
  CellList<TestCell> pool(ResourceType::Root, "UI/Items/TestCell");
  Show(pool, layout, 3);
  pool.Clear();
  pool.Dispose();
  // Clear alone keeps the cells for reuse, so the drop to zero is the work of Dispose.
  EXPECT_EQ(pool.size(), 0u);
  EXPECT_EQ(layout->childCount(), 0u);
  // The pool works again afterwards, with new cells.
  auto cells = Show(pool, layout, 2);
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_EQ(layout->childCount(), 2u);
}

TEST_F(CellListTest, ATemplateWithoutTheCellGivesNoCellAndLeavesNothingBehind) {
  CellList<TestCell> missing(ResourceType::Root, "UI/Items/NoSuchCell");
  EXPECT_EQ(missing.CreateItem(layout), nullptr);
  // Here the template exists but has no cell on it, so something is loaded before the request
  // fails and has to be removed again.
  CellList<TestCell> wrong(ResourceType::Root, "UI/Items/NoCell");
  EXPECT_EQ(wrong.CreateItem(layout), nullptr);
  // Carries out pending destruction, so the child count does not include a node that is only
  // marked to go.
  engine::Scene::Current().FlushDestroyed();
  EXPECT_EQ(layout->childCount(), 0u);
  EXPECT_EQ(missing.size(), 0u);
  EXPECT_EQ(wrong.size(), 0u);
}

// A cell destroyed with its parent, not through the pool, must not be touched again.
TEST_F(CellListTest, CellsDestroyedWithTheirParentLeaveThePool) {
  CellList<TestCell> pool(ResourceType::Root, "UI/Items/TestCell");
  Node* doomed = Node::Create("doomed");
  Show(pool, doomed, 2);
  // Neither of the two cells under the doomed node is hidden, so this makes a third, the only one
  // with another parent.
  TestCell* kept = pool.CreateItem(layout);
  Node::Destroy(doomed);  // outside a frame: freed at once
  EXPECT_EQ(pool.size(), 1u);
  // Clear visits the cells the pool still lists, so a pointer to a freed one would be used here.
  pool.Clear();
  EXPECT_TRUE(kept->IsHide());
  auto cells = Show(pool, layout, 2);
  EXPECT_EQ(cells[0], kept);
  // The surviving cell serves the first row and one new cell the second.
  EXPECT_EQ(pool.size(), 2u);
  pool.Dispose();
  EXPECT_EQ(layout->childCount(), 0u);
}

// A window disposes its pool when it is destroyed; by then its cells are already going.
struct PoolOwner : engine::Behaviour {
  CellList<TestCell> pool{ResourceType::Root, "UI/Items/TestCell"};
  // Static because the owner is gone when the test reads it. Starting at 99 tells a Dispose that
  // never ran from a pool that ended up empty.
  static inline size_t leftAfterDispose = 99;
  void OnDestroy() override {
    pool.Dispose();
    leftAfterDispose = pool.size();
  }
};

TEST_F(CellListTest, DisposingFromTheOwnersDestroyIsSafe) {
  Node* window = Node::Create("window");
  auto* owner = window->AddComponent<PoolOwner>();
  owner->pool.CreateItem(window);
  // One cell sits directly under the window and one a level deeper, so cells at both depths are
  // being destroyed when the owner disposes its pool.
  owner->pool.CreateItem(Node::Create("layout", window));
  Node::Destroy(window);
  EXPECT_EQ(engine::Scene::Current().FindRoot("window"), nullptr);
  EXPECT_EQ(PoolOwner::leftAfterDispose, 0u);
}
