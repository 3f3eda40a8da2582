/*
 * Shows one main quest and turns its button into either a claim or a guide. While enabled it
 * listens to event_updateVo, so progress on a quest and the arrival of its successor both reach
 * UpdateData and redraw the bar.
 */
#include "liveops/tasks/UITopTask.h"

#include <utility>

#include "framework/ui/ColorUtil.h"
#include "framework/ui/SoundBase.h"
#include "liveops/tasks/TaskGuideModel.h"
#include "liveops/tasks/TaskModel.h"

REGISTER_COMPONENT(UITopTask);

void UITopTask::Bind(engine::Binder& b) {
  b.Bind("txt", txt);
  b.Bind("btn", btn);
  b.Bind("btnTxt", btnTxt);
}

void UITopTask::Awake() {
  btn->onClick.AddListener([this] { OnClick(); });
}

void UITopTask::OnEnable() { TaskModel::event_updateVo.Add(this, &UITopTask::UpdateData); }

void UITopTask::OnDisable() { TaskModel::event_updateVo.Remove(this, &UITopTask::UpdateData); }

void UITopTask::SetData(std::shared_ptr<TaskVo> data) {
  vo = std::move(data);
  UpdateView();
}

void UITopTask::UpdateData(std::shared_ptr<TaskVo> data) {
  if (!data || data->basic->type != static_cast<int32_t>(TASK_TYPE::main)) return;
  SetData(std::move(data));
}

void UITopTask::UpdateView() {
  if (!vo || vo->basic->hide != 0) return;
  const Base_task& row = *vo->basic;
  if (vo->IsCompete()) {
    btnTxt->text = "领取";
    btn->node()->SetActive(true);
    txt->text = "任务：" + row.des + ColorUtil::SetTextStrColor("  (完成)", COLOR_TYPE::green);
  } else {
    btnTxt->text = "前往";
    // An unfinished quest without a guide has nowhere to lead, so its button is hidden; the
    // completed branch must switch it on again.
    btn->node()->SetActive(row.guide > 0);
    txt->text = "任务：" + row.des + ColorUtil::SetTextStrColor("  (" + vo->CondStr() + ")", COLOR_TYPE::red);
  }
}

void UITopTask::OnClick() {
  if (!vo || vo->basic->hide != 0) return;
  if (vo->IsCompete()) {
    // SubmitTask announces the next main quest while it is still running, and UpdateData then
    // replaces vo. The local copy keeps hold of the submitted task.
    std::shared_ptr<TaskVo> task = vo;
    TaskModel::Ist().SubmitTask(task);
    if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->buy);
  } else {
    TaskGuideModel::Guide(vo->basic->guide, vo->basic->condNum);
  }
}
