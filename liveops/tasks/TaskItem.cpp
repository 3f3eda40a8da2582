/*
 * Draws one task in a pooled cell and acts on its button. The record in vo drives everything:
 * SetData and UpdateData replace it, UpdateView renders it, and OnClick either submits it to
 * TaskModel or passes its target to TaskGuideModel. Without a record the cell ignores updates and
 * clicks.
 */
#include "liveops/tasks/TaskItem.h"

#include <string>
#include <utility>

#include "framework/economy/GoodsModel.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/SoundBase.h"
#include "liveops/tasks/TaskGuideModel.h"
#include "liveops/tasks/TaskModel.h"

REGISTER_COMPONENT(TaskItem);

namespace {
// "任务奖励：" and each reward amount and goods pair of the row (equipment is not listed).
std::string RewardLine(const Base_task& row) {
  std::string s = "任务奖励：";
  if (row.gem > 0) s += "    钻石 +" + std::to_string(row.gem);
  if (row.gold > 0) s += "    金币 +" + NumberUtil::Thousands(row.gold);
  if (row.exp > 0) s += "    经验 +" + NumberUtil::Thousands(row.exp);
  // Each entry is a goods id and a count, so {301, 2} adds that goods' name and "x2"; an entry
  // with fewer than two numbers is skipped.
  for (const auto& g : row.goods)
    if (g.size() >= 2) s += "    " + GoodsModel::GetBasic(g[0], true)->name + "x" + std::to_string(g[1]);
  return s;
}
}  // namespace

void TaskItem::Bind(engine::Binder& b) {
  b.Bind("txt", txt);
  b.Bind("btn", btn);
  b.Bind("btnTxt", btnTxt);
}

void TaskItem::Awake() {
  btn->onClick.AddListener([this] { OnClick(); });
}

void TaskItem::OnEnable() {
  TaskModel::event_updateVo.Add(this, &TaskItem::UpdateData);
  UpdateView();
}

void TaskItem::OnDisable() { TaskModel::event_updateVo.Remove(this, &TaskItem::UpdateData); }

void TaskItem::SetData(std::shared_ptr<TaskVo> data) {
  vo = std::move(data);
  UpdateView();
}

void TaskItem::UpdateData(std::shared_ptr<TaskVo> data) {
  // The event reaches every shown cell, so each one picks out its own task by id.
  if (!vo || !data || data->id != vo->id) return;
  vo = std::move(data);
  UpdateView();
}

void TaskItem::UpdateView() {
  if (!vo) return;
  const Base_task& row = *vo->basic;
  txt->text = row.des + "\n当前进度 " + vo->CondStr() + "\n" + RewardLine(row);
  // Completion is tested before the target, so a finished task offers its submission even when it
  // has a guide. Each branch sets interactable, because a reused cell keeps the last task's value.
  if (vo->IsCompete()) {
    btnTxt->text = ColorUtil::SetTextStrColor("提交", COLOR_TYPE::green);
    btn->interactable = true;
  } else if (row.guide > 0) {
    btnTxt->text = "前往";
    btn->interactable = true;
  } else {
    btnTxt->text = "未完成";
    btn->interactable = false;
  }
}

void TaskItem::OnClick() {
  if (!vo) return;
  if (vo->IsCompete()) {
    // Keep the record: submitting refills the list, which may hide this cell.
    std::shared_ptr<TaskVo> task = vo;
    TaskModel::Ist().SubmitTask(task);
    if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->buy);
  } else {
    TaskGuideModel::Guide(vo->basic->guide, vo->basic->condNum);
  }
}

void TaskItem::SetIsHide(bool value) {
  // Forgotten before the cell is hidden, so a pooled cell cannot answer for its former task.
  if (value) vo.reset();
  PooledCell::SetIsHide(value);
}
