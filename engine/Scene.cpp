/*
 * Keeps the tree of root nodes and runs frames over it. Step works from a flat list of raw
 * component pointers gathered from the tree, so nodes and components removed during a frame are
 * parked by Bury and BuryComponent and freed once the outermost frame ends. Hooks and services sit
 * in shared lists that are replaced rather than edited, which lets a callback change them while
 * they are being walked. Posted work has its own mutex; the other members are used without a lock.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

Scene& Scene::Current() {
  static Scene* s = new Scene();
  return *s;
}

void Scene::Reset() {
  // Relies on Node::Destroy taking the root out of roots_; the loop would not end otherwise.
  Scene& s = Current();
  while (!s.roots_.empty()) Node::Destroy(s.roots_.back().get());
  s.delayed_.clear();
  // A new list rather than a clear: a running Step may still be walking the old one.
  s.hooks_ = std::make_shared<std::vector<std::function<void()>>>();
  s.frameList_.clear();
  s.listDirty_ = true;
  {
    // The lock ends before FlushDestroyed, whose destructors might call Post and lock the same
    // mutex again.
    std::lock_guard<std::mutex> lk(s.postMutex_);
    s.posted_.clear();
  }
  s.FlushDestroyed();
  Time::Reset();
}

Node* Scene::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (!r->destroyed() && r->name() == name) return r.get();
  return nullptr;
}

// Depth first: a match deep under the first root wins over a second root that has the name itself.
Node* Scene::FindAnywhere(std::string_view name) const {
  for (auto& r : roots_) {
    if (r->destroyed()) continue;
    if (r->name() == name) return r.get();
    if (Node* f = r->FindDeep(name)) return f;
  }
  return nullptr;
}

void Scene::AddRoot(std::unique_ptr<Node> n) {
  Node* raw = n.get();
  raw->parent_ = nullptr;
  roots_.push_back(std::move(n));
  raw->RefreshHierarchy();
  listDirty_ = true;
}

// Ownership passes to the caller; null when n is not a root.
std::unique_ptr<Node> Scene::TakeRoot(Node* n) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [n](const std::unique_ptr<Node>& p) { return p.get() == n; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  listDirty_ = true;
  return out;
}

// Outside a frame the node is freed before this returns, so the caller's raw pointers to it are
// then dead.
void Scene::Bury(std::unique_ptr<Node> n) {
  graveyard_.push_back(std::move(n));
  if (!inFrame_) FlushDestroyed();
}

void Scene::BuryComponent(std::unique_ptr<Behaviour> b) {
  deadComponents_.push_back(std::move(b));
  if (!inFrame_) FlushDestroyed();
}

void Scene::FlushDestroyed() {
  // Freeing may run destructors that bury more; loop until nothing is left.
  while (!graveyard_.empty() || !deadComponents_.empty()) {
    // The lists are moved out first, so a destructor that buries more appends to the emptied
    // members and not to the vector being cleared.
    auto nodes = std::move(graveyard_);
    graveyard_.clear();
    auto comps = std::move(deadComponents_);
    deadComponents_.clear();
    nodes.clear();
    comps.clear();
  }
}

void Scene::CancelFor(const Behaviour* b) {
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [b](const Delayed& d) { return d.owner == b; }),
                 delayed_.end());
}

bool Scene::HasPending(const Behaviour* b) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [b](const Delayed& d) { return d.owner == b; });
}

void Scene::AddFrameHook(std::function<void()> hook) {
  auto next = std::make_shared<std::vector<std::function<void()>>>(*hooks_);
  next->push_back(std::move(hook));
  hooks_ = std::move(next);
}

int Scene::AddFrameService(int rank, std::function<void()> run) {
  auto next = std::make_shared<std::vector<FrameService>>(*services_);
  // upper_bound lands after equal ranks: adding 20 to 10, 20, 30 gives 10, 20, 20, 30 with the new
  // one third.
  auto at = std::upper_bound(next->begin(), next->end(), rank, [](int r, const FrameService& s) { return r < s.rank; });
  int id = ++lastServiceId_;
  next->insert(at, FrameService{rank, id, std::move(run)});
  services_ = std::move(next);
  return id;
}

void Scene::RemoveFrameService(int id) {
  auto next = std::make_shared<std::vector<FrameService>>(*services_);
  std::erase_if(*next, [id](const FrameService& s) { return s.id == id; });
  services_ = std::move(next);
}

void Scene::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lk(postMutex_);
  posted_.push_back(std::move(fn));
}

void Scene::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lk(postMutex_);
    // Run outside the lock, so a function may Post again; what it posts waits for the next frame.
    work.swap(posted_);
  }
  for (auto& f : work) f();
}

void Scene::RunDelayed() {
  double now = Time::time();
  std::vector<Delayed> due;
  due.swap(due_);
  due.clear();
  size_t kept = 0;
  // Compacts in place: with due times 1, 5, 2, 7 and now 3, the calls for 1 and 2 move to due, 5
  // and 7 slide to the front, kept is 2 and the tail is erased.
  for (size_t i = 0; i < delayed_.size(); ++i) {
    if (delayed_[i].due <= now) {
      due.push_back(std::move(delayed_[i]));
    } else {
      if (kept != i) delayed_[kept] = std::move(delayed_[i]);
      ++kept;
    }
  }
  delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(kept), delayed_.end());
  std::stable_sort(due.begin(), due.end(),
                   [](const Delayed& a, const Delayed& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  // The batch is already out of delayed_, so a call may schedule another without disturbing this
  // loop.
  for (auto& d : due)
    if (!d.owner->destroyed()) d.fn();
  due.clear();
  if (due_.empty()) due.swap(due_);
}

namespace {
// Unlike Gather, takes components with no frame work too, so a pause reaches them.
void Collect(Node* n, std::vector<Behaviour*>& out) {
  if (!n->activeSelf() || n->destroyed()) return;
  for (auto& c : n->components()) out.push_back(c.get());
  for (size_t i = 0; i < n->childCount(); ++i) Collect(n->GetChild(i), out);
}
}  // namespace

void Scene::Gather(Node* n, std::vector<Behaviour*>& out) const {
  // A zero count skips the children as well, so work_ has to cover the whole subtree.
  if (!n->inHierarchy_ || n->work_ == 0) return;
  for (auto& c : n->components_)
    if (c->listed_) out.push_back(c.get());
  for (auto& ch : n->children_) Gather(ch.get(), out);
}

void Scene::Step(float dt, double realDt) {
  // A frame stepped from inside a frame gathers its own list: the outer one is being walked.
  const bool nested = inFrame_;
  std::vector<Behaviour*> nestedList;
  inFrame_ = true;
  Time::BeginFrame(dt, realDt < 0 ? dt : realDt);
  RunPosted();
  std::vector<Behaviour*>& list = nested ? nestedList : frameList_;
  if (nested || listDirty_) {
    list.clear();
    for (auto& r : roots_) Gather(r.get(), list);
    if (!nested) listDirty_ = false;
  }
  // By index: the list is not rebuilt during the frame, and nothing it points to is freed.
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (b->destroyed_ || b->started_ || !b->isActiveAndEnabled()) continue;
    // Set before Start, so a frame stepped from inside Start does not start the component twice.
    b->started_ = true;
    b->Relist();
    b->Start();
  }
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (!b->destroyed_ && b->started_ && b->isActiveAndEnabled()) b->Update();
  }
  // Taken after the updates: a hook added by an Update runs in this frame, one added by a hook in
  // the next.
  auto hooks = hooks_;
  for (auto& h : *hooks) h();
  auto services = services_;
  for (const FrameService& s : *services) s.run();
  RunDelayed();
  inFrame_ = nested;
  // A nested frame must not free anything, as the outer list may still point to it.
  if (!nested) FlushDestroyed();
}

void Scene::SetPaused(bool paused) {
  std::vector<Behaviour*> list;
  for (auto& r : roots_) Collect(r.get(), list);
  for (Behaviour* b : list)
    if (!b->destroyed_ && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

}  // namespace engine
