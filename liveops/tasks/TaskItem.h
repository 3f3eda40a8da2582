#pragma once
#include <memory>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "liveops/tasks/TaskVo.h"

inline const engine::TemplatePath kTaskItemTemplate("UI/Items/TaskItem");

// The cell of one task: its text, progress and rewards, and a button that submits it when
// complete or leads to where it is done. While shown it follows the changes of its task.
class TaskItem : public PooledCell {
 public:
  engine::Text* txt = nullptr;
  engine::Button* btn = nullptr;
  engine::Text* btnTxt = nullptr;
  std::shared_ptr<TaskVo> vo;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetData(std::shared_ptr<TaskVo> data);
  // A changed task with the id of the one shown replaces it.
  void UpdateData(std::shared_ptr<TaskVo> data);
  void UpdateView();
  void OnClick();
  // Hiding also forgets the task.
  void SetIsHide(bool value) override;
};
