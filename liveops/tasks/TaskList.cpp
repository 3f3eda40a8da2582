/*
 * Fills the task lists and pays the daily completion reward. Each list takes its tasks from
 * TaskModel and hands them to Fill, which rebuilds the cells from scratch, so repeated events give
 * the same result. The lists differ in the events they follow and in their order. The reward item
 * follows no event: it redraws when enabled and after a claim.
 */
#include "liveops/tasks/TaskList.h"

#include <algorithm>

#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/MessageModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/vip/VipModel.h"

REGISTER_COMPONENT(TaskList);
REGISTER_COMPONENT(ConsumeTaskList);
REGISTER_COMPONENT(VipDailyTaskList);
REGISTER_COMPONENT(DailyTaskRewardItem);

namespace {
// One cell per task, in the order given. The list is a copy: a cell's handlers may change the
// model's lists while it is walked.
void Fill(CellList<TaskItem>& cells, engine::Node* layout, const TaskVoList& tasks) {
  cells.Clear();
  for (const auto& t : tasks)
    if (TaskItem* cell = cells.CreateItem(layout)) cell->SetData(t);
  // Laid out at once, since the cells were just replaced; a parent without a layout group is left
  // as it is.
  if (auto* grid = layout->GetComponent<engine::LayoutGroup>()) grid->ForceLayout();
}
}  // namespace

void TaskList::Bind(engine::Binder& b) {
  // The type is a plain value read through the binder, so one class serves both the achievement
  // and the daily list.
  b.Value("type", type);
  b.Bind("layout", layout);
}

void TaskList::OnEnable() {
  TaskModel::Ist();  // the hub's own sort handler comes first
  TaskModel::event_updateList.Add(this, &TaskList::DataChangeEvent);
  DataChangeEvent();
}

void TaskList::OnDisable() { TaskModel::event_updateList.Remove(this, &TaskList::DataChangeEvent); }

void TaskList::OnDestroy() { cellList.Dispose(); }

void TaskList::DataChangeEvent() {
  const TaskModel& m = TaskModel::Ist();
  TaskVoList tasks;
  // The chosen list is copied before the cells are built. A type that is neither daily nor
  // achievement leaves the copy empty, which clears the view.
  if (type == static_cast<int32_t>(TASK_TYPE::daily)) tasks = m.daily;
  else if (type == static_cast<int32_t>(TASK_TYPE::achievement)) tasks = m.achievement;
  Fill(cellList, layout, tasks);
}

void ConsumeTaskList::Bind(engine::Binder& b) { b.Bind("layout", layout); }

void ConsumeTaskList::OnEnable() {
  GameModel::event_update.Add(this, &ConsumeTaskList::DataChangeEvent);
  DataChangeEvent();
}

void ConsumeTaskList::OnDisable() { GameModel::event_update.Remove(this, &ConsumeTaskList::DataChangeEvent); }

void ConsumeTaskList::OnDestroy() { cellList.Dispose(); }

void ConsumeTaskList::DataChangeEvent() { Fill(cellList, layout, TaskModel::Ist().consume); }

void VipDailyTaskList::Bind(engine::Binder& b) { b.Bind("layout", layout); }

void VipDailyTaskList::OnEnable() {
  // Creates the hub before subscribing, for the same handler order as in TaskList::OnEnable.
  TaskModel::Ist();
  VipModel::event_update.Add(this, &VipDailyTaskList::DataChangeEvent);
  TaskModel::event_updateList.Add(this, &VipDailyTaskList::DataChangeEvent);
  GameModel::event_update.Add(this, &VipDailyTaskList::DataChangeEvent);
  DataChangeEvent();
}

void VipDailyTaskList::OnDisable() {
  // Must mirror OnEnable: an event left out here would still call a hidden list, and re-enabling
  // would add its handler again.
  VipModel::event_update.Remove(this, &VipDailyTaskList::DataChangeEvent);
  TaskModel::event_updateList.Remove(this, &VipDailyTaskList::DataChangeEvent);
  GameModel::event_update.Remove(this, &VipDailyTaskList::DataChangeEvent);
}

void VipDailyTaskList::OnDestroy() { cellList.Dispose(); }

void VipDailyTaskList::DataChangeEvent() {
  // Sorted as a copy: the hub keeps its own order of the list.
  TaskVoList tasks = TaskModel::Ist().vipDaily;
  // Ids 7, 3, 5 are shown as 3, 5, 7, whatever order the hub holds.
  std::stable_sort(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
  Fill(cellList, layout, tasks);
}

void DailyTaskRewardItem::Bind(engine::Binder& b) {
  b.Bind("onBtn", onBtn);
  b.Bind("onBtnTxt", onBtnTxt);
}

void DailyTaskRewardItem::Awake() {
  onBtn->onClick.AddListener([this] { GetReward(); });
}

void DailyTaskRewardItem::OnEnable() { UpdateView(); }

void DailyTaskRewardItem::UpdateView() {
  if (TaskModel::daily_reward > 0) {
    onBtnTxt->text = "已领取";
    onBtn->interactable = false;
  } else {
    onBtn->interactable = true;
  }
}

void DailyTaskRewardItem::GetReward() {
  const TaskModel& m = TaskModel::Ist();
  // An empty list pays only once today's list was built from rows and then submitted whole:
  // not before the day's first tick, and not when the table has no daily rows.
  const bool built = TaskModel::ts >= TimerModel::Today() &&
                     std::any_of(ConfigData::taskDic.begin(), ConfigData::taskDic.end(), [](const auto& e) {
                       return e.second->type == static_cast<int32_t>(TASK_TYPE::daily);
                     });
  // Unfinished tasks are reported before an earlier claim. With two daily tasks and one submitted,
  // the list still holds one and the claim is refused here.
  if (!m.daily.empty() || !built) {
    MessageModel::Show("请先完成日常任务再领取");
    return;
  }
  // Checked here as well as through the disabled button, so a second call on the same day's flag
  // adds no goods.
  if (TaskModel::daily_reward > 0) {
    MessageModel::Show("今日已领取");
    return;
  }
  // Only the goods half of the entry is filled. The same entry goes to the bag and to the reward
  // display, so both name the same goods and count.
  auto entry = std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(REWARD_GOODS, 1));
  GoodsModel::Ist().AddData(entry);
  Reward::Show("特权领取", {entry}, "确定");
  TaskModel::daily_reward = 1;
  // daily_reward is a plain static that raises no event, so the button is redrawn by hand.
  UpdateView();
}
