#include "engine/Pointer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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
  Vec2 scale{1, 1};  // signed: a mirrored parent mirrors where its children sit
  Vec2 own;  // the node's size in its own units
  Vec2 size;  // on screen, never negative
};

bool Live(const Behaviour* b) { return !b->destroyed() && b->enabled(); }

bool IsControl(const Behaviour* b) {
  return dynamic_cast<const Button*>(b) || dynamic_cast<const Toggle*>(b) || dynamic_cast<const Dropdown*>(b) ||
         dynamic_cast<const InputField*>(b);
}

bool Interactable(const Behaviour* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
  if (auto* t = dynamic_cast<const Toggle*>(c)) return t->interactable;
  if (auto* d = dynamic_cast<const Dropdown*>(c)) return d->interactable;
  if (auto* f = dynamic_cast<const InputField*>(c)) return f->interactable;
  return false;
}

bool IsTarget(const Node* n) {
  for (auto& c : n->components()) {
    if (!Live(c.get())) continue;
    if (auto* im = dynamic_cast<const Image*>(c.get())) {
      if (im->raycastTarget) return true;
    } else if (IsControl(c.get())) {
      return true;
    }
  }
  return false;
}

Behaviour* ControlOf(const Node* n) {
  for (; n; n = n->parent())
    for (auto& c : n->components())
      if (Live(c.get()) && IsControl(c.get())) return c.get();
  return nullptr;
}

const LayoutGroup* LayoutOf(const Node* n) {
  auto* l = n->GetComponent<LayoutGroup>();
  return l && l->enabled() ? l : nullptr;
}

// A node's size in its own units; a layout group is as tall as its shown children need.
Vec2 OwnSize(const Node* n) {
  if (!n->isRect) return {};
  Vec2 s = n->size;
  if (const LayoutGroup* l = LayoutOf(n)) {
    LayoutCursor cursor(*l);
    for (size_t i = 0; i < n->childCount(); ++i) {
      const Node* kid = n->GetChild(i);
      if (!kid->activeSelf()) continue;
      Vec2 size = kid->size;
      cursor.Next(size);
    }
    s.y = cursor.height();
  }
  return s;
}

// A node at `offset` (its centre from its parent's centre, in the parent's units).
Placed Put(const Placed& parent, const Node* n, Vec2 own, Vec2 offset) {
  Placed p;
  p.scale = {parent.scale.x * n->localScale.x, parent.scale.y * n->localScale.y};
  p.centre = {parent.centre.x + offset.x * parent.scale.x, parent.centre.y + offset.y * parent.scale.y};
  p.own = own;
  p.size = {std::fabs(own.x * p.scale.x), std::fabs(own.y * p.scale.y)};
  return p;
}

Placed PlaceRoot(const Node* n) { return Put(Placed{}, n, OwnSize(n), {n->localPosition.x, n->localPosition.y}); }

float Unit(float v) { return v >= 0 && v <= 1 ? v : v > 1 ? 1.0f : 0.0f; }  // NaN reads as 0

// Places the children of one node, taken in order (shown children only).
class ChildPlacer {
 public:
  ChildPlacer(const Placed& parent, const Node* node)
      : parent_(parent), layout_(LayoutOf(node)), scroll_(node->GetComponent<ScrollRect>()) {
    if (layout_) cursor_.emplace(*layout_);
  }

  Placed Next(const Node* n) {
    const Vec2 ls{n->localScale.x, n->localScale.y};
    const Vec2 view = parent_.own;
    if (scroll_ && scroll_->content == n) {
      // Hangs from the view's top-left corner; scrolling moves it by the part that overflows.
      Vec2 own = OwnSize(n);
      if (!(own.x > 0)) own.x = view.x;
      const Vec2 drawn{std::fabs(own.x * ls.x), std::fabs(own.y * ls.y)};
      const float overX = std::max(0.0f, drawn.x - view.x), overY = std::max(0.0f, drawn.y - view.y);
      const float dx = scroll_->horizontal ? Unit(scroll_->horizontalNormalizedPosition) * overX : 0;
      const float dy = scroll_->vertical ? (1 - Unit(scroll_->verticalNormalizedPosition)) * overY : 0;
      if (cursor_) Skip(n);
      return Put(parent_, n, own, {-view.x / 2 + drawn.x / 2 - dx, view.y / 2 - drawn.y / 2 + dy});
    }
    if (cursor_) {
      Vec2 slot = n->size;
      const Vec2 at = cursor_->Next(slot);
      const Vec2 own = layout_->kind == LayoutGroup::Kind::Grid ? slot : OwnSize(n);
      const Vec2 drawn{std::fabs(own.x * ls.x), std::fabs(own.y * ls.y)};
      return Put(parent_, n, own, {-view.x / 2 + at.x + drawn.x / 2, view.y / 2 + at.y - drawn.y / 2});
    }
    return Put(parent_, n, OwnSize(n), {n->localPosition.x, n->localPosition.y});
  }

  // Takes a shown child's slot without placing it.
  void Skip(const Node* n) {
    Vec2 slot = n->size;
    if (cursor_) cursor_->Next(slot);
  }

 private:
  const Placed& parent_;
  const LayoutGroup* layout_;
  const ScrollRect* scroll_;
  std::optional<LayoutCursor> cursor_;
};

Placed Place(const Node* n) {
  const Node* parent = n->parent();
  if (!parent) return PlaceRoot(n);
  const Placed pp = Place(parent);
  ChildPlacer placer(pp, parent);
  // Only a layout needs the shown siblings before the node.
  if (LayoutOf(parent) && n->activeSelf())
    for (size_t i = 0; i < parent->childCount(); ++i) {
      const Node* kid = parent->GetChild(i);
      if (kid == n) break;
      if (kid->activeSelf()) placer.Skip(kid);
    }
  return placer.Next(n);
}

Rect RectFrom(const Placed& p) {
  return {p.centre.x - p.size.x / 2, p.centre.y - p.size.y / 2, p.centre.x + p.size.x / 2, p.centre.y + p.size.y / 2};
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

// Visits every shown node in draw order with the part of it that is drawn, skipping the
// subtrees that a scroll view clips away from `region`.
template <class Visit>
void Walk(const Node* n, const Placed& p, Rect clip, const Rect& region, Visit& visit) {
  const Rect r = RectFrom(p);
  visit(n, r.Intersect(clip));
  if (n->childCount() == 0) return;
  if (n->GetComponent<ScrollRect>()) {
    clip = clip.Intersect(r);
    if (!Overlaps(clip, region)) return;
  }
  ChildPlacer placer(p, n);
  for (size_t i = 0; i < n->childCount(); ++i) {
    const Node* c = n->GetChild(i);
    if (c->activeSelf()) Walk(c, placer.Next(c), clip, region, visit);
  }
}

template <class Visit>
void WalkScene(const Rect& region, Visit visit) {
  if (!Overlaps(kCanvas, region)) return;
  for (auto& root : Scene::Current().roots())
    if (!root->destroyed() && root->activeSelf()) Walk(root.get(), PlaceRoot(root.get()), kCanvas, region, visit);
}

struct Drawn {
  const Node* node;
  Rect visible;
  const Behaviour* control;  // where a press on it goes
};

}  // namespace

Rect RectOf(const Node* n) { return n ? RectFrom(Place(n)) : Rect{}; }

Rect VisibleRectOf(const Node* n) {
  if (!n) return {};
  Rect r = RectOf(n).Intersect(kCanvas);
  for (const Node* a = n->parent(); a; a = a->parent())
    if (a->GetComponent<ScrollRect>()) r = r.Intersect(RectOf(a));
  return r;
}

Node* TargetAt(Vec2 p) {
  const Node* top = nullptr;
  WalkScene({p.x, p.y, p.x, p.y}, [&](const Node* n, const Rect& visible) {
    if (!visible.empty() && visible.Contains(p) && IsTarget(n)) top = n;
  });
  return const_cast<Node*>(top);
}

Behaviour* ControlAt(Vec2 p) {
  Node* t = TargetAt(p);
  Behaviour* c = t ? ControlOf(t) : nullptr;
  return c && Interactable(c) ? c : nullptr;
}

Check CheckPress(const Behaviour* control) {
  Check c;
  if (!control || !control->node() || control->destroyed() || !control->isActiveAndEnabled()) {
    c.block = Block::Inactive;
    return c;
  }
  if (!Interactable(control)) {
    c.block = Block::NotInteractable;
    return c;
  }
  const Node* node = control->node();
  const Rect v = VisibleRectOf(node);
  if (v.empty()) {
    c.block = Block::OffScreen;
    return c;
  }
  // The raycast targets drawn from the control's node up that overlap its visible part; the
  // control's node comes first, so every point of that part reaches one of them.
  thread_local std::vector<Drawn> above;
  above.clear();
  bool reached = false;
  WalkScene(v, [&](const Node* n, const Rect& visible) {
    reached = reached || n == node;
    if (reached && !visible.empty() && Overlaps(visible, v) && IsTarget(n)) above.push_back({n, visible, ControlOf(n)});
  });
  auto topAt = [&](Vec2 p) -> const Drawn* {
    for (size_t i = above.size(); i-- > 0;)
      if (above[i].visible.Contains(p)) return &above[i];
    return nullptr;
  };
  auto reaches = [&](Vec2 p) {
    const Drawn* d = topAt(p);
    return d && d->control == control;
  };
  const Vec2 mid = v.center();
  if (reaches(mid)) {
    c.point = mid;
    return c;
  }
  // The edges of everything over it cut its visible part into cells that are each wholly
  // reached by one target: the largest cell that reaches the control is where to press.
  thread_local std::vector<float> xs, ys;
  xs.assign({v.xMin, v.xMax});
  ys.assign({v.yMin, v.yMax});
  for (const Drawn& d : above) {
    for (float x : {d.visible.xMin, d.visible.xMax})
      if (x > v.xMin && x < v.xMax) xs.push_back(x);
    for (float y : {d.visible.yMin, d.visible.yMax})
      if (y > v.yMin && y < v.yMax) ys.push_back(y);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  float best = -1;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      const float area = (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
      const Vec2 p{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
      if (area > best && reaches(p)) {
        best = area;
        c.point = p;
      }
    }
  if (best >= 0) return c;
  c.block = Block::Covered;
  const Drawn* d = topAt(mid);
  c.coveredBy = d ? d->node : nullptr;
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
      // Name the window: the covering node's ancestors one and two levels below its root
      // (a layer and the window on it), or the node itself when it is a root.
      const Node* chain[3] = {nullptr, nullptr, nullptr};
      int depth = 0;
      for (const Node* a = c.coveredBy; a; a = a->parent()) {
        chain[2] = chain[1];
        chain[1] = chain[0];
        chain[0] = a;
        ++depth;
      }
      if (depth == 1) return "covered by " + chain[0]->name();
      std::string name = chain[1]->name();
      if (depth > 2) name += "/" + chain[2]->name();
      return "covered by " + name;
    }
  }
  return "";
}

}  // namespace Pointer
}  // namespace engine
