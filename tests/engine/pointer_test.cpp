#include "engine/Pointer.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "tests/support/TestSupport.h"

namespace engine {
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "[" << r.xMin << ", " << r.yMin << " .. " << r.xMax << ", " << r.yMax << "]";
}
}  // namespace engine

using namespace engine;
namespace P = engine::Pointer;

namespace {

Node* Box(const std::string& name, Node* parent, Vec2 size, Vec2 pos = {}) {
  return testsupport::RectNode(name, parent, size, pos);
}

Image* Picture(Node* n, bool raycast = true) {
  auto* im = n->AddComponent<Image>();
  im->raycastTarget = raycast;
  return im;
}

// A button that counts its clicks, with the usual picture under it.
struct Counted {
  Button* button = nullptr;
  int clicks = 0;
};
void MakeButton(Counted& c, Node* n) {
  Picture(n);
  c.button = n->AddComponent<Button>();
  c.button->onClick.AddListener([&c] { ++c.clicks; });
}

}  // namespace

using PointerTest = testsupport::CanvasTest;

TEST_F(PointerTest, PlacesByCentreOffsetsThroughScaleAndMirror) {
  Node* panel = Box("panel", layer, {400, 300}, {100, 200});
  Node* child = Box("child", panel, {100, 50}, {-50, 20});
  EXPECT_EQ(P::RectOf(child), (Rect{0, 195, 100, 245}));
  panel->localScale = {0.5f, 2, 1};
  EXPECT_EQ(P::RectOf(panel), (Rect{0, -100, 200, 500}));
  EXPECT_EQ(P::RectOf(child), (Rect{50, 190, 100, 290}));
  panel->localScale = {-1, 1, 1};  // a mirrored parent keeps its children's sizes positive
  EXPECT_EQ(P::RectOf(child), (Rect{100, 195, 200, 245}));
  // A node that is not a rectangle has no size, and its children sit around its position.
  Node* point = Node::Create("point", layer);
  point->localPosition = {10, 10, 0};
  EXPECT_TRUE(P::RectOf(point).empty());
  EXPECT_EQ(P::RectOf(Box("in", point, {20, 20})), (Rect{0, 0, 20, 20}));
}

TEST_F(PointerTest, LayoutGroupsPlaceShownChildrenAsTheirPassWould) {
  Node* grid = Box("grid", layer, {330, 0}, {0, 100});
  auto* g = grid->AddComponent<LayoutGroup>();
  g->kind = LayoutGroup::Kind::Grid;
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  std::vector<Node*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Box("c" + std::to_string(i), grid, {80, 80}));
  cells[1]->SetActive(false);  // takes no cell
  // Before any layout pass: three columns fit; the group is as tall as its two rows.
  EXPECT_EQ(P::RectOf(grid), (Rect{-165, 47.5f, 165, 152.5f}));
  struct Case {
    int cell;
    Rect rect;
  } cases[] = {
      {0, {-165, 102.5f, -65, 152.5f}},
      {2, {-55, 102.5f, 45, 152.5f}},
      {3, {55, 102.5f, 155, 152.5f}},
      {4, {-165, 47.5f, -65, 97.5f}},  // second row
  };
  for (const Case& c : cases) EXPECT_EQ(P::RectOf(cells[c.cell]), c.rect) << c.cell;
  // The layout pass agrees.
  g->ForceLayout();
  for (const Case& c : cases) EXPECT_EQ(P::RectOf(cells[c.cell]), c.rect) << "after the pass " << c.cell;

  // A row: showing a hidden button moves the ones after it along.
  Node* row = Box("row", layer, {550, 80}, {0, -560});
  auto* h = row->AddComponent<LayoutGroup>();
  h->kind = LayoutGroup::Kind::Horizontal;
  h->spacing = {10, 0};
  Node* a = Box("a", row, {120, 64});
  Node* b = Box("b", row, {120, 64});
  Node* c = Box("c", row, {120, 64});
  b->SetActive(false);
  EXPECT_EQ(P::RectOf(c), (Rect{-145, -592, -25, -528}));
  b->SetActive(true);
  EXPECT_EQ(P::RectOf(a), (Rect{-275, -592, -155, -528}));
  EXPECT_EQ(P::RectOf(c), (Rect{-15, -592, 105, -528}));
}

TEST_F(PointerTest, APressReachesTheTopmostTargetAndItsControl) {
  Counted below, above;
  MakeButton(below, Box("below", layer, {200, 100}));
  Node* cover = Box("cover", layer, {200, 100}, {-50, 0});  // covers the left three quarters
  Image* coverImage = Picture(cover);

  EXPECT_EQ(P::TargetAt({0, 0}), cover);
  EXPECT_EQ(P::PressAt({0, 0}), nullptr);
  P::Check c = P::CheckPress(below.button);
  ASSERT_EQ(c.block, P::Block::None) << "the uncovered quarter";
  EXPECT_GT(c.point.x, 50);
  EXPECT_EQ(P::PressAt(c.point), below.button);
  EXPECT_EQ(below.clicks, 1);

  cover->localPosition = {};  // now all of it
  c = P::CheckPress(below.button);
  EXPECT_EQ(c.block, P::Block::Covered);
  EXPECT_EQ(c.coveredBy, cover);
  EXPECT_EQ(P::Describe(c), "covered by winLayer/cover");

  coverImage->raycastTarget = false;  // drawn, but lets presses through
  c = P::CheckPress(below.button);
  EXPECT_EQ(c.block, P::Block::None);
  EXPECT_EQ(c.point, (Vec2{0, 0}));
  EXPECT_EQ(P::PressAt({0, 0}), below.button);
  EXPECT_EQ(below.clicks, 2);

  // A picture on a button sends its presses to the button; a button on a button takes its own.
  Node* icon = Box("icon", below.button->node(), {40, 40}, {-60, 0});
  Picture(icon);
  EXPECT_EQ(P::ControlAt({-60, 0}), below.button);
  MakeButton(above, Box("inner", below.button->node(), {40, 40}, {60, 0}));
  EXPECT_EQ(P::PressAt({60, 0}), above.button);
  EXPECT_EQ(above.clicks, 1);
  EXPECT_EQ(below.clicks, 2);
}

TEST_F(PointerTest, ANonInteractableButtonTakesThePressAndDoesNothing) {
  Counted below, off;
  MakeButton(below, Box("below", layer, {200, 100}));
  MakeButton(off, Box("off", layer, {200, 100}));
  off.button->interactable = false;
  EXPECT_EQ(P::PressAt({0, 0}), nullptr);
  EXPECT_EQ(below.clicks + off.clicks, 0);
  EXPECT_EQ(P::CheckPress(off.button).block, P::Block::NotInteractable);
  P::Check c = P::CheckPress(below.button);
  EXPECT_EQ(c.block, P::Block::Covered);
  EXPECT_EQ(c.coveredBy, off.button->node());
  // Switched on again, it takes the press as usual.
  off.button->interactable = true;
  EXPECT_EQ(P::PressAt({0, 0}), off.button);
  EXPECT_EQ(off.clicks, 1);
}

TEST_F(PointerTest, TheTopmostOfTwoModalWindowsTakesEveryPress) {
  Counted first, second;
  auto window = [&](const std::string& name, Counted& ok, float y) {
    Node* w = Box(name, layer, {720, 1280});
    Picture(Box("mask", w, {720, 1280}));
    MakeButton(ok, Box("yesBtn", w, {180, 70}, {0, y}));
    return w;
  };
  Node* a = window("A", first, -120);
  Node* b = window("B", second, 120);
  EXPECT_EQ(P::PressAt({0, -120}), nullptr);
  EXPECT_EQ(P::PressAt({0, 120}), second.button);
  EXPECT_EQ(first.clicks, 0);
  P::Check c = P::CheckPress(first.button);
  EXPECT_EQ(c.block, P::Block::Covered);
  EXPECT_EQ(c.coveredBy, b->Find("mask"));
  EXPECT_EQ(P::Describe(c), "covered by winLayer/B");
  // Brought to the front, the first window is on top.
  a->SetAsLastSibling();
  EXPECT_EQ(P::CheckPress(first.button).block, P::Block::None);
  EXPECT_EQ(P::CheckPress(second.button).coveredBy, a->Find("mask"));
  // A later layer is above every window of an earlier one.
  Node* top = Box("topLayer", canvas, {720, 1280});
  Picture(Box("Alert", top, {720, 1280}));
  EXPECT_EQ(P::Describe(P::CheckPress(first.button)), "covered by topLayer/Alert");
  EXPECT_EQ(P::TargetAt({0, -120}), top->Find("Alert"));
  // Outside the canvas nothing is drawn, so nothing is hit.
  EXPECT_EQ(P::TargetAt({0, 700}), nullptr);
}

TEST_F(PointerTest, AScrollViewClipsItsContentAndMovesItWithTheScrollPosition) {
  Node* view = Box("scroll", layer, {200, 200}, {0, 100});
  auto* scroll = view->AddComponent<ScrollRect>();
  Node* content = Box("content", view, {0, 0});  // as wide as the view, as tall as its rows
  auto* list = content->AddComponent<LayoutGroup>();
  list->kind = LayoutGroup::Kind::Vertical;
  scroll->content = content;
  std::vector<Counted> rows(5);
  for (int i = 0; i < 5; ++i) MakeButton(rows[i], Box("row" + std::to_string(i), content, {200, 100}));

  struct Case {
    float position;  // 1 top, 0 bottom
    std::vector<P::Block> blocks;
  } cases[] = {
      {1, {P::Block::None, P::Block::None, P::Block::OffScreen, P::Block::OffScreen, P::Block::OffScreen}},
      {0, {P::Block::OffScreen, P::Block::OffScreen, P::Block::OffScreen, P::Block::None, P::Block::None}},
      {0.5f, {P::Block::OffScreen, P::Block::None, P::Block::None, P::Block::None, P::Block::OffScreen}},
  };
  for (const Case& c : cases) {
    scroll->verticalNormalizedPosition = c.position;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(P::CheckPress(rows[i].button).block, c.blocks[i]) << c.position << " row " << i;
  }
  // Half way down, the second and fourth rows show half of themselves; a press on the hidden
  // half reaches nothing.
  EXPECT_EQ(P::RectOf(rows[1].button->node()), (Rect{-100, 150, 100, 250}));
  EXPECT_EQ(P::VisibleRectOf(rows[1].button->node()), (Rect{-100, 150, 100, 200}));
  EXPECT_EQ(P::CheckPress(rows[1].button).point, (Vec2{0, 175}));
  EXPECT_EQ(P::TargetAt({0, 220}), nullptr);
  // Scrolled back to the top, the first row is there again.
  scroll->ScrollToTop();
  EXPECT_EQ(P::PressAt(P::CheckPress(rows[0].button).point), rows[0].button);
  EXPECT_EQ(rows[0].clicks, 1);
}

TEST_F(PointerTest, CheckPressSaysWhyAControlCannotBePressed) {
  Counted c;
  Node* panel = Box("panel", layer, {400, 400});
  MakeButton(c, Box("btn", panel, {100, 60}));
  struct Case {
    const char* name;
    std::function<void()> change, undo;
    P::Block block;
    const char* text;
  } cases[] = {
      {"hidden parent", [&] { panel->SetActive(false); }, [&] { panel->SetActive(true); }, P::Block::Inactive,
       "not visible"},
      {"disabled", [&] { c.button->SetEnabled(false); }, [&] { c.button->SetEnabled(true); }, P::Block::Inactive,
       "not visible"},
      {"switched off", [&] { c.button->interactable = false; }, [&] { c.button->interactable = true; },
       P::Block::NotInteractable, "not interactable"},
      {"off the canvas",
       [&] {
         panel->localPosition = {0, 900, 0};
       },
       [&] { panel->localPosition = {}; }, P::Block::OffScreen, "not visible (off screen or scrolled out of view)"},
      {"no size", [&] { c.button->node()->size = {}; },
       [&] {
         c.button->node()->size = {100, 60};
       },
       P::Block::OffScreen, "not visible (off screen or scrolled out of view)"},
      {"nothing in the way", [] {}, [] {}, P::Block::None, "pressable"},
  };
  for (const Case& k : cases) {
    k.change();
    P::Check check = P::CheckPress(c.button);
    EXPECT_EQ(check.block, k.block) << k.name;
    EXPECT_EQ(P::Describe(check), k.text) << k.name;
    k.undo();
  }
  EXPECT_EQ(P::CheckPress(nullptr).block, P::Block::Inactive);

  // Half over the canvas edge it is pressed on the half that shows.
  panel->localPosition = {0, 640, 0};
  P::Check edge = P::CheckPress(c.button);
  EXPECT_EQ(edge.block, P::Block::None);
  EXPECT_EQ(edge.point, (Vec2{0, 625}));
  // A root that is covered by another root names it.
  Node* sheet = Box("sheet", nullptr, {720, 1280});
  Picture(sheet);
  EXPECT_EQ(P::Describe(P::CheckPress(c.button)), "covered by sheet");
}

TEST_F(PointerTest, PressAtClicksButtonsFlipsTogglesAndOnlyReachesTheRest) {
  Counted b;
  MakeButton(b, Box("btn", layer, {100, 100}, {-200, 0}));
  auto* toggle = Box("toggle", layer, {100, 100}, {0, 0})->AddComponent<Toggle>();
  auto* drop = Box("drop", layer, {100, 100}, {200, 0})->AddComponent<Dropdown>();
  drop->options = {"一", "二"};
  std::vector<bool> flips;
  toggle->onValueChanged.AddListener([&](bool on) { flips.push_back(on); });

  EXPECT_EQ(P::PressAt({-200, 0}), b.button);
  EXPECT_EQ(P::PressAt({0, 0}), toggle);
  EXPECT_EQ(P::PressAt({10, 10}), toggle);
  EXPECT_EQ(P::PressAt({200, 0}), drop);
  EXPECT_EQ(P::PressAt({0, 300}), nullptr);
  EXPECT_EQ(b.clicks, 1);
  EXPECT_EQ(flips, (std::vector<bool>{true, false}));
  EXPECT_EQ(drop->value(), 0);
}
