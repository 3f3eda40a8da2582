#pragma once
#include <cstdint>
#include <memory>

#include "combat/challenges/DungeonModel.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

// Placed in the adventure panel's template.
inline const engine::TemplatePath kDungeonItemTemplate("UI/Items/DungeonItem");

// One dungeon's entry in the adventure panel: tier, recommended power, attempts and the refill
// countdown. Its dungeon type is set in the panel's template.
class DungeonItem : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* nameTxt = nullptr;
  engine::Text* lv = nullptr;
  engine::Text* txt = nullptr;
  engine::Text* powerTxt = nullptr;
  engine::Node* red = nullptr;
  engine::Button* intoBtn = nullptr;
  engine::Button* downBtn = nullptr;
  int type = 0;
  std::shared_ptr<DungeonVo> vo;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnTimer();
  void UpdateData(std::shared_ptr<DungeonVo> data);
  void UpdateView();
  void OnClick();
  void OnClickDown();
};
