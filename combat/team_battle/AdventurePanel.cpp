/*
 * Shows one of two views, dungeon or boss, chosen by the tabs, and hides itself once the current
 * map changes. The map-change subscription lasts only while the panel is enabled.
 */
#include "combat/team_battle/AdventurePanel.h"

#include "combat/stages/MapModel.h"

REGISTER_COMPONENT(AdventurePanel);

void AdventurePanel::Bind(engine::Binder& b) {
  b.Bind("dungeonView", dungeonView);
  b.Bind("bossView", bossView);
  b.Bind("dungeonTab", dungeonTab);
  b.Bind("bossTab", bossTab);
  b.Bind("closeBtn", closeBtn);
}

void AdventurePanel::Awake() {
  dungeonTab->onClick.AddListener([this] { OpenSubView(1); });
  bossTab->onClick.AddListener([this] { OpenSubView(2); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void AdventurePanel::OnEnable() {
  Select(dungeonView);
  MapModel::event_change.Add(this, &AdventurePanel::DataChangeEvent);
}

void AdventurePanel::OnDisable() { MapModel::event_change.Remove(this, &AdventurePanel::DataChangeEvent); }

void AdventurePanel::OpenSubView(int32_t index) {
  // Other indexes leave the view as it is.
  if (index == 2) Select(bossView);
  else if (index == 1) Select(dungeonView);
}

void AdventurePanel::Select(engine::Node* view) {
  // Both views are set on each call, so choosing one hides the other.
  dungeonView->SetActive(view == dungeonView);
  bossView->SetActive(view == bossView);
}

void AdventurePanel::DataChangeEvent() { node()->SetActive(false); }
