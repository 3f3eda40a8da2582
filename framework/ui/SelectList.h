#pragma once
#include <memory>
#include <vector>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/ui/CellList.h"
#include "framework/ui/MessageModel.h"

// The window that offers candidate items for a slot, on the window layer: one window of
// Derived, made hidden on first use from Derived::WindowTemplate(), with a cell of
// Derived::CellTemplate() per candidate, the last first. A choice raises Event_OnSelectData
// with the cell's item and closes the window unless a handler opened it again; hiding the
// window clears the event, so a handler lives for one opening. A Cell has an Event_OnClick with
// itself and GetData().
template <class Derived, class Cell, class Vo>
class SelectList : public engine::Behaviour, public engine::Bindable {
 public:
  JXEventType<std::shared_ptr<Vo>> Event_OnSelectData;
  engine::Node* box = nullptr;  // cell container
  engine::Button* closeBtn = nullptr;  // may be left out
  CellList<Cell> cellList{ResourceType::Root, Derived::CellTemplate()};
  bool isOpen = false;

  // The one window, made hidden on first use; null when it cannot be made.
  static Derived* Ist() {
    static_cast<void>(resetHooked_);
    if (ist_) return ist_;
    if (!ResourceManager::Ist().EnsureWindow(ist_, Derived::WindowTemplate(),
                                             Main::Ist() ? Main::Ist()->winLayer : nullptr))
      return nullptr;
    ist_->node()->SetActive(false);
    return ist_;
  }
  static bool Exists() { return ist_ != nullptr; }

  // Shows the items, the last first; an empty list only shows the toast "没有合适的装备".
  void OpenView(const std::vector<std::shared_ptr<Vo>>& list) {
    if (list.empty()) {
      MessageModel::Show("没有合适的装备");
      return;
    }
    isOpen = true;
    cellList.Clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      Cell* cell = cellList.CreateItem(box);
      if (!cell) break;
      cell->SetData(*it);
      cell->Event_OnClick.Add(this, &SelectList::OnItemClick);
    }
    if (auto* layout = box->template GetComponent<engine::LayoutGroup>()) layout->ForceLayout();
    node()->SetActive(true);
    node()->SetAsLastSibling();
  }

  void OnItemClick(Cell* cell) {
    isOpen = false;
    if (!Event_OnSelectData.Empty()) Event_OnSelectData.Invoke(cell ? cell->GetData() : nullptr);
    if (!isOpen) Hide();
  }

  void Hide() {
    isOpen = false;
    node()->SetActive(false);
  }

  void Bind(engine::Binder& b) override {
    b.Bind("box", box);
    b.Optional("closeBtn", closeBtn);
  }
  void Awake() override {
    if (closeBtn) closeBtn->onClick.AddListener([this] { Hide(); });
  }
  void OnDisable() override { Event_OnSelectData.Clear(); }
  void OnDestroy() override {
    cellList.Dispose();
    if (ist_ == this) ist_ = nullptr;
  }

 private:
  static inline Derived* ist_ = nullptr;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { ist_ = nullptr; });  // between tests
};
