#include "combat/team_battle/AdventurePanel.h"

#include <string>

#include "combat/stages/MapModel.h"

REGISTER_COMPONENT(AdventurePanel);

void AdventurePanel::Bind(engine::Binder& b) {
  b.Bind("dungeonView", dungeonView);
  b.Bind("bossView", bossView);
  b.Bind("dungeonTab", dungeonTab);
  b.Bind("bossTab", bossTab);
  b.Bind("closeBtn", closeBtn);
  b.Bind("bossList", bossList);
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
  if (index == 2) Select(bossView);
  else if (index == 1) Select(dungeonView);
}

void AdventurePanel::Select(engine::Node* view) {
  dungeonView->SetActive(view == dungeonView);
  bossView->SetActive(view == bossView);
  if (view == bossView) ShowBosses();
}

void AdventurePanel::ShowBosses() {
  std::string rows;
  for (const auto& map : MapModel::Ist().MapList(static_cast<int32_t>(MAP_TYPE::boss))) {
    if (!map || !map->basic) continue;
    if (!rows.empty()) rows += "\n";
    rows += map->basic->name + "  Lv." + std::to_string(map->basic->level);
  }
  bossList->text = rows;
  if (engine::Node* content = bossList->node()->parent())
    if (auto* layout = content->GetComponent<engine::LayoutGroup>()) layout->ForceLayout();
}

void AdventurePanel::DataChangeEvent() { node()->SetActive(false); }
