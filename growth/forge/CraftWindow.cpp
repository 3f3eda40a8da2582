/*
 * Lets the player pick a recipe and crafts it through CraftModel, showing the goods held against
 * the goods needed. The dropdown's change event leads to ChangeValue, which stores the recipe in
 * vo, and UpdateView draws everything from vo. While the window is enabled it also redraws on each
 * bag list event. Both craft buttons act on vo, so they do nothing until a recipe has been chosen.
 */
#include "growth/forge/CraftWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/economy/GoodsItem.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/SoundBase.h"
#include "growth/forge/CraftManager.h"
#include "growth/forge/CraftModel.h"

REGISTER_COMPONENT(CraftWindow);

namespace {

// "held/needed", the held count in red while it is short.
std::string CountText(int32_t id, int32_t need) {
  // Holding 3 of 5 needed gives a red 3 followed by "/5"; holding exactly 5 is enough and stays
  // white.
  const int64_t held = GoodsModel::Ist().GetBigNum(id);
  const COLOR_TYPE color = held < need ? COLOR_TYPE::red : COLOR_TYPE::white;
  return ColorUtil::SetTextStrColor(std::to_string(held), color) + "/" + std::to_string(need);
}

void PlayCraftSound() {
  // Without a SoundBase instance the craft still succeeds, just silently.
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->soulComp);
}

}  // namespace

void CraftWindow::Bind(engine::Binder& b) {
  b.Bind("dropdown", dropdown);
  b.Bind("stuff1", stuff1);
  b.Bind("stuff2", stuff2);
  b.Bind("comp_item", comp_item);
  b.Bind("btn", btn);
  b.Bind("allBtn", allBtn);
  b.Bind("closeBtn", closeBtn);
  b.Bind("numTxt1", numTxt1);
  b.Bind("numTxt2", numTxt2);
}

void CraftWindow::Awake() {
  dropdown->onValueChanged.AddListener([this](int) { ChangeValue(); });
  btn->onClick.AddListener([this] { OnClick(); });
  allBtn->onClick.AddListener([this] { OnClickAll(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void CraftWindow::OnEnable() {
  std::vector<std::string> names{"请选择"};
  // Names are added in table order behind the prompt, so the recipe at index 0 of bcs becomes
  // entry 1.
  for (const auto& row : CraftModel::Ist().bcs) names.push_back(GoodsModel::GetBasic(row->next)->name);
  dropdown->ClearOptions();
  dropdown->AddOptions(names);
  dropdown->SetValue(0, false);
  GoodsModel::event_updateList.Add(this, &CraftWindow::UpdateView);
  // The recipe kept from before shows what is held now, not what was held when it was hidden.
  UpdateView();
}

// Pairs with the Add in OnEnable, so a hidden window is not redrawn by bag changes and showing it
// again does not subscribe twice.
void CraftWindow::OnDisable() { GoodsModel::event_updateList.Remove(this, &CraftWindow::UpdateView); }

void CraftWindow::OnDestroy() {
  // The pointer is cleared only while it still names this window, so one that already names
  // another window is kept.
  if (CraftManager::Exists() && CraftManager::Ist().craftWindow == this) CraftManager::Ist().craftWindow = nullptr;
}

void CraftWindow::ChangeValue() {
  const int p = dropdown->value();
  // Entry 0 is the prompt, not a recipe; choosing it leaves the earlier vo in place. Other
  // positions are used directly as recipe ids, so entry 3 looks up id 3.
  if (p == 0) return;
  if (Row<Base_craft> row = CraftModel::CraftBasic(p, false)) SetData(std::move(row));
}

void CraftWindow::SetData(Row<Base_craft> data) {
  vo = std::move(data);
  UpdateView();
}

void CraftWindow::UpdateView() {
  // Without a recipe the cells and counts are emptied.
  if (!vo) {
    stuff1->SetData(nullptr);
    stuff2->SetData(nullptr);
    comp_item->SetData(nullptr);
    numTxt1->text.clear();
    numTxt2->text.clear();
    return;
  }
  stuff1->SetData(std::make_shared<GoodsVo>(vo->tid, vo->num));
  stuff2->SetData(std::make_shared<GoodsVo>(vo->stid, vo->snum));
  comp_item->SetData(std::make_shared<GoodsVo>(vo->next, 1));
  numTxt1->text = CountText(vo->tid, vo->num);
  numTxt2->text = CountText(vo->stid, vo->snum);
}

void CraftWindow::OnClick() {
  if (!vo) return;
  if (!CraftModel::Ist().Craft(vo->id)) {
    MessageModel::Show("材料不足");
    return;
  }
  PlayCraftSound();
  UpdateView();
  MessageModel::Show("成功合成");
}

void CraftWindow::OnClickAll() {
  if (!vo) return;
  // The recipe is held here: a handler of a craft's bag event may choose another one.
  const int32_t id = vo->id;
  // Counts successful crafts; the loop ends at the first refusal or at MAX_ALL. With materials for
  // 7 crafts, the eighth call fails and the message reports 7.
  int made = 0;
  while (made < MAX_ALL && CraftModel::Ist().Craft(id)) ++made;
  if (made == 0) return;
  PlayCraftSound();
  UpdateView();
  MessageModel::Show("成功合成" + std::to_string(made) + "次");
}
