#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "growth/skills/SkillModel.h"

// The template of the cell.
inline const engine::TemplatePath kSkillItemTemplate("UI/Items/SkillItem");

// The list cell of one skill: icon, name with the level, description, the cost of the next
// level and the upgrade button.
class SkillItem : public PooledCell, public engine::Describable {
 public:
  engine::Image* pic = nullptr;
  engine::Text* nameTxt = nullptr;
  engine::Text* txt = nullptr;  // description
  engine::Text* price = nullptr;  // cost of the next level, or the hero level it waits for
  engine::Button* btn = nullptr;
  engine::Text* btnTxt = nullptr;
  std::shared_ptr<SkillVo> vo;

  void Bind(engine::Binder& b) override;
  void Awake() override;

  // Keeps the skill and refreshes.
  void SetData(std::shared_ptr<SkillVo> data);
  void UpdateView();
  // The upgrade button: an upgrade plays the strengthen sound and recomputes the hero.
  void OnClickUp();
  // Hiding also forgets the skill.
  void SetIsHide(bool value) override;
  // The name with the level, the button's label and the cost, and the description.
  std::string Describe() const override;
};

// The text of a cost or of the hero level an upgrade waits for: "英雄等级达到{0}级".
std::string HeroLevelNeeded(int64_t level);
// A training cell's name: "(未修炼)" at level 0, else the level.
std::string TrainingName(const std::string& name, int32_t lv);
// A training cell's line for the terminal: its name, the button's label (which the description
// hides) and the cost while shown, then the description.
std::string TrainingLine(const engine::Text* nameTxt, const engine::Button* btn, const engine::Text* btnTxt,
                         const engine::Text* price, const engine::Text* txt);
