/*
 * Runs the reward popup from Show to confirmation. Show stores the texts, entries and count on the
 * single instance, draws them and activates it; OnEnable then hooks it to the shared timer, whose
 * ticks reach OnTimer. A click and the end of the countdown both lead to OnClickYes, and the
 * OnDisable that follows unhooks the timer.
 */
#include "framework/economy/Reward.h"

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/TimerModel.h"

namespace {
const engine::TemplatePath kRewardTemplate("UI/Tip/Reward");
}  // namespace

REGISTER_COMPONENT(Reward);

void Reward::Bind(engine::Binder& b) {
  b.Bind("gridGroup", gridGroup);
  b.Bind("layout", layout);
  b.Bind("msg", msg);
  b.Bind("btnLable1", btnLable1);
  b.Bind("yesBtn", yesBtn);
}

void Reward::Awake() {
  yesBtn->onClick.AddListener([this] { OnClickYes(); });
}

void Reward::OnEnable() { TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &Reward::OnTimer); }

void Reward::OnDisable() {
  TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &Reward::OnTimer);
  event_onclick.Clear();
  cellList.Clear();
}

void Reward::OnDestroy() {
  cellList.Dispose();
  if (ist == this) ist = nullptr;
}

void Reward::Show(const std::string& str, const MixList& data, const std::string& btn1, bool autoClose) {
  Reward::autoClose = autoClose;
  if (!ResourceManager::Ist().EnsureWindow(ist, kRewardTemplate, Main::Ist() ? Main::Ist()->tipLayer : nullptr)) return;
  ist->msg->text = str;
  ist->list = data;
  ist->btnStr = btn1;
  // A popup shown again while still open starts its countdown afresh.
  ist->count = TIME;
  ist->UpdateLabel();
  ist->UpdateCells();
  ist->node()->SetActive(true);
  ist->node()->SetAsLastSibling();
}

void Reward::UpdateLabel() { btnLable1->text = autoClose ? btnStr + "(" + std::to_string(count) + ")" : btnStr; }

void Reward::UpdateCells() {
  cellList.Clear();
  for (const auto& entry : list)
    if (MixItem* cell = cellList.CreateItem(layout)) cell->SetData(entry);
  gridGroup->cellSize = {100, 100};
  gridGroup->ForceLayout();
}

void Reward::OnTimer() {
  if (autoClose) {
    --count;
    // From 15, fourteen ticks show 14 down to 1; the fifteenth reaches 0 and confirms without
    // drawing it.
    if (count <= 0) {
      OnClickYes();
      return;
    }
  }
  UpdateLabel();
}

void Reward::OnClickYes() {
  // Must come before the popup hides, since OnDisable empties event_onclick.
  event_onclick.Invoke();
  node()->SetActive(false);
}
