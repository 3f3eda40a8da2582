/*
 * Presents the limit ladder and passes the player's choices to LimitModel. Every redraw reads the
 * model afresh and rebuilds the reward cells, on enable and on each event_update. A challenge
 * starts the fight and closes the panel, while a step back first goes through a confirmation.
 */
#include "combat/challenges/LimitItem.h"

#include <string>

#include "combat/challenges/AdventureManager.h"
#include "combat/challenges/LimitModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"

REGISTER_COMPONENT(LimitItem);

void LimitItem::Bind(engine::Binder& b) {
  b.Bind("nameTxt", nameTxt);
  b.Bind("lvTxt", lvTxt);
  b.Bind("powerTxt", powerTxt);
  b.Bind("numTxt", numTxt);
  b.Bind("layout", layout);
  b.Bind("challengeBtn", challengeBtn);
  b.Bind("raidBtn", raidBtn);
}

void LimitItem::Awake() {
  challengeBtn->onClick.AddListener([this] { OnClick_Challenge(); });
  raidBtn->onClick.AddListener([this] { OnClick_Raid(); });
}

void LimitItem::OnEnable() {
  LimitModel::Ist().event_update.Add(this, &LimitItem::UpdateView);
  UpdateView();
}

void LimitItem::OnDisable() { LimitModel::Ist().event_update.Remove(this, &LimitItem::UpdateView); }

void LimitItem::OnDestroy() { cellList.Dispose(); }

void LimitItem::UpdateView() {
  const LimitModel& m = LimitModel::Ist();
  nameTxt->text = "极限挑战";
  lvTxt->text = "第" + std::to_string(m.limitLevel) + "关";
  powerTxt->text = "推荐战力:" + std::to_string(m.Power()) + "以上";
  numTxt->text = "剩余次数:" + std::to_string(m.reset_num);
  // The old cells go first, otherwise each update would add another set.
  cellList.Clear();
  // Both lists are shown at every level, although the second is paid only on every fifth.
  for (const MixList* list : {&Data_Limit::Ist().normal, &Data_Limit::Ist().normal5})
    for (const auto& e : *list)
      if (MixItem* cell = cellList.CreateItem(layout)) cell->SetData(e);
  if (auto* group = layout->GetComponent<engine::LayoutGroup>()) group->ForceLayout();
}

void LimitItem::OnClick_Challenge() {
  // Winning level 500 moves limitLevel to 501, and this stops the ladder there.
  if (LimitModel::Ist().limitLevel > LimitModel::MAX_LEVEL) {
    MessageModel::Show("超过当前最大关卡，请等待开放再继续挑战！");
    return;
  }
  LimitModel::Ist().StartChallenge();
  AdventureManager::Ist().CloseAdventurePanel();
}

void LimitItem::OnClick_Raid() {
  if (LimitModel::Ist().reset_num == 0) {
    Alert::Show("重置机会不足！请等待刷新！");
    return;
  }
  // Registered before the alert is shown, so the answer finds its handler. The chance is tested
  // again because the answer comes later, and the handler captures nothing of this entry.
  Alert::event_onclick.Add([](AlertType answer) {
    if (answer == AlertType::yes && LimitModel::Ist().reset_num > 0) LimitModel::Ist().ResetNum();
  });
  Alert::Show("确定重置并扫荡到上一次最高层低10层吗，每个星期获取一次重置机会", "确定", "取消");
}
