#include "engine/Pointer.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Widgets.h"

namespace engine {

Rect Rect::Intersect(const Rect& o) const {
  return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
}

namespace Pointer {

namespace {

struct Placed {
  Vec2 centre;
  Vec2 scale{1, 1};
  Vec2 size;
};

Placed Place(const Node* n) {
  if (!n) return {};
  Placed p;
  const Node* parent = n->parent();
  if (!parent) {
    p.centre = {n->localPosition.x, n->localPosition.y};
    p.scale = {n->localScale.x, n->localScale.y};
  } else {
    Placed pp = Place(parent);
    p.scale = {pp.scale.x * n->localScale.x, pp.scale.y * n->localScale.y};
    Vec2 half{n->size.x * p.scale.x / 2, n->size.y * p.scale.y / 2};
    auto* layout = parent->GetComponent<LayoutGroup>();
    auto* scroll = parent->GetComponent<ScrollRect>();
    if (layout && layout->enabled()) {
      // Placed by the top-left corner, from the group's top-left corner.
      float left = pp.centre.x - pp.size.x / 2, top = pp.centre.y + pp.size.y / 2;
      p.centre = {left + n->localPosition.x * pp.scale.x + half.x, top + n->localPosition.y * pp.scale.y - half.y};
    } else if (scroll && scroll->content == n) {
      // The content hangs from the view's top-left corner and moves with the scroll position.
      float left = pp.centre.x - pp.size.x / 2, top = pp.centre.y + pp.size.y / 2;
      float overY = std::max(0.0f, half.y * 2 - pp.size.y);
      float overX = std::max(0.0f, half.x * 2 - pp.size.x);
      float dy = scroll->vertical ? (1 - scroll->verticalNormalizedPosition) * overY : 0;
      float dx = scroll->horizontal ? scroll->horizontalNormalizedPosition * overX : 0;
      float w = n->size.x > 0 ? half.x : pp.size.x / 2;
      p.centre = {left + w - dx, top - half.y + dy};
    } else {
      p.centre = {pp.centre.x + n->localPosition.x * pp.scale.x, pp.centre.y + n->localPosition.y * pp.scale.y};
    }
  }
  p.size = {n->isRect ? n->size.x * p.scale.x : 0, n->isRect ? n->size.y * p.scale.y : 0};
  return p;
}

bool IsTarget(const Node* n) {
  for (auto& c : n->components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* im = dynamic_cast<const Image*>(c.get())) {
      if (im->raycastTarget) return true;
    } else if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const Toggle*>(c.get()) ||
               dynamic_cast<const Dropdown*>(c.get()) || dynamic_cast<const InputField*>(c.get())) {
      return true;
    }
  }
  return false;
}

bool Interactable(const Behaviour* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
  if (auto* t = dynamic_cast<const Toggle*>(c)) return t->interactable;
  if (auto* d = dynamic_cast<const Dropdown*>(c)) return d->interactable;
  if (auto* f = dynamic_cast<const InputField*>(c)) return f->interactable;
  return false;
}

Behaviour* ControlOf(const Node* n) {
  for (; n; n = n->parent())
    for (auto& c : n->components()) {
      if (c->destroyed() || !c->enabled()) continue;
      Behaviour* b = c.get();
      if (dynamic_cast<Button*>(b) || dynamic_cast<Toggle*>(b) || dynamic_cast<Dropdown*>(b) ||
          dynamic_cast<InputField*>(b))
        return b;
    }
  return nullptr;
}

// Pre-order walk of the active tree, clipping by scroll views: the last hit is the topmost.
void Hit(const Node* n, Vec2 p, const Rect& clip, const Node*& top) {
  if (!n->activeSelf()) return;
  Rect r = RectOf(n);
  if (IsTarget(n) && r.Intersect(clip).Contains(p) && !r.Intersect(clip).empty()) top = n;
  Rect inner = clip;
  if (auto* s = n->GetComponent<ScrollRect>(); s && s->enabled()) inner = clip.Intersect(r);
  for (size_t i = 0; i < n->childCount(); ++i) Hit(n->GetChild(i), p, inner, top);
}

Rect Everything() { return {-1e9f, -1e9f, 1e9f, 1e9f}; }

}  // namespace

Rect RectOf(const Node* n) {
  Placed p = Place(n);
  return {p.centre.x - p.size.x / 2, p.centre.y - p.size.y / 2, p.centre.x + p.size.x / 2, p.centre.y + p.size.y / 2};
}

Rect VisibleRectOf(const Node* n) {
  Rect r = RectOf(n);
  for (const Node* a = n->parent(); a; a = a->parent()) {
    if (auto* s = a->GetComponent<ScrollRect>(); s && s->enabled()) r = r.Intersect(RectOf(a));
    if (!a->parent() && a->isRect) r = r.Intersect(RectOf(a));
  }
  return r;
}

Node* TargetAt(Vec2 p) {
  const Node* top = nullptr;
  for (auto& root : Scene::Current().roots()) {
    Rect clip = root->isRect ? RectOf(root.get()) : Everything();
    Hit(root.get(), p, clip, top);
  }
  return const_cast<Node*>(top);
}

Behaviour* ControlAt(Vec2 p) {
  Node* t = TargetAt(p);
  Behaviour* c = t ? ControlOf(t) : nullptr;
  return c && Interactable(c) ? c : nullptr;
}

Check CheckPress(const Behaviour* control) {
  Check c;
  if (!control || !control->isActiveAndEnabled()) {
    c.block = Block::Inactive;
    return c;
  }
  if (!Interactable(control)) {
    c.block = Block::NotInteractable;
    return c;
  }
  Rect v = VisibleRectOf(control->node());
  if (v.empty()) {
    c.block = Block::OffScreen;
    return c;
  }
  // The centre first, then a grid over the visible part.
  std::vector<Vec2> points{v.center()};
  constexpr int kSteps = 6;
  for (int i = 1; i < kSteps; ++i)
    for (int j = 1; j < kSteps; ++j)
      points.push_back({v.xMin + v.width() * i / kSteps, v.yMin + v.height() * j / kSteps});
  for (Vec2 p : points)
    if (ControlAt(p) == control) {
      c.point = p;
      return c;
    }
  c.block = Block::Covered;
  c.coveredBy = TargetAt(v.center());
  return c;
}

Behaviour* PressAt(Vec2 p) {
  Behaviour* c = ControlAt(p);
  if (auto* b = dynamic_cast<Button*>(c)) b->Click();
  else if (auto* t = dynamic_cast<Toggle*>(c)) t->Click();
  return c;
}

std::string Describe(const Check& c) {
  switch (c.block) {
    case Block::None: return "pressable";
    case Block::Inactive: return "not visible";
    case Block::NotInteractable: return "not interactable";
    case Block::OffScreen: return "not visible (off screen or scrolled out of view)";
    case Block::Covered: {
      if (!c.coveredBy) return "covered";
      // Name the window: the covering node's ancestor two levels below its root.
      std::vector<const Node*> chain;
      for (const Node* a = c.coveredBy; a; a = a->parent()) chain.push_back(a);
      std::reverse(chain.begin(), chain.end());
      std::string name;
      for (size_t i = 1; i < chain.size() && i <= 2; ++i) name += (name.empty() ? "" : "/") + chain[i]->name();
      return "covered by " + (name.empty() ? chain.front()->name() : name);
    }
  }
  return "";
}

}  // namespace Pointer
}  // namespace engine
