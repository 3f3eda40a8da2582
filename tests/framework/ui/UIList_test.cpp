/*
 * Checks panels, data items and keyed lists on small fixture templates. A refresh calls
 * SetListItem for each row, hands the record over with SetData and then removes the ids that are
 * gone; a click runs from the item's button through its selection mode to the list's events.
 * Several tests change or destroy items from inside those events, because the list has to stay
 * consistent while its own handlers alter it. A last test binds attachment sets from a template.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/TransformHelpers.h"
#include "framework/ui/AttachmentSetBehaviour.h"
#include "framework/ui/UIList.h"
#include "tests/support/TestSupport.h"

using engine::Node;

namespace {

// The record behind one cell: key identifies the item within the list and name is the text drawn.
// Rows are shared by pointer, and items tell records apart by that pointer and not by content.
struct Row {
  std::string key;
  std::string name;
};
using RowPtr = std::shared_ptr<Row>;
// An empty name falls back to the key. Each call makes a new record, which an item takes as
// changed data even when key and name are equal to the old ones.
RowPtr MakeRow(const std::string& key, const std::string& name = "") {
  return std::make_shared<Row>(Row{key, name.empty() ? key : name});
}

}  // namespace

// A list cell that shows a row's name and counts its drawing.
class TestListItem : public UIDataItem<RowPtr> {
 public:
  engine::Text* label = nullptr;
  int draws = 0;
  int clears = 0;
  // Lets a test run code in the middle of an item's destruction, such as removing another item
  // from the list.
  std::function<void()> onDestroy;

  void Bind(engine::Binder& b) override {
    // The base binding has to run as well, since it fills the fields that UIDataItem itself takes
    // from the template.
    UIDataItem<>::Bind(b);
    b.Bind("label", label);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }

 protected:
  // Also runs when the data has become null, so the name is read only if there is a record.
  void UpdateData() override {
    ++draws;
    label->text = data ? data->name : "";
  }
  // Counted apart from the draws: the first SetData on a new item is expected to cause one clear
  // and one draw.
  void Clear() override {
    ++clears;
    label->text = "";
  }
  // A null record is what counts as empty for this cell, and the item then shows its empty object.
  bool IsEmpty() const override { return !data; }
};
REGISTER_COMPONENT(TestListItem);

// The empty subclass gives this instance of the list template a plain name, under which it can be
// registered and used in a fixture.
class TestList : public UIDataItemList<TestListItem, RowPtr> {};
REGISTER_COMPONENT(TestList);

class UIListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseFixtureData("framework/ui/fixtures");
    window = Node::Create("window");
  }

  // Loads the fixture list under the window and overrides the mode and limit its template sets. A
  // limit of 0 means no limit. The result is null if loading failed, so callers assert on it
  // before use.
  TestList* MakeList(UIDataItemSelectionMode mode, int limit = 0) {
    engine::TemplateResult r = engine::Templates::LoadChecked("UI/Items/TestList", window);
    // The message is built only when the check fails, so front() is never called on an empty error
    // list.
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    TestList* list = r.node ? r.node->GetComponent<TestList>() : nullptr;
    if (list) {
      list->selectionMode = mode;
      list->limitSelection = limit;
    }
    return list;
  }
  Node* Container(TestList* list) { return list->node()->Find("container"); }

  // A window's refresh of a keyed list: one item per row, by key, then the keys gone removed.
  static std::vector<TestListItem*> Refresh(TestList* list, const std::vector<RowPtr>& rows) {
    std::vector<TestListItem*> items;
    std::set<std::string> keys;
    for (auto& row : rows) {
      keys.insert(row->key);
      TestListItem* item = list->SetListItem(row->key);
      EXPECT_NE(item, nullptr) << row->key;
      // EXPECT_NE doesn't leave the function, so a null item has to be skipped here.
      if (!item) continue;
      item->SetData(row);
      items.push_back(item);
    }
    // Old keys go last, after each current row has claimed its existing item. The loop removes
    // entries while it walks UIEntries(), so it relies on that range staying usable across
    // RemoveListItem.
    for (auto& [id, item] : list->UIEntries())
      if (!keys.count(id)) list->RemoveListItem(id);
    return items;
  }
  static std::vector<std::string> Ids(TestList* list) {
    std::vector<std::string> out;
    for (auto& [id, item] : list->UIEntries()) out.push_back(id);
    return out;
  }

  testsupport::FrameDriver frames;
  Node* window = nullptr;
};

// ---- Panels ----

struct FadeExtension : BaseUIExtension {
  bool shown = false;
  // Counts Show and Hide together, so one number shows whether the panel made a call it should
  // have left out.
  int calls = 0;
  void Show() override {
    shown = true;
    ++calls;
  }
  void Hide() override {
    shown = false;
    ++calls;
  }
  bool IsVisible() override { return shown; }
};

TEST_F(UIListTest, APanelShowsAndHidesItsRootOrLetsItsExtensionDoIt) {
  Node* panelNode = Node::Create("panel", window);
  Node* body = Node::Create("body", panelNode);
  // The object is inactive while the component is added and its fields are set. Waking, which
  // reads root and hideOnAwake, therefore waits for SetActive(true) below.
  panelNode->SetActive(false);
  auto* panel = panelNode->AddComponent<UIBase>();
  panel->root = body;
  panel->hideOnAwake = true;
  int shows = 0, hides = 0;
  panel->eventShow.Add([&] { ++shows; });
  panel->eventHide.Add([&] { ++hides; });

  panelNode->SetActive(true);  // the creation step
  EXPECT_TRUE(panel->isAwaken);
  EXPECT_FALSE(body->activeSelf());
  EXPECT_TRUE(panelNode->activeSelf()) << "only the root is hidden";
  // Hiding on waking goes through the normal route and raises the hide event, so the later
  // SetVisible(false) brings the count to 2.
  EXPECT_EQ(hides, 1);

  panel->SetVisible(true);
  panel->SetVisible(true);
  EXPECT_TRUE(body->activeSelf());
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_EQ(shows, 1) << "showing a shown panel does nothing";
  panel->SetVisible(false);
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_EQ(hides, 2);

  // With an extension on its object, the extension shows and hides; the root is left alone.
  auto* fade = panelNode->AddComponent<FadeExtension>();
  panel->Show();
  // The extension was added long after the panel woke, and showing the panel still has to find it
  // and connect the two.
  EXPECT_EQ(fade->ui.get(), panel);
  EXPECT_TRUE(fade->shown);
  // The root is still hidden from the last SetVisible(false). The panel nevertheless counts as
  // visible, because the answer now comes from the extension.
  EXPECT_FALSE(body->activeSelf());
  EXPECT_TRUE(panel->IsVisible());
  panel->SetVisible(true);
  // SetVisible compares with the current state first, so the extension gets no second call. The
  // panel's own show event is raised with an extension too, which takes shows from 1 to 2.
  EXPECT_EQ(fade->calls, 1);
  EXPECT_EQ(shows, 2);
}

TEST_F(UIListTest, APanelWithoutARootShowsItsOwnObjectAndSetsItsGraphics) {
  Node* panelNode = Node::Create("panel", window);
  auto* text = Node::Create("title", panelNode)->AddComponent<engine::Text>();
  Node* hidden = Node::Create("hidden", panelNode);
  auto* image = hidden->AddComponent<engine::Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1};
  // An inactive child is included on purpose: the calls that set alpha and enable graphics have to
  // reach it too.
  hidden->SetActive(false);
  auto* panel = panelNode->AddComponent<UIBase>();
  // With no root given, the panel falls back to its own object, so hiding it turns the whole panel
  // off.
  EXPECT_EQ(panel->root.get(), panelNode);
  EXPECT_TRUE(panel->IsVisible());
  panel->Hide();
  EXPECT_FALSE(panelNode->activeSelf());

  // Only alpha may change; the image keeps its red, green and blue.
  panel->SetGraphicsAlpha(0.25f);
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
  EXPECT_EQ(text->color.a, 0.25f);
  panel->SetEnableGraphics(false);
  EXPECT_FALSE(text->enabled());
  EXPECT_FALSE(image->enabled());
  panel->SetEnableGraphics(true);
  EXPECT_TRUE(image->enabled());
}

// ---- Items ----

TEST_F(UIListTest, AnItemDrawsItsDataAgainOnlyWhenItChanges) {
  TestList* list = MakeList(UIDataItemSelectionMode::Toggle);
  ASSERT_NE(list, nullptr);
  TestListItem* item = list->SetListItem("a");
  ASSERT_NE(item, nullptr);
  Node* empty = item->node()->Find("emptyInfoObject");
  Node* mark = item->node()->Find("selectedObject");
  EXPECT_FALSE(empty->activeSelf()) << "hidden by the creation step";
  EXPECT_FALSE(mark->activeSelf());
  int updates = 0;
  item->eventUpdate.Add([&](UIDataItem<>* ui) {
    EXPECT_EQ(ui, item);
    ++updates;
  });

  RowPtr a = MakeRow("a", "甲");
  item->SetData(a);  // draws at once
  EXPECT_EQ(item->draws, 1);
  EXPECT_EQ(item->clears, 1);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(item->label->text, "甲");
  frames.Step(2);
  EXPECT_EQ(item->draws, 1) << "the data drawn has not changed";

  // Writing the field directly draws nothing by itself. The next frame compares it with the record
  // drawn last, and the same pointer needs no drawing.
  item->data = a;
  frames.Step();
  EXPECT_EQ(item->draws, 1);
  item->data = nullptr;  // emptied: drawn again once, and the empty object shows
  // Three frames give a single draw, because the empty state is remembered as drawn just like a
  // record.
  frames.Step(3);
  EXPECT_EQ(item->draws, 2);
  EXPECT_EQ(item->label->text, "");
  EXPECT_TRUE(empty->activeSelf());
  item->data = MakeRow("a", "甲");  // another record with the same content is other data
  frames.Step();
  EXPECT_EQ(item->draws, 3);
  EXPECT_FALSE(empty->activeSelf());

  // The selection object follows the selection from the next frame.
  item->Select(false);
  EXPECT_FALSE(mark->activeSelf());
  frames.Step();
  EXPECT_TRUE(mark->activeSelf());
  item->Deselect(false);
  frames.Step();
  EXPECT_FALSE(mark->activeSelf());

  // Generic data: another type is refused and changes nothing; no value is no record.
  RowPtr kept = item->data;
  EXPECT_FALSE(item->SetData(std::any(7)));
  EXPECT_EQ(item->data, kept);
  EXPECT_EQ(item->draws, 3);
  TestListItem* other = list->SetListItem("b");
  // Copying passes on the record pointer, so both cells share one record, and the target draws it
  // at once without waiting for a frame.
  EXPECT_TRUE(other->CopyDataFromUI(item));
  EXPECT_EQ(other->data, kept);
  EXPECT_EQ(other->label->text, "甲");
  EXPECT_TRUE(other->SetData(std::any()));
  EXPECT_EQ(other->data, nullptr);
  EXPECT_EQ(std::any_cast<RowPtr>(item->GetData()), kept);
}

// ---- Lists ----

TEST_F(UIListTest, ItemsAreKeyedByIdUnderTheContainer) {
  TestList* list = MakeList(UIDataItemSelectionMode::Toggle);
  ASSERT_NE(list, nullptr);
  {
    // A second list is loaded directly to see the mode and limit from the template, which MakeList
    // overwrites. It is destroyed again so that only the list under test remains.
    engine::TemplateResult r = engine::Templates::LoadChecked("UI/Items/TestList", window);
    auto* fromTemplate = r.node->GetComponent<TestList>();
    EXPECT_EQ(fromTemplate->selectionMode, UIDataItemSelectionMode::MultipleToggle);
    EXPECT_EQ(fromTemplate->limitSelection, 5);
    Node::Destroy(r.node);
  }
  Node* empty = list->node()->Find("emptyInfoObject");
  // The empty object is brought up to date by the frame update, so a step is needed before it is
  // checked.
  frames.Step();
  EXPECT_TRUE(empty->activeSelf());

  // An empty id is refused before an object is made for it, so the container stays empty.
  EXPECT_EQ(list->SetListItem(""), nullptr);
  EXPECT_EQ(Container(list)->childCount(), 0u);
  TestListItem* a = list->SetListItem("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(list->SetListItem("a"), a);
  EXPECT_EQ(list->GetListItem("a"), a);
  EXPECT_EQ(list->GetListItem("b"), nullptr);
  EXPECT_EQ(a->node()->parent(), Container(list));
  EXPECT_EQ(Container(list)->childCount(), 1u);
  // A new item gets a reference back to its list and takes over the list's selection mode, which
  // it needs to answer clicks.
  EXPECT_EQ(a->list.get(), list);
  EXPECT_EQ(a->selectionMode, UIDataItemSelectionMode::Toggle);
  frames.Step();
  EXPECT_FALSE(empty->activeSelf());

  // The list's order is the order the ids were first set in.
  list->SetListItem("c");
  list->SetListItem("b");
  // Setting an id again returns the existing item and doesn't move it to the end.
  list->SetListItem("a");
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"a", "c", "b"}));

  EXPECT_FALSE(list->RemoveListItem("x"));
  EXPECT_TRUE(list->RemoveListItem("c"));
  EXPECT_FALSE(list->RemoveListItem("c"));
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Container(list)->childCount(), 2u);

  list->ClearListItems();
  EXPECT_TRUE(list->UIEntries().empty());
  // Checked without a frame in between: cleared objects have to leave the container at once, or a
  // refresh in the same frame would find them there.
  EXPECT_EQ(Container(list)->childCount(), 0u);
  frames.Step();
  EXPECT_TRUE(empty->activeSelf());

  // A template that cannot be loaded, or has no item on its root, gives none and leaves nothing.
  list->itemPrefab = "UI/Items/NoSuchItem";
  EXPECT_EQ(list->SetListItem("a"), nullptr);
  list->itemPrefab = "UI/Items/TestCell";
  EXPECT_EQ(list->SetListItem("a"), nullptr);
  EXPECT_EQ(Container(list)->childCount(), 0u);
  EXPECT_TRUE(list->UIEntries().empty());
}

// The state expected in one mode after a fixed series of clicks. The two counters are for the
// list's events, not those of the single items.
struct ModeCase {
  UIDataItemSelectionMode mode;
  std::vector<bool> selected;  // after clicks on a, b, b, c
  int listSelects;
  int listDeselects;
  std::vector<std::string> selectedIds;
};

TEST_F(UIListTest, TheSelectionModesAnswerClicks) {
  using M = UIDataItemSelectionMode;
  // With MultipleToggle, the clicks select a, select b, deselect b and select c. That makes three
  // selects and one deselect, and leaves a and c selected.
  const ModeCase cases[] = {
      // One at a time: selecting b deselects a without its event; the second click on b deselects it.
      {M::Toggle, {false, false, true}, 3, 1, {"c"}},
      {M::MultipleToggle, {true, false, true}, 3, 1, {"a", "c"}},
      // Reported as selects; nothing stays selected.
      {M::Default, {false, false, false}, 4, 0, {}},
      {M::Disable, {false, false, false}, 0, 0, {}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TestList* list = MakeList(c.mode);
    ASSERT_NE(list, nullptr);
    auto items = Refresh(list, {MakeRow("a"), MakeRow("b"), MakeRow("c")});
    ASSERT_EQ(items.size(), 3u);
    int selects = 0, deselects = 0;
    std::vector<UIDataItem<>*> reported;
    list->eventSelect.Add([&](UIDataItem<>* ui) {
      ++selects;
      reported.push_back(ui);
    });
    list->eventDeselect.Add([&](UIDataItem<>*) { ++deselects; });
    // Click() returns true in the Disable mode as well: the button still works and it is the item
    // that doesn't react.
    for (int i : {0, 1, 1, 2}) EXPECT_TRUE(items[i]->button->Click());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(items[i]->Selected(), c.selected[i]) << i;
    EXPECT_EQ(selects, c.listSelects);
    EXPECT_EQ(deselects, c.listDeselects);
    // Disable reports nothing at all. In the other modes the last click is on c, so c must be the
    // last item reported.
    if (!reported.empty()) {
      EXPECT_EQ(reported.back(), items[2]);
    }
    EXPECT_EQ(list->GetSelectedIdList(), c.selectedIds);
    EXPECT_EQ(list->SelectedAmount, static_cast<int>(c.selectedIds.size()));
    Node::Destroy(list->node());
  }
}

TEST_F(UIListTest, ALimitRefusesNewSelectionsOnceTheRebuiltCountReachesIt) {
  TestList* list = MakeList(UIDataItemSelectionMode::MultipleToggle, 2);
  ASSERT_NE(list, nullptr);
  auto items = Refresh(list, {MakeRow("a"), MakeRow("b"), MakeRow("c")});
  int selects = 0;
  list->eventSelect.Add([&](UIDataItem<>*) { ++selects; });
  // The owner reads the selection after each pick, which rebuilds the count the limit uses.
  list->eventSelect.Add([&](UIDataItem<>*) { list->GetSelectedUIList(); });
  items[0]->button->Click();
  items[1]->button->Click();
  EXPECT_EQ(list->SelectedAmount, 2);
  items[2]->button->Click();
  EXPECT_FALSE(items[2]->Selected());
  EXPECT_EQ(selects, 2) << "a refused click raises nothing";

  items[0]->button->Click();  // a selected one can still be deselected
  EXPECT_FALSE(items[0]->Selected());
  // Deselecting doesn't run the select handlers above, so this read is what rebuilds the count,
  // from 2 down to 1, before c is clicked again.
  EXPECT_EQ(list->GetSelectedUIList(), (std::vector<TestListItem*>{items[1]}));
  items[2]->button->Click();
  EXPECT_TRUE(items[2]->Selected());
  EXPECT_EQ(list->GetSelectedIdList(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(UIListTest, AKeyedRefreshReusesItemsAndKeepsTheSelection) {
  TestList* list = MakeList(UIDataItemSelectionMode::MultipleToggle);
  ASSERT_NE(list, nullptr);
  auto first = Refresh(list, {MakeRow("a"), MakeRow("b"), MakeRow("c")});
  first[0]->button->Click();
  first[2]->button->Click();
  EXPECT_EQ(list->GetSelectedIdList(), (std::vector<std::string>{"a", "c"}));

  // b is gone, d is new, a and c come back with new records and in another order.
  RowPtr a2 = MakeRow("a", "甲"), c2 = MakeRow("c", "丙");
  auto second = Refresh(list, {c2, MakeRow("d"), a2});
  ASSERT_EQ(second.size(), 3u);
  // Items follow their keys and not their row position: c now comes first in the rows and still
  // gets the cell it had as the third row.
  EXPECT_EQ(second[0], first[2]);
  EXPECT_EQ(second[2], first[0]);
  EXPECT_EQ(list->GetListItem("b"), nullptr);
  EXPECT_EQ(Container(list)->childCount(), 3u) << "b's object is destroyed, d's made";
  EXPECT_EQ(first[0]->label->text, "甲");
  EXPECT_TRUE(first[0]->Selected());
  EXPECT_TRUE(first[2]->Selected());
  EXPECT_FALSE(second[1]->Selected());
  // The rows came as c, d, a, but a and c keep their places from the first refresh and the new d
  // goes to the end.
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(list->GetSelectedIdList(), (std::vector<std::string>{"a", "c"}));
  // The selected data has to be the records the items hold now, in list order, and not those they
  // held when they were clicked.
  EXPECT_EQ(list->GetSelectedDataList(), (std::vector<RowPtr>{a2, c2}));
  EXPECT_EQ(list->SelectedAmount, 2);

  // A refresh that only gives the selected items new records still shows in the selected data.
  RowPtr a3 = MakeRow("a"), c3 = MakeRow("c");
  Refresh(list, {a3, c3, MakeRow("d")});
  EXPECT_EQ(list->GetSelectedDataList(), (std::vector<RowPtr>{a3, c3}));
  EXPECT_EQ(Container(list)->childCount(), 3u);
  EXPECT_EQ(list->GetListItem("a"), first[0]);
}

TEST_F(UIListTest, ItemsRemovedDuringARefreshLeaveTheListWhole) {
  TestList* list = MakeList(UIDataItemSelectionMode::MultipleToggle);
  ASSERT_NE(list, nullptr);
  auto items = Refresh(list, {MakeRow("a"), MakeRow("b"), MakeRow("c")});
  items[2]->button->Click();
  EXPECT_EQ(list->GetSelectedIdList(), (std::vector<std::string>{"c"}));
  // Drawing a removes c (which was selected); the refresh then sets c again.
  items[0]->eventUpdate.Add([&](UIDataItem<>*) { list->RemoveListItem("c"); });
  // The handler on a runs inside SetData for the first row. The loop therefore meets a list that
  // has just lost c, before it has reached that key.
  auto again = Refresh(list, {MakeRow("a"), MakeRow("b"), MakeRow("c")});
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[2]->draws, 1) << "a new item for c";
  // The item for b was kept and only got a new record, so this is its second draw.
  EXPECT_EQ(again[1]->draws, 2);
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Container(list)->childCount(), 3u);
  // The selection belonged to the old item for c. The new item has the same id but starts
  // unselected, and the count must not include the one that is gone.
  EXPECT_TRUE(list->GetSelectedIdList().empty());
  EXPECT_EQ(list->SelectedAmount, 0);

  // Items destroyed by something else (their container emptied) leave the list and its
  // selection; setting their ids again makes new ones.
  again[1]->button->Click();
  // Puts b into the selection before the container is emptied, so that the checks below also show
  // a dead item being dropped from it.
  EXPECT_EQ(list->GetSelectedUIList().size(), 1u);
  TransformHelpers::RemoveAllChildren(Container(list));
  EXPECT_TRUE(list->UIEntries().empty());
  EXPECT_TRUE(list->GetSelectedUIList().empty());
  EXPECT_TRUE(list->GetSelectedIdList().empty());
  EXPECT_EQ(Refresh(list, {MakeRow("b")}).size(), 1u);
  EXPECT_EQ(Container(list)->childCount(), 1u);
}

TEST_F(UIListTest, ClearingSurvivesItemsThatChangeTheListAsTheyGo) {
  TestList* list = MakeList(UIDataItemSelectionMode::Toggle);
  ASSERT_NE(list, nullptr);
  auto items = Refresh(list, {MakeRow("a"), MakeRow("b"), MakeRow("c")});
  std::vector<std::string> order;
  // The pointer is captured by value because the loop variable ends with the loop. Only the
  // callback on a stays in use, since those on b and c are replaced below.
  for (auto* item : items) item->onDestroy = [&order, item] { order.push_back(item->data->key); };
  // c goes first and removes a; b sets a new item as it goes.
  items[2]->onDestroy = [&] {
    order.push_back("c");
    list->RemoveListItem("a");
  };
  items[1]->onDestroy = [&] {
    order.push_back("b");
    list->SetListItem("n");
  };
  list->ClearListItems();
  // Items go from the last to the first. Although c asks for a to be removed, a still goes in its
  // own turn and only once.
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
  // The item n was made while the clearing was under way and isn't part of it, so it has to
  // survive.
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"n"}));
  EXPECT_EQ(Container(list)->childCount(), 1u);
}

// The window closes on a pick: the list and its items go in the middle of the selection, from
// the list's select event or from a handler of the item's that runs before the list's.
TEST_F(UIListTest, AListDestroyedDuringASelectionIsNotTouchedAgain) {
  // Covers four combinations: the list is closed by its own event or by an item's handler, and the
  // click comes from outside or during a frame's update.
  for (bool byItemHandler : {false, true}) {
    for (bool inFrame : {false, true}) {
      SCOPED_TRACE(testing::Message() << "item handler " << byItemHandler << ", in a frame " << inFrame);
      TestList* list = MakeList(UIDataItemSelectionMode::Toggle);
      ASSERT_NE(list, nullptr);
      auto items = Refresh(list, {MakeRow("a"), MakeRow("b")});
      // With a selected first, picking b in Toggle mode also has to deselect a, and by then the
      // list may already be destroyed.
      items[0]->Select(false);
      auto close = [list](UIDataItem<>*) { Node::Destroy(list->node()); };
      if (byItemHandler) {
        items[1]->eventSelect.Add(close);
        Refresh(list, {MakeRow("a"), MakeRow("b")});  // the list subscribes again, after it
      } else {
        list->eventSelect.Add(close);
      }
      // Fetched before the click, since the items are destroyed along with the list.
      engine::Button* button = items[1]->button;
      if (inFrame) {
        // Pressed during a frame: the component's update does it.
        struct Presser : engine::Behaviour {
          engine::Button* button = nullptr;
          void Update() override {
            // The pointer is cleared before the click, because the click destroys the button and
            // the next frame's update must not press it again.
            if (button) std::exchange(button, nullptr)->Click();
          }
        };
        Node::Create("presser", window)->AddComponent<Presser>()->button = button;
        // The click happens in the first frame. The second runs the updates once more, to show
        // that nothing still refers to the destroyed list or its items.
        frames.Step(2);
      } else {
        button->Click();
      }
      EXPECT_EQ(window->Find("TestList"), nullptr);
    }
  }
}

// Items under a container outside the list: the list destroys them when it goes, and an item
// that outlives a list that never woke no longer calls it.
TEST_F(UIListTest, AListTakesItsItemsWithItAndItemsForgetAListThatWent) {
  Node* elsewhere = Node::Create("elsewhere", window);
  TestList* list = MakeList(UIDataItemSelectionMode::Toggle);
  ASSERT_NE(list, nullptr);
  // The items now sit outside the list's own subtree, so destroying the list's node doesn't remove
  // them by itself; the list has to do it.
  list->container = elsewhere;
  Refresh(list, {MakeRow("a"), MakeRow("b")});
  EXPECT_EQ(elsewhere->childCount(), 2u);
  Node::Destroy(list->node());
  EXPECT_EQ(elsewhere->childCount(), 0u);

  Node* asleep = Node::Create("asleep", window);
  // The object is inactive before the component is added and stays so, which means the list never
  // wakes. No template fills its fields, so they are set by hand.
  asleep->SetActive(false);
  auto* sleeper = asleep->AddComponent<TestList>();
  sleeper->itemPrefab = "UI/Items/TestListItem";
  sleeper->selectionMode = UIDataItemSelectionMode::Toggle;
  sleeper->container = elsewhere;
  TestListItem* item = sleeper->SetListItem("a");
  ASSERT_NE(item, nullptr);
  Node::Destroy(asleep);
  // The item lives under another parent and outlives its list, so its reference must turn null
  // instead of pointing at a destroyed object.
  EXPECT_EQ(item->list.get(), nullptr);
  // The item got its mode from the list when it was made, so it can still toggle itself with no
  // list to report to.
  EXPECT_TRUE(item->button->Click());
  EXPECT_TRUE(item->Selected());
}

TEST_F(UIListTest, AttachmentSetsBindFromATemplate) {
  // The joint and item fields are node paths, resolved from the root of the figure. The hat leaves
  // both out, to show that they are optional.
  nlohmann::json j = {
      {"name", "figure"},
      {"components",
       {{{"type", "AttachmentSetBehaviour"},
         {"fields",
          {{"attachments",
            {{{"attachmentSetName", "weapon"}, {"attachmentJoint", "body/hand"}, {"attachmentItem", "sword"}},
             {{"attachmentSetName", "hat"}}}}}}}}},
      {"children", {{{"name", "body"}, {"children", {{{"name", "hand"}}}}}, {{"name", "sword"}}}}};
  engine::TemplateResult r = engine::Templates::Build(j, window, "test");
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  auto* sets = r.node->GetComponent<AttachmentSetBehaviour>();
  ASSERT_EQ(sets->attachments.size(), 2u);
  EXPECT_EQ(sets->attachments[0].attachmentSetName, "weapon");
  EXPECT_EQ(sets->attachments[0].attachmentJoint.get(), r.node->Find("body/hand"));
  EXPECT_EQ(sets->attachments[0].attachmentItem.get(), r.node->Find("sword"));
  // A reference that is left out stays null and gives no error, unlike the unknown name tried
  // below.
  EXPECT_EQ(sets->attachments[1].attachmentJoint.get(), nullptr);

  // Names a node that doesn't exist in the second set, the hat. The build must report exactly one
  // error, and its text must quote the name.
  j["components"][0]["fields"]["attachments"][1]["attachmentItem"] = "nowhere";
  r = engine::Templates::Build(j, window, "test");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("no node 'nowhere'"), std::string::npos) << r.errors[0];
}
