#pragma once
#include <memory>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "liveops/tasks/TaskVo.h"

// The main-quest bar of the main screen: follows the last main quest the hub announced, submits
// it when complete and otherwise leads to where it is done. A quest whose row hides it leaves
// the bar as it was and ignores clicks.
class UITopTask : public engine::Behaviour, public engine::Bindable {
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
  // A main quest becomes the followed one; other tasks are ignored.
  void UpdateData(std::shared_ptr<TaskVo> data);
  void UpdateView();
  void OnClick();
};
