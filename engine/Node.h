#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Node;
class Scene;

// A component attached to a node. The engine calls the callbacks below:
// Awake once, when the node is first active in the hierarchy; OnEnable / OnDisable when the
// component becomes active and enabled or stops being so; Start before its first Update;
// Update every frame while active and enabled; OnDestroy when it is destroyed (if it woke).
// The frame calls Update only on components whose class has one: the base Update does nothing
// and takes the component off the frame's list, so an override never calls it.
class Behaviour {
 public:
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Per-component delayed calls, run by the frame loop once their delay (game time) has passed.
  void Invoke(float delaySeconds, std::function<void()> fn);
  bool IsInvoking() const;
  void CancelInvoke();

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update();
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}

 protected:
  Behaviour() = default;

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyed_ = false;
  bool noUpdate_ = false;  // the base Update ran: nothing to do per frame
  bool listed_ = false;  // counted in the frame work of its node and their ancestors
  // Whether the frame has work for it: its Start, or an Update of its own.
  bool HasFrameWork() const { return !destroyed_ && (!started_ || !noUpdate_); }
  void Relist();
};

// A scene-graph node: a name, an active flag, a parent, ordered children it owns, a local
// placement, an optional UI rectangle and its components.
class Node {
 public:
  explicit Node(std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Creates a node under the parent, or as a root of the scene when the parent is null.
  static Node* Create(std::string name, Node* parent = nullptr);
  // Destroys the node and its children (last to first). The node leaves its parent at once;
  // its memory is released at the end of the frame, so iterations in progress stay valid.
  static void Destroy(Node* node);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  bool destroyed() const { return destroyed_; }

  bool activeSelf() const { return active_; }
  // Kept up to date on every change of the node and its ancestors.
  bool activeInHierarchy() const { return inHierarchy_; }
  void SetActive(bool on);

  Node* parent() const { return parent_; }
  // Moves the node under a new parent (null: scene root), as the last child.
  void SetParent(Node* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Node* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // A path of child names separated by '/', relative to this node.
  Node* Find(std::string_view path) const;
  // The first descendant (depth first, in sibling order) with this name; this node excluded.
  Node* FindDeep(std::string_view name) const;
  // Names from the topmost ancestor down to this node, joined by '/'.
  std::string Path() const;
  // Path relative to an ancestor (exclusive); empty when `ancestor` is not an ancestor.
  std::string PathFrom(const Node* ancestor) const;
  bool IsChildOf(const Node* ancestor) const;

  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees about the view axis
  Vec3 WorldPosition() const;
  void SetWorldPosition(const Vec3& p);
  Vec3 LossyScale() const;
  float WorldRotation() const;

  // UI rectangle (rect transform). A node laid out as a rectangle has isRect set.
  bool isRect = false;
  Vec2 size;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = true) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }
  std::weak_ptr<const int> life() const { return life_; }
  void DestroyComponent(Behaviour* b);

 private:
  friend class Scene;
  friend class Behaviour;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Behaviour> c);
  std::unique_ptr<Node> Detach();
  void Adopt(std::unique_ptr<Node> child);
  void PropagateActive(bool wasActive);
  void NotifyActive(bool nowActive);
  void MarkDestroyed();
  static void EndComponent(Behaviour* b);
  // Recomputes activeInHierarchy from the parent's, down the subtree where it changed.
  void RefreshHierarchy();
  // Adds to the frame work of this node and its ancestors.
  void AddWork(int delta);

  std::string name_;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);  // expires when the node is freed
  bool active_ = true;
  bool destroyed_ = false;
  bool inHierarchy_ = true;  // active_, not destroyed, and so is every ancestor
  int work_ = 0;  // components in this subtree that the frame has work for
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Behaviour>> components_;
};

// A handle to a node that reads as null once the node is destroyed (or freed), so a holder
// never touches a node that something else removed.
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(Node* n) : node_(n), life_(n ? n->life() : std::weak_ptr<const int>()) {}
  Node* get() const { return node_ && !life_.expired() && !node_->destroyed() ? node_ : nullptr; }
  Node* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Node* node_ = nullptr;
  std::weak_ptr<const int> life_;
};

}  // namespace engine
