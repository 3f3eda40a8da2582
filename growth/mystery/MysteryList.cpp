/*
 * Shows the model's bag items as a grid of fixed size and starts builds, dismantling and sorting
 * from its buttons. The cells hold no state of their own worth keeping: UpdateView clears and
 * refills the grid from MysteryModel. While enabled the panel listens to the item list and the
 * goods, so a build handler only calls the model and the redraw follows from the event.
 */
#include "growth/mystery/MysteryList.h"

#include <string>

#include "framework/economy/GoodsModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/SoundBase.h"
#include "growth/mystery/MysteryModel.h"

REGISTER_COMPONENT(MysteryList);

namespace {

// The two-button alert; on yes, `then` runs.
template <class F>
void Ask(const std::string& text, F then) {
  // The listener owns a copy of `then`, because Ask may have returned before the player answers.
  // An answer other than yes runs nothing.
  Alert::event_onclick.Add([then](AlertType answer) {
    if (answer == AlertType::yes) then();
  });
  Alert::Show(text, "确定", "取消");
}

}  // namespace

void MysteryList::Bind(engine::Binder& b) {
  b.Bind("txt", txt);
  b.Bind("numTxt", numTxt);
  b.Bind("num1Txt", num1Txt);
  b.Bind("layout", layout);
  b.Optional("buildBtn", buildBtn);
  b.Optional("build10Btn", build10Btn);
  b.Optional("rebuildBtn", rebuildBtn);
  b.Optional("sellBtn", sellBtn);
  b.Optional("sortBtn", sortBtn);
}

void MysteryList::Awake() {
  // Each button may be missing from the layout, hence the null tests.
  if (buildBtn) buildBtn->onClick.AddListener([this] { OnClick_Build(); });
  if (build10Btn) build10Btn->onClick.AddListener([this] { OnClick_Build10(); });
  if (rebuildBtn) rebuildBtn->onClick.AddListener([this] { OnClick_ReBuild(); });
  if (sellBtn) sellBtn->onClick.AddListener([this] { OnClick_sell(); });
  if (sortBtn) sortBtn->onClick.AddListener([this] { OnClick_Sort(); });
}

void MysteryList::OnEnable() {
  MysteryModel::event_updateList.Add(this, &MysteryList::UpdateView);
  GoodsModel::event_updateList.Add(this, &MysteryList::UpdateView);
  // Changes made while the panel was disabled did not reach it, so it draws once on being shown.
  UpdateView();
}

void MysteryList::OnDisable() {
  MysteryModel::event_updateList.Remove(this, &MysteryList::UpdateView);
  GoodsModel::event_updateList.Remove(this, &MysteryList::UpdateView);
}

void MysteryList::OnDestroy() { cellList.Dispose(); }

void MysteryList::UpdateView() {
  MysteryModel& model = MysteryModel::Ist();
  txt->text = "容量：" + std::to_string(model.BagNum()) + "/" + std::to_string(model.MaxNum);
  numTxt->text = "银矿石：" + NumberUtil::Thousands(GoodsModel::Ist().GetNum(MysteryModel::SILVER));
  num1Txt->text = "回收值：" + std::to_string(MysteryModel::recovery);
  cellList.Clear();
  // A copy: a cell's handlers must not change the list being walked.
  const MysteryVoList items = model.list;
  // Counts cells made, not entries walked, because worn items take no place. With 30 bag items and
  // a MaxNum of 200, the second loop adds 170 empty cells.
  int32_t filled = 0;
  for (const auto& item : items) {
    if (filled >= model.MaxNum) break;
    if (!item || item->pos != static_cast<int32_t>(EQUIP_POS::bag)) continue;
    MysteryItem* cell = cellList.CreateItem(layout);
    if (!cell) break;
    cell->SetData(item);  // refreshes the cell
    // The cell reads menuType only on a click, so setting it after SetData is early enough.
    cell->menuType = 1;
    cell->ShowRed(model.CheckForUse(item));
    ++filled;
  }
  for (; filled < model.MaxNum; ++filled) {
    MysteryItem* cell = cellList.CreateItem(layout);
    if (!cell) break;
    cell->SetData(nullptr);
  }
  if (auto* grid = layout->GetComponent<engine::LayoutGroup>()) grid->ForceLayout();
}

void MysteryList::OnClick_Build() {
  Ask("消耗" + std::to_string(MysteryModel::MAKE_NUM) + "银矿石打造神秘装备", [] {
    MysteryModel& model = MysteryModel::Ist();
    // Tested on the answer, not on the button press, so ore or space lost in between counts.
    // CheckMake shows its own toast when it refuses.
    if (model.CheckMake()) model.MakeMystery();
  });
}

void MysteryList::OnClick_Build10() {
  Ask("消耗" + std::to_string(MysteryModel::MAKE_TEN_NUM) + "银矿石批量打造神秘装备（十连保底橙色以上）", [] {
    MysteryModel& model = MysteryModel::Ist();
    if (model.CheckMakeTen()) model.MakeMysteryTen();
  });
}

void MysteryList::OnClick_ReBuild() {
  if (MysteryModel::recovery < RECOVERY_COST) {
    MessageModel::Show("请回收红色以上装备获取回收值再兑换，每3点回收值兑换1次");
    return;
  }
  // The 5 asks for quality 5 and the 0 leaves the slot type to a draw. The model does not check
  // the points before taking them, so the test inside is needed to keep recovery from dropping
  // below zero.
  Ask("消耗" + std::to_string(RECOVERY_COST) + "点回收值打造神秘装备", [] {
    // The points may have changed while the alert was open.
    if (MysteryModel::recovery >= RECOVERY_COST) MysteryModel::Ist().MakeMysteryByRecovery(5, 0);
  });
}

void MysteryList::OnClick_sell() {
  // With no item given, each unlocked bag item of colour 3 or lower goes, without an alert;
  // colours 4 and 5 stay.
  MysteryModel::Ist().BreakMystery(nullptr, 3);
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->upLevel);
}

void MysteryList::OnClick_Sort() {
  MysteryModel::Ist().SortMystery();
  UpdateView();
}

void MysteryList::DataChangeEvent() { node()->SetActive(false); }
