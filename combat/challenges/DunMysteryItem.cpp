/*
 * Shows the next floor of a dungeon with its rewards and starts a scan, an advert scan or the
 * fight. The item keeps no progress of its own: UpdateView reads it from DunMysteryModel, whose
 * change event redraws the item while it is enabled. The alert and advert callbacks capture
 * nothing and talk to the model alone, so they still work if the item is gone by then.
 */
#include "combat/challenges/DunMysteryItem.h"

#include <string>

#include "combat/challenges/AdventureManager.h"
#include "combat/challenges/DunMysteryModel.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"

REGISTER_COMPONENT(DunMysteryItem);

namespace {
void Fill(CellList<MixItem>& cells, engine::Node* layout, const MixList& list) {
  // Clearing first makes each update replace the old cells instead of adding to them.
  cells.Clear();
  for (const auto& e : list)
    if (MixItem* cell = cells.CreateItem(layout)) cell->SetData(e);
}
}  // namespace

void DunMysteryItem::Bind(engine::Binder& b) {
  b.Bind("nameTxt", nameTxt);
  b.Bind("lvTxt", lvTxt);
  b.Bind("txt", txt);
  b.Bind("scanBtn", scanBtn);
  b.Bind("advBtn", advBtn);
  b.Bind("intoBtn", intoBtn);
  b.Bind("layout1", layout1);
  b.Bind("layout2", layout2);
}

void DunMysteryItem::Awake() {
  scanBtn->onClick.AddListener([this] { OnClickScand(); });
  advBtn->onClick.AddListener([this] { OnClickAdvScand(); });
  intoBtn->onClick.AddListener([this] { OnClickInto(); });
}

void DunMysteryItem::OnEnable() {
  DunMysteryModel::Ist().Event_DataChange.Add(this, &DunMysteryItem::UpdateView);
  UpdateView();
}

void DunMysteryItem::OnDisable() { DunMysteryModel::Ist().Event_DataChange.Remove(this, &DunMysteryItem::UpdateView); }

void DunMysteryItem::OnDestroy() {
  cellList1.Dispose();
  cellList2.Dispose();
}

void DunMysteryItem::UpdateView() {
  const DunMysteryModel& m = DunMysteryModel::Ist();
  // Widened before adding, so the title's number cannot overflow.
  const int64_t next = static_cast<int64_t>(m.dunLevel) + 1;
  nameTxt->text = "封魔战场 第" + std::to_string(next) + "关";
  lvTxt->text = std::to_string(DunMysteryModel::GetBasic(m.dunLevel + 1, true)->lv) + "级可进入";
  txt->text = "推荐战力:" + std::to_string(m.Power()) + "以上";
  // The scan reward comes from the row of the current level and the other list from the next one:
  // at dunLevel 4, rows 4 and 5.
  Fill(cellList1, layout1, DunMysteryModel::ScanReward(*DunMysteryModel::GetBasic(m.dunLevel, true)));
  Fill(cellList2, layout2, DunMysteryModel::UpReward(*DunMysteryModel::GetBasic(m.dunLevel + 1, true)));
  for (engine::Node* layout : {layout1, layout2})
    if (auto* group = layout->GetComponent<engine::LayoutGroup>()) group->ForceLayout();
  scanBtn->node()->SetActive(m.scaned == 0);
}

void DunMysteryItem::OnClickScand() {
  Alert::event_onclick.Add([](AlertType answer) {
    // scaned is read again at the answer, because it may have changed while the alert was open;
    // the hidden button alone would not stop a second scan.
    if (answer == AlertType::yes && DunMysteryModel::Ist().scaned == 0) DunMysteryModel::Ist().Scan();
  });
  Alert::Show("每天只能扫荡一次，达到关数越高扫荡奖励越多。确定要进行扫荡吗？", "确定", "取消");
}

void DunMysteryItem::OnClickAdvScand() {
  // The advert scan has its own counter and does not look at scaned, so it can be offered after
  // the daily scan is used.
  if (AdvertModel::dun_mystery_num != 0) {
    MessageModel::Show("广告次数不足");
    return;
  }
  AdvertModel::Offer("观看广告扫荡一次封魔塔", "确定", "取消", AdvertType::dun_mystery,
                     [] { DunMysteryModel::Ist().AdvScan(); });
}

void DunMysteryItem::OnClickInto() {
  // The result is kept because the panel closes whether or not the floor was entered.
  const bool entered = DunMysteryModel::Ist().IntoDungeon();
  AdventureManager::Ist().CloseAdventurePanel();
  // The floor's name only for a floor actually entered.
  if (entered) MessageModel::SystemShow("秘境" + std::to_string(DunMysteryModel::Ist().dunLevel + 1) + "层");
}

void DunMysteryItem::IsHide(bool value) {
  // The flag is the inverse of the node's active state, so true switches the node off.
  isHide = value;
  node()->SetActive(!isHide);
}

// Destroys the whole node, not just this component; the cell lists are released in OnDestroy.
void DunMysteryItem::Dispose() { engine::Node::Destroy(node()); }
