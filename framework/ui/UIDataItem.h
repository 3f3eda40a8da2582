#pragma once
#include <any>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/Log.h"
#include "engine/Widgets.h"
#include "framework/ui/UIBase.h"

// How a list item answers a click.
enum class UIDataItemSelectionMode : int32_t {
  Disable = 0,  // not at all
  Default = 1,  // reported as a select; nothing stays selected
  Toggle = 2,  // one item of the list selected at a time
  MultipleToggle = 3,  // any number, up to the list's limit
};

template <class T = void>
class UIList;
template <class T = void>
class UIDataItem;

// A list item bound to one piece of data, which it draws again whenever the data changes, and
// which the player can select. UIDataItem<> is what every item offers whatever its data type.
template <>
class UIDataItem<void> : public UIBase {
 public:
  bool selected = false;
  bool dirtySelected = false;  // the selection last drawn
  engine::NodeRef selectedObject;  // shown while selected; optional
  engine::NodeRef emptyInfoObject;  // shown while the item has no data; optional
  UIDataItemSelectionMode selectionMode = UIDataItemSelectionMode::Default;
  JXEventType<UIDataItem<>*> eventSelect;
  JXEventType<UIDataItem<>*> eventDeselect;
  JXEventType<UIDataItem<>*> eventUpdate;
  UiRef<UIList<>> list;  // the owning list, or none
  // The owning list's subscriptions to the three events, so that it subscribes once.
  struct ListHooks {
    EventToken select = 0, deselect = 0, update = 0;
  } listHooks;
  // The button whose click is OnClick: the one bound, else one on the item's own object.
  engine::Button* button = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;

  // The data as a generic value (a std::any holding the item's data type).
  virtual std::any GetData() const = 0;
  // False, with the data unchanged, when the value holds another type.
  virtual bool SetData(const std::any& data) = 0;
  virtual void ForceUpdate() = 0;
  virtual bool Selected() const { return selected; }
  virtual void SetSelected(bool value) { selected = value; }

  // The click of the item's button, as its selection mode answers it.
  virtual void OnClick();
  virtual void Select(bool invokeEvent);
  virtual void Deselect(bool invokeEvent);
  // A click selects nothing, but is reported as a select.
  virtual void Click(bool invokeEvent);
};

namespace uilist_detail {
template <class T>
struct Nullable : std::is_pointer<T> {};
template <class T>
struct Nullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct Nullable<std::optional<T>> : std::true_type {};
}  // namespace uilist_detail

// A list item of data type T. A concrete item draws `data` in UpdateData, clears its drawing in
// Clear and tells whether it has nothing to show in IsEmpty. The data counts as changed when it
// does not equal the data last drawn; shared records (std::shared_ptr) compare by identity, so
// a record changed in place is drawn again by ForceUpdate.
template <class T>
class UIDataItem : public UIDataItem<> {
  static_assert(std::equality_comparable<T>, "item data must compare with the data drawn");

 public:
  T data{};
  T dirtyData{};  // the data last drawn

  std::any GetData() const override { return data; }
  bool SetData(const std::any& value) override {
    if constexpr (uilist_detail::Nullable<T>::value) {
      if (!value.has_value()) {
        SetData(T{});
        return true;
      }
    }
    const T* v = std::any_cast<T>(&value);
    if (!v) {
      engine::Log::Error("list item: data of another type left unset");
      return false;
    }
    SetData(*v);
    return true;
  }
  void SetData(const T& value) {
    data = value;
    ForceUpdate();
  }
  void ForceUpdate() override { UpdateLogic(); }
  bool CopyDataFromUI(const UIDataItem<>* ui) { return ui && SetData(ui->GetData()); }

  bool IsDirty() const { return !(data == dirtyData); }
  // Draws the data afresh and reports it.
  void UpdateLogic() {
    auto life = Life();
    Clear();
    if (!Alive(life, this)) return;
    UpdateData();
    if (!Alive(life, this)) return;
    dirtyData = data;
    eventUpdate.Invoke(this);
  }

  void Update() override {
    auto life = Life();
    if (IsDirty()) {
      UpdateLogic();
      if (!Alive(life, this)) return;
    }
    if (dirtySelected != Selected()) {
      bool now = Selected();
      dirtySelected = now;
      if (engine::Node* o = selectedObject.get()) o->SetActive(now);
      if (!Alive(life, this)) return;
    }
    if (engine::Node* o = emptyInfoObject.get()) o->SetActive(IsEmpty());
  }

 protected:
  virtual void UpdateData() = 0;
  virtual void Clear() = 0;
  virtual bool IsEmpty() const = 0;
};
