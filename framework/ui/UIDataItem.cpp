/*
 * Turns button clicks into selection changes and events according to the item's selection mode.
 * The item only changes its own flag and raises the event; an owning list that subscribed does the
 * rest, such as deselecting the others.
 */
#include "framework/ui/UIDataItem.h"

#include "framework/ui/UIList.h"

void UIDataItem<>::Bind(engine::Binder& b) {
  UIBase::Bind(b);
  selectedObject = OptionalNode(b, "selectedObject");
  emptyInfoObject = OptionalNode(b, "emptyInfoObject");
  b.Optional("button", button);
}

void UIDataItem<>::Awake() {
  UIBase::Awake();
  if (engine::Node* o = selectedObject.get()) o->SetActive(false);
  if (engine::Node* o = emptyInfoObject.get()) o->SetActive(false);
  if (!button && node()) button = node()->GetComponent<engine::Button>();
  if (button) {
    // The button may sit on another object and outlive the item.
    button->onClick.AddListener([self = UiRef<UIDataItem<>>(this)] {
      if (UIDataItem<>* item = self.get()) item->OnClick();
    });
  }
}

void UIDataItem<>::OnClick() {
  switch (selectionMode) {
    case UIDataItemSelectionMode::Disable: return;
    case UIDataItemSelectionMode::Default: return Click(true);
    case UIDataItemSelectionMode::Toggle:
    case UIDataItemSelectionMode::MultipleToggle: {
      // The limit counts the selection as of the list's last rebuild of its selection lists.
      UIList<>* owner = list.get();
      // With a limit of 2 and 2 counted, a click on a third item is ignored, while a click on a
      // selected one still passes and deselects it.
      if (owner && owner->limitSelection > 0 && owner->SelectedAmount >= owner->limitSelection && !Selected()) return;
      SetSelected(!Selected());
      if (Selected()) Select(true);
      else Deselect(true);
      return;
    }
  }
}

void UIDataItem<>::Select(bool invokeEvent) {
  SetSelected(true);
  if (invokeEvent) eventSelect.Invoke(this);
}

void UIDataItem<>::Deselect(bool invokeEvent) {
  SetSelected(false);
  if (invokeEvent) eventDeselect.Invoke(this);
}

void UIDataItem<>::Click(bool invokeEvent) {
  // The flag is cleared before the event, so handlers see the item as unselected.
  SetSelected(false);
  if (invokeEvent) eventSelect.Invoke(this);
}
