#pragma once
#include <memory>
#include <string>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "growth/talents/TalentModel.h"

// The template of the cell.
inline const engine::TemplatePath kTalentItemTemplate("UI/Items/TalentItem");

// The list cell of one talent: icon, name with the level, description, the pages the next
// level costs and the upgrade button.
class TalentItem : public PooledCell, public engine::Describable {
 public:
  engine::Image* pic = nullptr;
  engine::Text* nameTxt = nullptr;
  engine::Text* txt = nullptr;  // description
  engine::Text* price = nullptr;  // cost of the next level, or the hero level it waits for
  engine::Button* btn = nullptr;
  engine::Text* btnTxt = nullptr;
  std::shared_ptr<TalentVo> vo;

  void Bind(engine::Binder& b) override;
  void Awake() override;

  // Keeps the talent and refreshes.
  void SetData(std::shared_ptr<TalentVo> data);
  void UpdateView();
  // The upgrade button: an upgrade plays the strengthen sound and recomputes the hero.
  void OnClickUp();
  // Hiding also forgets the talent.
  void SetIsHide(bool value) override;
  // The name with the level, the button's label and the cost, and the description.
  std::string Describe() const override;
};
