/*
 * Keeps a tree of owned nodes and components and runs their lifecycle callbacks as the tree
 * changes. A change of activity or parent is stored first, RefreshHierarchy then carries
 * inHierarchy_ down the tree, and only after that does NotifyActive call Awake, OnEnable or
 * OnDisable. Alongside, work_ counts the listed components of a node and all below it, and
 * listDirty_ tells the scene that something changed. Destroyed nodes and components leave the tree
 * at once but are handed to the scene for burial, as code still running may hold pointers to them.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

// ---- Behaviour ----

Behaviour::~Behaviour() { Scene::Current().CancelFor(this); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && !destroyed_ && node_ && node_->inHierarchy_; }

void Behaviour::Update() {
  noUpdate_ = true;
  Relist();
}

void Behaviour::Relist() {
  bool want = node_ && !node_->destroyed_ && HasFrameWork();
  // listed_ remembers what was counted last, so a component adds at most 1 to the work_ of its
  // node and of each ancestor.
  if (want == listed_) return;
  listed_ = want;
  node_->AddWork(want ? 1 : -1);
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  // On an inactive node only the flag changes; NotifyActive reads it when the node becomes active.
  if (!node_ || !node_->activeInHierarchy()) return;
  if (on && !live_) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Awake may have disabled or destroyed the component, or enabled it through a nested call, so
    // everything is asked again.
    if (enabled_ && !live_ && !destroyed_) {
      live_ = true;
      OnEnable();
    }
  } else if (!on && live_) {
    live_ = false;
    OnDisable();
  }
}

void Behaviour::Invoke(float delaySeconds, std::function<void()> fn) {
  if (destroyed_ || !fn) return;
  auto& s = Scene::Current();
  s.delayed_.push_back({this, Time::time() + std::max(0.0f, delaySeconds), ++s.delayedSeq_, std::move(fn)});
}

bool Behaviour::IsInvoking() const { return Scene::Current().HasPending(this); }
void Behaviour::CancelInvoke() { Scene::Current().CancelFor(this); }

// ---- Node ----

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children go first, last to first, then our own components.
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

Node* Node::Create(std::string name, Node* parent) {
  auto n = std::make_unique<Node>(std::move(name));
  Node* raw = n.get();
  if (parent && !parent->destroyed_) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(n));
    raw->RefreshHierarchy();
    Scene::Current().listDirty_ = true;
  } else {
    Scene::Current().AddRoot(std::move(n));
  }
  return raw;
}

// An unchanged value ends the walk, because children depend on this node only through
// inHierarchy_.
void Node::RefreshHierarchy() {
  bool now = active_ && !destroyed_ && (!parent_ || parent_->inHierarchy_);
  if (now == inHierarchy_) return;
  inHierarchy_ = now;
  Scene::Current().listDirty_ = true;
  for (auto& c : children_) c->RefreshHierarchy();
}

void Node::AddWork(int delta) {
  for (Node* n = this; n; n = n->parent_) n->work_ += delta;
  Scene::Current().listDirty_ = true;
}

void Node::SetActive(bool on) {
  if (active_ == on || destroyed_) return;
  // Must be read before RefreshHierarchy. Switching a node on under an inactive parent leaves
  // inHierarchy_ false, so old and new agree and no callback runs.
  bool was = inHierarchy_;
  active_ = on;
  RefreshHierarchy();
  PropagateActive(was);
}

void Node::PropagateActive(bool wasActive) {
  if (inHierarchy_ != wasActive) NotifyActive(inHierarchy_);
}

void Node::NotifyActive(bool nowActive) {
  // Snapshots: callbacks may add or destroy components and children.
  std::vector<Behaviour*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Behaviour* b : comps) {
    // A callback may have switched the node back; that nested change has done its own notifying,
    // so the rest of this pass is skipped.
    if (b->destroyed_ || activeInHierarchy() != nowActive) continue;
    if (nowActive) {
      if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
      }
      if (b->enabled_ && !b->live_ && !b->destroyed_ && activeInHierarchy()) {
        b->live_ = true;
        b->OnEnable();
      }
    } else if (b->live_) {
      b->live_ = false;
      b->OnDisable();
    }
  }
  std::vector<Node*> kids;
  for (auto& c : children_) kids.push_back(c.get());
  for (Node* k : kids)
    if (!k->destroyed_ && k->parent_ == this && k->active_ && k->activeInHierarchy() == nowActive)
      k->NotifyActive(nowActive);
}

void Node::Attach(std::unique_ptr<Behaviour> c) {
  Behaviour* b = c.get();
  b->node_ = this;
  components_.push_back(std::move(c));
  b->Relist();
  if (activeInHierarchy()) {
    b->awoken_ = true;
    b->Awake();
    if (b->enabled_ && !b->destroyed_ && activeInHierarchy()) {
      b->live_ = true;
      b->OnEnable();
    }
  }
}

// Disables (when live) and destroys one component; its memory goes at the end of the frame.
void Node::EndComponent(Behaviour* b) {
  if (b->live_) {
    b->live_ = false;
    b->OnDisable();
  }
  // Set before OnDestroy, which can then no longer schedule anything through Invoke. A component
  // that never had its Awake gets no OnDestroy either.
  b->destroyed_ = true;
  b->Relist();
  if (b->awoken_) b->OnDestroy();
  Scene::Current().CancelFor(b);
}

void Node::DestroyComponent(Behaviour* b) {
  if (!b || b->destroyed_ || b->node_ != this) return;
  EndComponent(b);
  auto it = std::find_if(components_.begin(), components_.end(),
                         [b](const std::unique_ptr<Behaviour>& p) { return p.get() == b; });
  if (it != components_.end()) {
    auto owned = std::move(*it);
    components_.erase(it);
    Scene::Current().listDirty_ = true;
    Scene::Current().BuryComponent(std::move(owned));
  }
}

void Node::MarkDestroyed() {
  destroyed_ = true;
  // The whole subtree turns inactive before the first callback runs. Components then end from the
  // bottom up: children from last to first, this node's own after them.
  RefreshHierarchy();
  for (size_t i = children_.size(); i-- > 0;) {
    Node* k = children_[i].get();
    if (!k->destroyed_) k->MarkDestroyed();
  }
  std::vector<Behaviour*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Behaviour* b : comps)
    if (!b->destroyed_) EndComponent(b);
}

void Node::Destroy(Node* node) {
  if (!node || node->destroyed_) return;
  node->MarkDestroyed();
  auto owned = node->Detach();
  if (owned) Scene::Current().Bury(std::move(owned));
}

std::unique_ptr<Node> Node::Detach() {
  std::unique_ptr<Node> out;
  Scene::Current().listDirty_ = true;
  if (parent_) {
    // Takes the subtree's count off every former ancestor while parent_ still leads to them; Adopt
    // adds it to the new ones.
    if (work_) parent_->AddWork(-work_);
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [this](const std::unique_ptr<Node>& p) { return p.get() == this; });
    if (it != v.end()) {
      out = std::move(*it);
      v.erase(it);
    }
    parent_ = nullptr;
  } else {
    out = Scene::Current().TakeRoot(this);
  }
  return out;
}

void Node::Adopt(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (raw->work_) AddWork(raw->work_);
  raw->RefreshHierarchy();
  Scene::Current().listDirty_ = true;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (destroyed_ || parent == parent_) return;
  // A node moved under itself or a descendant would form a ring that owns itself and hangs from no
  // root.
  if (parent && (parent == this || parent->IsChildOf(this) || parent->destroyed_)) return;
  bool was = inHierarchy_;
  // World values are computed through the parent chain, so they must be read before Detach.
  Vec3 wp = WorldPosition();
  Vec3 ws = LossyScale();
  float wr = WorldRotation();
  auto owned = Detach();
  if (!owned) return;
  if (parent) parent->Adopt(std::move(owned));
  else Scene::Current().AddRoot(std::move(owned));
  if (worldPositionStays) {
    Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    // World scale 6 under a parent scale of 2 gives local 3, and world rotation 90 under 30 gives
    // 60. A parent scale of zero cannot be divided out, so the world value is stored as it is.
    localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    localRotation = wr - (parent ? parent->WorldRotation() : 0.0f);
    SetWorldPosition(wp);
  }
  // Comes last, so that callbacks see the new parent and the final position.
  PropagateActive(was);
}

int Node::GetSiblingIndex() const {
  const auto& v = parent_ ? parent_->children_ : Scene::Current().roots_;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  auto& v = parent_ ? parent_->children_ : Scene::Current().roots_;
  int cur = GetSiblingIndex();
  if (cur >= static_cast<int>(v.size())) return;
  int target = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
  if (target == cur) return;
  auto owned = std::move(v[cur]);
  v.erase(v.begin() + cur);
  // target is the index after the move: in A B C D, moving A to 2 gives B C A D. It is at most the
  // shortened list's size, so the insert stays in range.
  v.insert(v.begin() + target, std::move(owned));
  Scene::Current().listDirty_ = true;
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// Empty parts are skipped, so "a//b" and "/a/b" both mean "a/b", and an empty path returns this
// node. The first child of a matching name is taken without going back: a second "a" that holds
// "b" is not tried.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  size_t pos = 0;
  while (pos <= path.size() && cur) {
    size_t slash = path.find('/', pos);
    std::string_view part = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (!part.empty()) {
      const Node* next = nullptr;
      for (auto& c : cur->children_)
        if (!c->destroyed_ && c->name_ == part) {
          next = c.get();
          break;
        }
      cur = next;
    }
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view name) const {
  for (auto& c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c.get();
    if (Node* f = c->FindDeep(name)) return f;
  }
  return nullptr;
}

std::string Node::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

std::string Node::PathFrom(const Node* ancestor) const {
  if (!IsChildOf(ancestor)) return {};
  std::string out = name_;
  for (const Node* n = parent_; n && n != ancestor; n = n->parent_) out = n->name_ + "/" + out;
  return out;
}

Vec3 Node::LossyScale() const {
  Vec3 s = localScale;
  for (const Node* n = parent_; n; n = n->parent_)
    s = {s.x * n->localScale.x, s.y * n->localScale.y, s.z * n->localScale.z};
  return s;
}

float Node::WorldRotation() const {
  float r = localRotation;
  for (const Node* n = parent_; n; n = n->parent_) r += n->localRotation;
  return r;
}

namespace {
Vec3 Rotate(const Vec3& v, float degrees) {
  if (degrees == 0) return v;
  double rad = degrees * 3.14159265358979323846 / 180.0;
  float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// The parent's scale applies first, then its rotation, then its position. With a parent at (10,
// 0), scale 2 and rotation 90, local (3, 0) becomes (6, 0), then (0, 6), then (10, 6).
Vec3 Node::WorldPosition() const {
  if (!parent_) return localPosition;
  Vec3 ps = parent_->LossyScale();
  Vec3 scaled{localPosition.x * ps.x, localPosition.y * ps.y, localPosition.z * ps.z};
  return parent_->WorldPosition() + Rotate(scaled, parent_->WorldRotation());
}

// Undoes the steps of WorldPosition in reverse order: (10, 6) under that same parent gives (0, 6),
// then (6, 0), then (3, 0). An axis with parent scale zero is left undivided.
void Node::SetWorldPosition(const Vec3& p) {
  if (!parent_) {
    localPosition = p;
    return;
  }
  Vec3 d = Rotate(p - parent_->WorldPosition(), -parent_->WorldRotation());
  Vec3 ps = parent_->LossyScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  localPosition = {div(d.x, ps.x), div(d.y, ps.y), div(d.z, ps.z)};
}

}  // namespace engine
