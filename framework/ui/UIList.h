#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "framework/core/ResourceManager.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIDataItem.h"

// What every list offers whatever its item type: the selection settings and the list's events.
template <>
class UIList<void> : public UIBase {
 public:
  int32_t SelectedAmount = 0;  // selected items as of the last rebuild of the selection lists
  UIDataItemSelectionMode selectionMode = UIDataItemSelectionMode::Default;
  int32_t limitSelection = 0;  // 0 or less: no limit
  JXEventType<UIDataItem<>*> eventSelect;
  JXEventType<UIDataItem<>*> eventDeselect;
  JXEventType<> eventSelectionChange;  // for the list's owner; the list never raises it

  void Bind(engine::Binder& b) override;
};

// A keyed list of items made from a template under a container. The list owns its items: it
// creates them, destroys them when they are removed, and destroys the rest when it goes. Its
// order is the order in which the ids were first set.
template <class T>
class UIList : public UIList<> {
  static_assert(std::is_base_of_v<UIBase, T>, "a list item is a panel component");

 public:
  engine::NodeRef emptyInfoObject;  // shown while the list is empty; optional
  engine::NodeRef container;  // where new items go; unset: the list's own object
  std::string itemPrefab;  // the item's template (a whole path)

  void Bind(engine::Binder& b) override {
    UIList<>::Bind(b);
    emptyInfoObject = OptionalNode(b, "emptyInfoObject");
    container = OptionalNode(b, "container");
    b.Value("itemPrefab", itemPrefab);
  }

  void Update() override {
    if (engine::Node* o = emptyInfoObject.get()) o->SetActive(!HasItems());
  }

  void OnDestroy() override { DestroyItems(); }

  // The item of this id, made when there is none; none for an empty id, or when the template
  // cannot be loaded or has no item on its root.
  virtual T* SetListItem(const std::string& id) {
    if (id.empty()) return nullptr;
    if (T* item = GetListItem(id)) return item;
    engine::Node* parent = container ? container.get() : node();
    if (!parent || itemPrefab.empty()) return nullptr;
    auto life = Life();
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, itemPrefab, parent);
    if (!n) {
      engine::Log::Error("list item template " + itemPrefab + " not loaded");
      return nullptr;
    }
    T* item = n->GetComponent<T>();
    // The new item's own start-up may have removed the list; then nobody owns the item.
    if (!item || !Alive(life, this)) {
      if (!item) engine::Log::Error("list item template " + itemPrefab + " has no item on its root");
      engine::Node::Destroy(n);
      return nullptr;
    }
    n->localScale = {1, 1, 1};
    entries_[id] = Entry{UiRef<T>(item), nextSeq_++};
    n->SetActive(true);
    return Alive(life, this) ? GetListItem(id) : nullptr;
  }

  virtual T* GetListItem(const std::string& id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return nullptr;
    if (T* item = it->second.item.get()) return item;
    entries_.erase(it);  // destroyed by something else
    return nullptr;
  }

  // Destroys the item of this id; false when there is none.
  virtual bool RemoveListItem(const std::string& id) {
    T* item = GetListItem(id);
    if (!item) return false;
    entries_.erase(id);
    engine::Node::Destroy(item->node());
    return true;
  }

  // Destroys every item, the last first.
  virtual void ClearListItems() { DestroyItems(); }

  bool HasItems() const {
    return std::any_of(entries_.begin(), entries_.end(), [](auto& e) { return bool(e.second.item); });
  }

  // The live items with their ids, in list order.
  std::vector<std::pair<std::string, T*>> UIEntries() const {
    std::vector<std::pair<uint64_t, std::pair<std::string, T*>>> live;
    for (auto& [id, e] : entries_)
      if (T* item = e.item.get()) live.push_back({e.seq, {id, item}});
    std::sort(live.begin(), live.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::string, T*>> out;
    out.reserve(live.size());
    for (auto& l : live) out.push_back(std::move(l.second));
    return out;
  }

 private:
  struct Entry {
    UiRef<T> item;
    uint64_t seq = 0;  // order of first setting
  };
  void DestroyItems() {
    // Taken out first: an item's destroy handlers may add to or remove from the list, or
    // remove the list itself.
    std::vector<UiRef<T>> doomed;
    for (auto& [id, item] : UIEntries()) doomed.push_back(UiRef<T>(item));
    entries_.clear();
    for (size_t i = doomed.size(); i-- > 0;)
      if (T* item = doomed[i].get()) engine::Node::Destroy(item->node());
  }

  std::map<std::string, Entry> entries_;
  uint64_t nextSeq_ = 0;
};

// A keyed list whose items share its selection: it sets their mode, listens to their selects
// and deselects, keeps the others deselected in the single modes, and keeps the lists of the
// selected items, their data and their ids, rebuilt when read after a change (of the
// selection, or of the data of a selected item).
template <class TUIDataItem, class TUIDataItemType>
class UIDataItemList : public UIList<TUIDataItem> {
  static_assert(std::is_base_of_v<UIDataItem<TUIDataItemType>, TUIDataItem>, "the items hold the list's data type");
  using Base = UIList<TUIDataItem>;

 public:
  bool isDirtySelection = false;

  TUIDataItem* SetListItem(const std::string& id) override {
    TUIDataItem* item = Base::SetListItem(id);
    if (!item) return nullptr;
    item->list = this;
    item->selectionMode = this->selectionMode;
    // Through a handle: an item may outlive the list (under a container elsewhere), or be
    // raising an event when a handler before the list's removes the list.
    UiRef<UIDataItemList> self(this);
    auto& hooks = item->listHooks;
    item->eventSelect.Remove(std::exchange(hooks.select, 0));
    item->eventDeselect.Remove(std::exchange(hooks.deselect, 0));
    item->eventUpdate.Remove(hooks.update);
    hooks.update = item->eventUpdate.Add([self](UIDataItem<>* ui) {
      if (UIDataItemList* l = self.get()) l->OnItemUpdate(ui);
    });
    if (this->selectionMode != UIDataItemSelectionMode::Disable) {
      hooks.select = item->eventSelect.Add([self](UIDataItem<>* ui) {
        if (UIDataItemList* l = self.get()) l->OnSelect(ui);
      });
      hooks.deselect = item->eventDeselect.Add([self](UIDataItem<>* ui) {
        if (UIDataItemList* l = self.get()) l->OnDeselect(ui);
      });
    }
    return item;
  }

  bool RemoveListItem(const std::string& id) override {
    isDirtySelection = true;
    return Base::RemoveListItem(id);
  }

  void ClearListItems() override {
    isDirtySelection = true;
    Base::ClearListItems();
  }

  virtual void OnSelect(UIDataItem<>* ui) {
    isDirtySelection = true;
    auto life = this->Life();
    if (this->selectionMode != UIDataItemSelectionMode::MultipleToggle) DeselectedItems(ui);
    if (UIBase::Alive(life, this)) this->eventSelect.Invoke(ui);
  }

  virtual void OnDeselect(UIDataItem<>* ui) {
    isDirtySelection = true;
    this->eventDeselect.Invoke(ui);
  }

  // Deselects every item but one, without their events.
  void DeselectedItems(const UIDataItem<>* exceptUI) {
    std::vector<UiRef<TUIDataItem>> items;
    for (auto& [id, item] : this->UIEntries()) items.push_back(UiRef<TUIDataItem>(item));
    for (auto& ref : items)
      if (TUIDataItem* item = ref.get())
        if (item != exceptUI) item->Deselect(false);
  }

  // Rebuilds the selection lists when the selection changed since the last rebuild, when an
  // item in them has gone, or when forced.
  void MakeSelectedLists(bool forceRebuild) {
    bool gone = std::any_of(selectedUIList.begin(), selectedUIList.end(), [](auto& r) { return !r; });
    if (!isDirtySelection && !forceRebuild && !gone) return;
    ClearSelectedLists();
    for (auto& [id, item] : this->UIEntries())
      if (item->Selected()) MakeSelectedList(id, item);
    isDirtySelection = false;
  }

  std::vector<TUIDataItem*> GetSelectedUIList(bool forceRebuild = false) {
    MakeSelectedLists(forceRebuild);
    std::vector<TUIDataItem*> out;
    out.reserve(selectedUIList.size());
    for (auto& r : selectedUIList)
      if (TUIDataItem* item = r.get()) out.push_back(item);
    return out;
  }
  const std::vector<TUIDataItemType>& GetSelectedDataList(bool forceRebuild = false) {
    MakeSelectedLists(forceRebuild);
    return selectedDataList;
  }
  const std::vector<std::string>& GetSelectedIdList(bool forceRebuild = false) {
    MakeSelectedLists(forceRebuild);
    return selectedIdList;
  }

 protected:
  virtual void MakeSelectedList(const std::string& id, TUIDataItem* uiEntry) {
    ++this->SelectedAmount;
    selectedUIList.push_back(UiRef<TUIDataItem>(uiEntry));
    selectedDataList.push_back(uiEntry->data);
    selectedIdList.push_back(id);
  }

  virtual void ClearSelectedLists() {
    this->SelectedAmount = 0;
    selectedUIList.clear();
    selectedDataList.clear();
    selectedIdList.clear();
  }

  std::vector<UiRef<TUIDataItem>> selectedUIList;
  std::vector<TUIDataItemType> selectedDataList;
  std::vector<std::string> selectedIdList;

 private:
  // A refresh that gives a selected item new data changes the selected data list.
  void OnItemUpdate(UIDataItem<>* ui) {
    if (ui->Selected()) isDirtySelection = true;
  }
};
