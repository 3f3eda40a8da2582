#pragma once
#include <cstdint>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "liveops/tasks/TaskItem.h"

// The achievement (type 1) or daily (type 2) list of the task window, in the hub's order;
// refilled on every list change while shown.
class TaskList : public engine::Behaviour, public engine::Bindable {
 public:
  int32_t type = 0;
  engine::Node* layout = nullptr;
  CellList<TaskItem> cellList{ResourceType::Root, kTaskItemTemplate};

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void DataChangeEvent();
  void UpdateView() { DataChangeEvent(); }
};

// The consumption tasks, in list order; refilled on every wallet change while shown (a submit
// always pays, so it always refills).
class ConsumeTaskList : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout = nullptr;
  CellList<TaskItem> cellList{ResourceType::Root, kTaskItemTemplate};

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void DataChangeEvent();
  void UpdateBehaviour() { DataChangeEvent(); }
};

// The VIP daily tasks by ascending id; refilled on VIP, task-list and wallet changes while shown.
class VipDailyTaskList : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout = nullptr;
  CellList<TaskItem> cellList{ResourceType::Root, kTaskItemTemplate};

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void DataChangeEvent();
  void UpdateView() { DataChangeEvent(); }
};

// The daily completion reward: one mystery box once every daily task of the day was submitted.
class DailyTaskRewardItem : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t REWARD_GOODS = 301;  // the mystery box
  engine::Button* onBtn = nullptr;
  engine::Text* onBtnTxt = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void UpdateView();
  void GetReward();
};
