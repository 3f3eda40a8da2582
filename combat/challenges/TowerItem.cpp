/*
 * Shows the tower's state in the adventure panel and turns its three buttons into calls on
 * TowerModel. The view keeps no copy of that state: while enabled it listens to Event_DataChange,
 * and UpdateView reads everything again from the model. The click handlers test their conditions
 * first and answer a refusal with a message.
 */
#include "combat/challenges/TowerItem.h"

#include <memory>
#include <string>

#include "combat/challenges/TowerModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"

REGISTER_COMPONENT(TowerItem);

void TowerItem::Bind(engine::Binder& b) {
  b.Bind("nameTxt", nameTxt);
  b.Bind("lvTxt", lvTxt);
  b.Bind("powerTxt", powerTxt);
  b.Bind("numTxt", numTxt);
  b.Bind("layout", layout);
  b.Bind("challengeBtn", challengeBtn);
  b.Bind("rewardBtn", rewardBtn);
  b.Bind("raidBtn", raidBtn);
}

void TowerItem::Awake() {
  challengeBtn->onClick.AddListener([this] { OnClick_Challenge(); });
  rewardBtn->onClick.AddListener([this] { OnClick_RewardGoods(); });
  raidBtn->onClick.AddListener([this] { OnClick_Raid(); });
}

void TowerItem::OnEnable() {
  TowerModel::Event_DataChange.Add(this, &TowerItem::UpdateView);
  // Changes made while the entry was disabled were not heard, so the view is redrawn once here.
  UpdateView();
}

void TowerItem::OnDisable() { TowerModel::Event_DataChange.Remove(this, &TowerItem::UpdateView); }

void TowerItem::OnDestroy() { cellList.Dispose(); }

void TowerItem::UpdateView() {
  const TowerModel& m = TowerModel::Ist();
  nameTxt->text = "永恒之塔";
  lvTxt->text = "第" + std::to_string(m.towerLevel) + "关";
  powerTxt->text = "推荐战力:" + std::to_string(m.Power()) + "以上";
  numTxt->text = "剩余次数:" + std::to_string(m.reset_num);
  cellList.Clear();
  for (const auto& r : m.rewards)
    if (MixItem* cell = cellList.CreateItem(layout)) cell->SetData(std::make_shared<MixVo>(nullptr, r));
  if (auto* group = layout->GetComponent<engine::LayoutGroup>()) group->ForceLayout();
}

void TowerItem::OnClick_Challenge() {
  // Floor 200 still passes this test; from max_level on, StartChallenge answers with its own
  // alert.
  if (TowerModel::Ist().towerLevel <= TowerModel::MAX_LEVEL) TowerModel::Ist().StartChallenge();
  else MessageModel::Show("超过当前最大关卡，请等待开放再继续挑战！");
}

void TowerItem::OnClick_RewardGoods() {
  if (!TowerModel::Ist().rewards.empty()) TowerModel::Ist().RewardGoods();
  else MessageModel::Show("暂无奖励可领取");
}

void TowerItem::OnClick_Raid() {
  const TowerModel& m = TowerModel::Ist();
  if (m.reset_num == 0) {
    Alert::Show("重置机会不足！请等待刷新！");
    return;
  }
  if (!m.rewards.empty()) {
    Alert::Show("重置前请先领取完奖励");
    return;
  }
  Alert::event_onclick.Add([](AlertType answer) {
    // The answer comes after the tests above, so the count is read again: once ResetNum has set it
    // to 0, a further yes does nothing.
    if (answer == AlertType::yes && TowerModel::Ist().reset_num > 0) TowerModel::Ist().ResetNum();
  });
  Alert::Show("确定重置并扫荡到上一次最高层的一半层吗，每天获取一次重置机会", "确定", "取消");
}
