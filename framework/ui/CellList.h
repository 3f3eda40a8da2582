#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/core/ResourceManager.h"

// What every pooled list cell offers.
class ICellList {
 public:
  virtual ~ICellList() = default;
  // The cell's scene object.
  virtual engine::Node* gameObject() const = 0;
  // Hides (true) or shows (false) the cell; a hidden cell is free for reuse.
  virtual void SetIsHide(bool value) = 0;
  virtual bool IsHide() const = 0;
  // Destroys the cell's scene object.
  virtual void Dispose() = 0;

  // Expires when the cell object is freed, so a pool can tell a cell that went with its parent
  // from a live one.
  std::weak_ptr<void> Life() const { return life_; }

 private:
  std::shared_ptr<char> life_ = std::make_shared<char>();
};

// The usual cell: a component on the root of its template. Setting IsHide stores the flag and
// activates the object exactly when the flag is false; Dispose destroys the object. Cells that
// also drop their data when hidden override SetIsHide and call this one.
class PooledCell : public engine::Behaviour, public engine::Bindable, public ICellList {
 public:
  bool isHide = false;

  engine::Node* gameObject() const override { return node(); }
  void SetIsHide(bool value) override {
    isHide = value;
    if (node()) node()->SetActive(!value);
  }
  bool IsHide() const override { return isHide; }
  void Dispose() override {
    if (node()) engine::Node::Destroy(node());
  }
};

// The pool of the cells of one template. A list refresh is Clear, then one CreateItem per row:
// hidden cells are reused in creation order before any new cell is made.
template <class T>
class CellList {
  static_assert(std::is_base_of_v<engine::Behaviour, T> && std::is_base_of_v<ICellList, T>,
                "a pooled cell is a component that implements ICellList");

 public:
  ResourceType resType;
  std::string prefName;

  CellList(ResourceType type, std::string path) : resType(type), prefName(std::move(path)) {}
  CellList(const CellList&) = delete;
  CellList& operator=(const CellList&) = delete;

  // The first hidden cell, moved under the parent and shown; else a new cell. Null only when
  // the template cannot be loaded or has no cell of this type on its root.
  T* CreateItem(engine::Node* parent) {
    Prune();
    for (size_t i = 0; i < list_.size(); ++i) {
      T* cell = list_[i].cell;
      if (!cell->IsHide()) continue;
      cell->gameObject()->SetParent(parent, false);
      cell->SetIsHide(false);
      return cell;
    }
    T* cell = CreateNewItem(parent);
    if (cell) list_.push_back({cell, cell->Life()});
    return cell;
  }
  T* GetItem(engine::Node* parent) { return CreateItem(parent); }

  // A new cell from the template under the parent; it does not join the pool.
  T* CreateNewItem(engine::Node* parent) {
    engine::Node* n = ResourceManager::Ist().Load(resType, prefName, parent);
    if (!n) return nullptr;
    T* cell = n->GetComponent<T>();
    if (!cell) engine::Node::Destroy(n);
    return cell;
  }

  // Hides every cell; they stay in the pool and under their parents.
  void Clear() {
    Prune();
    // By index: a cell's disable handler may add to the pool.
    for (size_t i = 0; i < list_.size(); ++i)
      if (Alive(list_[i])) list_[i].cell->SetIsHide(true);
  }

  // Destroys every cell and empties the pool.
  void Dispose() {
    auto cells = std::move(list_);
    list_.clear();
    for (auto& e : cells)
      if (Alive(e)) e.cell->Dispose();
  }

  // The cells of the pool in creation order.
  std::vector<T*> list() const {
    std::vector<T*> out;
    for (auto& e : list_)
      if (Alive(e)) out.push_back(e.cell);
    return out;
  }
  size_t size() const { return list().size(); }

 private:
  struct Entry {
    T* cell;
    std::weak_ptr<void> life;
  };
  static bool Alive(const Entry& e) { return !e.life.expired() && !e.cell->destroyed(); }
  // A cell destroyed together with its parent (rather than through Dispose) leaves the pool.
  void Prune() {
    std::erase_if(list_, [](const Entry& e) { return !Alive(e); });
  }

  std::vector<Entry> list_;
};
