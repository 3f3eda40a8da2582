#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Pointer.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "tests/support/TestSupport.h"

// Every template the game ships must build and bind to its components.
TEST(ShippedTemplates, EveryTemplateBinds) {
  testsupport::UseShippedData();
  Main* main = Main::BuildScene();
  for (const std::string& path : engine::Templates::All()) {
    auto r = engine::Templates::LoadChecked(path, main->winLayer);
    EXPECT_NE(r.node, nullptr) << path;
    for (auto& e : r.errors) ADD_FAILURE() << e;
    if (r.node) engine::Node::Destroy(r.node);
  }
}

namespace {

using engine::Node;
namespace P = engine::Pointer;

bool IsControl(const engine::Behaviour* b) {
  return dynamic_cast<const engine::Button*>(b) || dynamic_cast<const engine::Toggle*>(b) ||
         dynamic_cast<const engine::Dropdown*>(b) || dynamic_cast<const engine::InputField*>(b);
}

void ForEachNode(Node* n, const std::function<void(Node*)>& f) {
  f(n);
  for (size_t i = 0; i < n->childCount(); ++i) ForEachNode(n->GetChild(i), f);
}

// The controls of a tree, shown or not.
std::vector<engine::Behaviour*> Controls(Node* root) {
  std::vector<engine::Behaviour*> out;
  ForEachNode(root, [&](Node* n) {
    for (auto& c : n->components())
      if (IsControl(c.get())) out.push_back(c.get());
  });
  return out;
}

// A template that another one includes is a part of a window, not a window.
std::set<std::string> IncludedTemplates() {
  std::set<std::string> out;
  std::function<void(const nlohmann::json&)> scan = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (auto it = j.find("template"); it != j.end() && it->is_string()) out.insert(it->get<std::string>());
      for (auto& [key, value] : j.items()) scan(value);
    } else if (j.is_array()) {
      for (auto& value : j) scan(value);
    }
  };
  for (const std::string& path : engine::Templates::All())
    if (auto text = engine::Files::ReadText(engine::Templates::PathFor(path)))
      scan(nlohmann::json::parse(*text, nullptr, false));
  return out;
}

// The windows that are modal: the alert, tips, windows, panels, selection lists and the advert.
bool IsModalWindow(const std::string& path, const std::set<std::string>& parts) {
  if (parts.count(path)) return false;
  for (const char* folder : {"UI/Tip/", "UI/Panel/", "UI/Window/", "UI/Select/"})
    if (path.starts_with(folder)) return true;
  return path == "AdSdk/RewardVideo";
}

bool Covers(const engine::Rect& r, const engine::Rect& what) {
  return r.xMin <= what.xMin && r.yMin <= what.yMin && r.xMax >= what.xMax && r.yMax >= what.yMax;
}

std::string Why(const engine::Behaviour* control) {
  return control->node()->Path() + ": " + P::Describe(P::CheckPress(control));
}

// A control in a list longer than its view is pressed as a player presses it: once the list is
// scrolled to it.
P::Block BlockOnceScrolledTo(engine::Behaviour* c) {
  P::Block block = P::CheckPress(c).block;
  for (Node* a = c->node()->parent(); a && block == P::Block::OffScreen; a = a->parent()) {
    auto* scroll = a->GetComponent<engine::ScrollRect>();
    if (!scroll || !scroll->content || !c->node()->IsChildOf(scroll->content)) continue;
    for (int step = 0; step <= 20 && block == P::Block::OffScreen; ++step) {
      scroll->verticalNormalizedPosition = 1 - static_cast<float>(step) / 20;
      block = P::CheckPress(c).block;
    }
  }
  return block;
}

class TemplateScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scene::Reset();
    testsupport::UseShippedData();
    main = Main::BuildScene();
  }
  void TearDown() override { engine::Scene::Reset(); }
  Node* Load(const std::string& path, Node* parent) {
    Node* n = engine::Templates::Load(path, parent);
    EXPECT_NE(n, nullptr) << path;
    return n;
  }
  Main* main = nullptr;
};

}  // namespace

TEST_F(TemplateScreenTest, ModalWindowsOpenOnACanvasWideBlockingBackground) {
  // A control under every window: whatever part of the canvas a window left open, a press
  // there would reach it.
  Node* beneath = Node::Create("beneath", main->sceneLayer);
  beneath->isRect = true;
  beneath->size = {720, 1280};
  auto* probe = beneath->AddComponent<engine::Button>();
  const auto parts = IncludedTemplates();
  EXPECT_TRUE(parts.count("UI/Tip/EquipSubTip")) << "the tooltip body is a part of the tooltip";
  int windows = 0;
  for (const std::string& path : engine::Templates::All()) {
    if (!IsModalWindow(path, parts)) continue;
    ++windows;
    Node* w = Load(path, main->winLayer);
    if (!w) continue;
    Node* first = w->GetChild(0);
    auto* image = first ? first->GetComponent<engine::Image>() : nullptr;
    EXPECT_TRUE(image && first->activeSelf() && image->enabled() && image->raycastTarget)
        << path << ": the first child is a shown image with raycast on";
    if (first) {
      EXPECT_TRUE(Covers(P::RectOf(first), P::kCanvas)) << path << ": the background covers the canvas";
    }
    EXPECT_EQ(P::CheckPress(probe).block, P::Block::Covered) << path;
    Node::Destroy(w);
  }
  EXPECT_GT(windows, 0);
}

TEST_F(TemplateScreenTest, ToastsHintBubblesAndThePowerPopupNeverTakeAPress) {
  for (const char* path : {"Msg/UIMessage", "Message/MiniTips", "Msg/PowerChange"}) {
    Node* n = Load(path, main->msgLayer);
    if (!n) continue;
    for (engine::Image* im : n->GetComponentsInChildren<engine::Image>(true))
      EXPECT_FALSE(im->raycastTarget) << im->node()->Path();
  }
}

TEST_F(TemplateScreenTest, EveryControlHasASizeUnlessAGridGivesIt) {
  for (const std::string& path : engine::Templates::All()) {
    Node* root = Load(path, main->winLayer);
    if (!root) continue;
    for (engine::Behaviour* c : Controls(root)) {
      Node* n = c->node();
      const auto* grid = n->parent() ? n->parent()->GetComponent<engine::LayoutGroup>() : nullptr;
      if (grid && grid->kind == engine::LayoutGroup::Kind::Grid) continue;
      EXPECT_TRUE(n->isRect && n->size.x > 0 && n->size.y > 0) << path << ": " << n->PathFrom(root);
    }
    Node::Destroy(root);
  }
}

// Alone on the canvas, every control a template shows can be pressed where it is drawn (in a
// list, once scrolled to).
TEST_F(TemplateScreenTest, EveryShownControlOfATemplateCanBePressed) {
  for (const std::string& path : engine::Templates::All()) {
    Node* root = Load(path, main->winLayer);
    if (!root) continue;
    root->SetActive(true);
    for (engine::Behaviour* c : Controls(root)) {
      if (!c->isActiveAndEnabled()) continue;
      // A button its screen switched off while empty is checked as the player finds it switched on.
      if (auto* button = dynamic_cast<engine::Button*>(c)) button->interactable = true;
      EXPECT_EQ(BlockOnceScrolledTo(c), P::Block::None) << path << ": " << Why(c);
    }
    Node::Destroy(root);
  }
}

// Lists filled past their view: the screen's own controls stay pressable, the first cell can be
// pressed, the last one only once scrolled to.
TEST_F(TemplateScreenTest, FullListsLeaveTheirScreensControlsPressable) {
  struct Case {
    const char* screen;
    const char* layout;  // the list content, under the screen
    const char* cell;
    int count;
    bool overBattle;  // the main screen lies over the battle screen
  } cases[] = {
      {"UI/UIMain", "dropBag/scroll/layout", "UI/Items/MixItem", 24, true},
      {"UI/Tip/Reward", "bg/scroll/layout", "UI/Items/MixItem", 30, false},
      {"UI/Window/OfflineWindow", "bg/scroll/layout", "UI/Items/MixItem", 30, false},
      {"UI/Panel/InventoryPanel", "goodsList/scroll/layout", "UI/Items/GoodsCell", 40, false},
      {"UI/Select/SelectEquipList", "bg/scroll/box", "UI/Items/SelectEquipItem", 10, false},
      {"UI/Select/SelectMysteryList", "bg/scroll/box", "UI/Items/SelectMysteryItem", 10, false},
  };
  Node* battle = main->sceneLayer->Find("UIGamePlay");
  ASSERT_NE(battle, nullptr);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.screen);
    battle->SetActive(k.overBattle);
    Node* screen = Load(k.screen, main->sceneLayer);
    if (!screen) continue;
    Node* layout = screen->Find(k.layout);
    ASSERT_NE(layout, nullptr);
    std::vector<Node*> cells;
    for (int i = 0; i < k.count; ++i) cells.push_back(Load(k.cell, layout));
    for (engine::Behaviour* c : Controls(screen)) {
      if (!c->isActiveAndEnabled() || c->node()->IsChildOf(layout)) continue;
      EXPECT_EQ(P::CheckPress(c).block, P::Block::None) << Why(c);
    }
    // The battle screen's controls lie clear of the main screen: pressed at their centres.
    if (k.overBattle) {
      for (engine::Behaviour* c : Controls(battle)) {
        if (!c->isActiveAndEnabled()) continue;
        const P::Check check = P::CheckPress(c);
        EXPECT_EQ(check.block, P::Block::None) << Why(c);
        EXPECT_EQ(check.point, P::VisibleRectOf(c->node()).center()) << c->node()->Path();
      }
    }
    auto* firstCell = cells.front()->GetComponentInChildren<engine::Button>(false);
    auto* lastCell = cells.back()->GetComponentInChildren<engine::Button>(false);
    ASSERT_TRUE(firstCell && lastCell);
    EXPECT_EQ(P::CheckPress(firstCell).block, P::Block::None) << Why(firstCell);
    EXPECT_EQ(P::CheckPress(lastCell).block, P::Block::OffScreen) << Why(lastCell);
    screen->Find(k.layout)->parent()->GetComponent<engine::ScrollRect>()->ScrollToEnd();
    EXPECT_EQ(P::CheckPress(lastCell).block, P::Block::None) << Why(lastCell);
    Node::Destroy(screen);
  }
}

// The item tooltips show the buttons of each kind of item in one row over their bodies.
TEST_F(TemplateScreenTest, EveryButtonRowOfTheItemTooltipsCanBePressed) {
  const struct {
    const char* path;
    float tallest;  // the tallest body
    std::vector<std::vector<const char*>> rows;
  } tips[] = {
      {"UI/Tip/EquipTip", 1250, {{"btnOn", "btnLock", "btnSell"}, {"btnOn", "btnUnLock"}, {"btnChange"}, {}}},
      {"UI/Tip/MysteryTip",
       1150,
       {{"btnOn", "btnLock", "btnSell"},
        {"btnOn", "btnUnLock", "btnSell"},
        {"btnChange", "btnUp", "btnStar", "btnReset"},
        {}}},
  };
  for (const auto& t : tips) {
    SCOPED_TRACE(t.path);
    Node* tip = Load(t.path, main->tipLayer);
    ASSERT_NE(tip, nullptr);
    Node* buttons = tip->Find("buttons");
    Node* body = tip->FindDeep("TipsContainer");
    ASSERT_TRUE(buttons && body);
    body->size.y = t.tallest;
    for (const auto& row : t.rows) {
      for (size_t i = 0; i < buttons->childCount(); ++i) buttons->GetChild(i)->SetActive(false);
      for (const char* name : row) buttons->Find(name)->SetActive(true);
      std::vector<engine::Behaviour*> shown;
      for (engine::Behaviour* c : Controls(tip))
        if (c->isActiveAndEnabled()) shown.push_back(c);
      EXPECT_EQ(shown.size(), row.size() + 1) << "the row and the close background";
      for (engine::Behaviour* c : shown) EXPECT_EQ(P::CheckPress(c).block, P::Block::None) << Why(c);
    }
    Node::Destroy(tip);
  }
}
