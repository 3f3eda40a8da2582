/*
 * Shows the two talent lists with the free points and runs the reset that a watched advert pays
 * for. Every refresh rebuilds all cells from TalentModel, which creates the lists if they are
 * empty. The window listens to the bag and to resets only between OnEnable and OnDisable, and
 * draws once on enabling to catch up with changes made while hidden.
 */
#include "growth/talents/TalentWindow.h"

#include "framework/adverts/AdvertModel.h"
#include "framework/core/ServerTime.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/skills/GrowthText.h"
#include "growth/skills/SkillManager.h"

REGISTER_COMPONENT(TalentWindow);

namespace {
// One cell per talent of the list, in order, under the parent.
void Fill(CellList<TalentItem>& cells, engine::Node* parent, const TalentList& list) {
  const TalentList talents = list;  // a copy: a cell must not change the list being walked
  // The pool may return no cell; that talent is then skipped.
  for (const auto& t : talents)
    if (TalentItem* cell = cells.CreateItem(parent)) cell->SetData(t);
  if (auto* grid = parent->GetComponent<engine::LayoutGroup>()) grid->ForceLayout();
}
}  // namespace

void TalentWindow::Bind(engine::Binder& b) {
  b.Bind("layout1", layout1);
  b.Bind("layout2", layout2);
  b.Bind("pointTxt", pointTxt);
  b.Bind("resetBtn", resetBtn);
  b.Bind("closeBtn", closeBtn);
}

void TalentWindow::Awake() {
  resetBtn->onClick.AddListener([this] { OnClickReset(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void TalentWindow::OnEnable() {
  GoodsModel::event_updateList.Add(this, &TalentWindow::UpdateView);
  TalentModel::event_updateList.Add(this, &TalentWindow::UpdateView);
  UpdateView();
}

void TalentWindow::OnDisable() {
  GoodsModel::event_updateList.Remove(this, &TalentWindow::UpdateView);
  TalentModel::event_updateList.Remove(this, &TalentWindow::UpdateView);
}

void TalentWindow::OnDestroy() {
  cellList1.Dispose();
  cellList2.Dispose();
  // Cleared only while the manager still points at this window, so a newer window's pointer
  // survives.
  if (SkillManager::Exists() && SkillManager::Ist().talentWindow == this) SkillManager::Ist().talentWindow = nullptr;
}

void TalentWindow::UpdateView() {
  cellList1.Clear();
  cellList2.Clear();
  TalentModel& model = TalentModel::Ist();
  Fill(cellList1, layout1, model.LoadTalentList(TalentModel::COMMON_TYPE));
  Fill(cellList2, layout2, model.LoadTalentList(TalentModel::EFFECT_TYPE));
  // Free points over the points the level grants: level 37 with 1 point left reads 1/3.
  pointTxt->text =
      FormatText("剩余天赋点：{0}/{1}", {std::to_string(model.available), std::to_string(HeroModel::HeroLevel() / 10)});
}

void TalentWindow::OnClickReset() {
  // Below level 10 the hero level grants no points, since level / 10 is 0.
  if (HeroModel::HeroLevel() < 10) return;
  // ClearPoint raises this counter, so one finished reset blocks the next until the counter is
  // back at 0.
  if (AdvertModel::talent_reset_num > 0) {
    MessageModel::Show("重置天赋广告次数不足");
    return;
  }
  Alert::event_onclick.Add([](AlertType answer) {
    if (answer != AlertType::yes) return;
    AdvertModel& ad = AdvertModel::Ist();
    // Handlers of an earlier advert are dropped before the new one is added, so finishing this
    // advert runs only the talent reset.
    ad.ClearEvent();
    // Nothing of the window is captured, so the reset still works if the window is gone when the
    // advert ends.
    ad.Event_AdvertOk.Add([] { TalentModel::Ist().ClearPoint(); });
    ad.Play(AdvertType::talent_reset);
  });
  Alert::Show("观看广告可以重置天赋点", ServerTime::NowTime(), "观看", "不看");
}
