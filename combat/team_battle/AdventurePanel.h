#pragma once
#include <cstdint>

#include "engine/Template.h"
#include "engine/Widgets.h"

// The adventure panel: the dungeon view (the tower, the dungeons, the mystery dungeon and the
// limit challenge) and the boss view (the boss maps), one shown at a time. Any map change
// closes it.
class AdventurePanel : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* dungeonView = nullptr;
  engine::Node* bossView = nullptr;
  engine::Button* dungeonTab = nullptr;
  engine::Button* bossTab = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // 1 the dungeon view, 2 the boss view; other values change nothing.
  void OpenSubView(int32_t index);
  void Select(engine::Node* view);
  void DataChangeEvent();
};
