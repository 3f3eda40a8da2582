#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "liveops/activity/ActivityModel.h"

inline const engine::TemplatePath kActivityTaskItemTemplate("UI/Items/ActivityTaskItem");

// The cell of one activity task: its text, progress and rewards, and the claim button. While
// shown it follows the changes of its task and of the sign-in.
class ActivityTaskItem : public PooledCell {
 public:
  engine::Text* txt = nullptr;
  engine::Button* btn = nullptr;
  engine::Text* btnTxt = nullptr;
  std::shared_ptr<ActivityTaskVo> vo;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetData(std::shared_ptr<ActivityTaskVo> data);
  // A changed task with the id of the one shown replaces it.
  void UpdateData(std::shared_ptr<ActivityTaskVo> data);
  void UpdateView();
  // Claims the shown task when it is reached and not claimed.
  void OnClick();
  // Hiding also forgets the task.
  void SetIsHide(bool value) override;
};

// The tasks of one activity day. Filled when given its tasks and, while shown, on every
// activity update; rows hidden while the activity is switched off are left out.
class ActivityDailyList : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout = nullptr;
  CellList<ActivityTaskItem> cellList{ResourceType::Root, kActivityTaskItemTemplate};
  ActivityTaskVoList vos;

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void SetData(ActivityTaskVoList list);
  void UpdateBehaviour();
};

// The activity window: the welcome tab with one tab and one task list per activity day, and
// the tab of the server-timed task event. The day tabs are built once, when it is created.
class ActivityTaskWindow : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* wlk = nullptr;  // the welcome activity's tab and content
  engine::Node* wlkContent = nullptr;
  engine::Node* le = nullptr;  // the timed task event's tab and content
  engine::Node* leContent = nullptr;
  engine::Node* tabs = nullptr;  // parent of the day tabs
  engine::Node* lists = nullptr;  // parent of the day lists
  engine::Button* closeBtn = nullptr;
  std::map<int32_t, ActivityDailyList*> contexts;  // day -> its list

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The tabs as the window shows them: the welcome tab and content while the activity runs,
  // the timed event's tab while it is on, its content hidden. On showing, and again when the
  // day or the list changes while shown (a day step can start or end the activity).
  void UpdateTabs();
  void Init() { InitTabs(); }
  void InitTabs();
  // Shows the list of the day and hides the others; nothing for a day without a list.
  void OnClickView(int32_t day);
  ActivityDailyList* CreateTabObject(const ActivityTaskVoList& vos);
  // Shows the content of one of the two tabs and hides the other's.
  void ShowWelcome();
  void ShowTimedEvent();
  static void ClearChilds(engine::Node* parent);
};
