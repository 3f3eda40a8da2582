/*
 * Draws the six forge views and turns their button presses into ForgeModel upgrades. The
 * strengthen, gem and refine views share ForgeLevelView, which selects the worn slot type with the
 * lowest level by itself; the soul, orange and red-star views let the player tap a cell.
 * UpdateView fills the cells from the worn items, UpdateAttr redraws texts and previews for
 * currentItem, and OnClick asks the model, which checks and pays. The orange and red-star buttons
 * act on the items placed in showItem and newItem, so a preview must be drawn before a click has
 * any effect.
 */
#include "growth/forge/ForgePanel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "framework/economy/GoodsItem.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/SoundBase.h"
#include "growth/equipment/EnchantModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipTip.h"
#include "growth/forge/ForgeEquip.h"
#include "growth/forge/ForgeManager.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/PowerUtil.h"

REGISTER_COMPONENT(ForgePanel);
REGISTER_COMPONENT(UIStren);
REGISTER_COMPONENT(UIGem);
REGISTER_COMPONENT(UIRefine);
REGISTER_COMPONENT(UISoul);
REGISTER_COMPONENT(UIComp);
REGISTER_COMPONENT(UIRed);

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Takes a pointer to a SoundBase field, so a caller can name a clip before it is known whether an
// instance exists; without one nothing plays.
void Play(std::string SoundBase::*clip) {
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->*clip);
}

// The goods held, in red when short of the cost; otherwise as it is, or in white when asked.
std::string Held(int32_t owned, int64_t cost, bool white) {
  const std::string n = std::to_string(owned);
  // Owning 3 against a cost of 5 gives a red 3. Owning exactly the cost counts as enough.
  if (owned < cost) return ColorUtil::SetTextStrColor(n, COLOR_TYPE::red);
  return white ? ColorUtil::SetTextStrColor(n, COLOR_TYPE::white) : n;
}

template <class R>
ForgeLevelRow FromRow(const R& row) {
  // The values are passed by position, so their order must match that of ForgeLevelRow. This
  // common form lets one view class draw three different tables.
  return {row.type, row.level, row.stid, row.snum, row.atk, row.def, row.mhp};
}

template <class R>
std::optional<ForgeLevelRow> FromRow(const std::shared_ptr<const R>& row) {
  // Carries a missing row through as an empty optional, which NextRow and UpdateCost use to
  // recognise the last level.
  if (!row) return std::nullopt;
  return FromRow(*row);
}

// Names the gem after the first positive stat, testing attack, then defence, then life. A row
// without stats gets the neutral name when anyKind is true, otherwise the life name. The returned
// text stops inside an open bracket and colour tag; RowText appends the level and HeadEnd().
std::string GemHead(const ForgeLevelRow& row, bool anyKind) {
  if (row.atk > 0) return "<color='#ffba00'>攻击晶石 [Lv.";
  if (row.def > 0) return "<color='#ffba00'>防御晶石 [Lv.";
  if (row.mhp > 0 || !anyKind) return "<color='#ffba00'>生命晶石 [Lv.";
  return "<color='#ffba00'>晶石 [Lv.";
}

bool HasStats(const ForgeLevelRow& row) { return row.atk > 0 || row.def > 0 || row.mhp > 0; }

}  // namespace

// The panel.

void ForgePanel::Bind(engine::Binder& b) {
  b.Bind("strenView", strenView);
  b.Bind("gemsView", gemsView);
  b.Bind("soulView", soulView);
  b.Bind("compView", compView);
  b.Bind("compRedView", compRedView);
  b.Bind("refineView", refineView);
  for (size_t i = 0; i < tabs.size(); ++i) b.Bind("tab" + std::to_string(i + 1), tabs[i]);
  b.Bind("closeBtn", closeBtn);
}

void ForgePanel::Awake() {
  // The order must follow the tabs, and there must be a handler for each tab, since both are read
  // with the same index.
  void (ForgePanel::*handlers[])() = {&ForgePanel::OnClick1, &ForgePanel::OnClick2, &ForgePanel::OnClick3,
                                      &ForgePanel::OnClick4, &ForgePanel::OnClick5, &ForgePanel::OnClick6};
  // The handler is captured by value because the array is gone once Awake returns.
  for (size_t i = 0; i < tabs.size(); ++i) tabs[i]->onClick.AddListener([this, h = handlers[i]] { (this->*h)(); });
  closeBtn->onClick.AddListener([this] { Close(); });
}

// Each time the panel is shown it returns to the strengthen view, whichever tab was open before.
void ForgePanel::OnEnable() { Select(strenView); }

void ForgePanel::OnDestroy() {
  if (ForgeManager::Exists() && ForgeManager::Ist().forgePanel == this) ForgeManager::Ist().forgePanel = nullptr;
}

// Hides the other views before showing the chosen one, so two are not active together. A view that
// is already active is not switched off and on; null hides them all.
void ForgePanel::Select(engine::Node* view) {
  for (engine::Node* v : {strenView, gemsView, soulView, compView, compRedView, refineView})
    if (v != view) v->SetActive(false);
  if (view) view->SetActive(true);
}

// Gates a tab by hero level. A refusal shows the required level and leaves the current view open.
bool ForgePanel::Open(int32_t level) {
  if (HeroModel::HeroLevel() >= level) return true;
  MessageModel::Show(std::to_string(level) + "级开放");
  return false;
}

void ForgePanel::OnClick1() { Select(strenView); }
void ForgePanel::OnClick2() { Select(gemsView); }
void ForgePanel::OnClick3() { Select(soulView); }
void ForgePanel::OnClick4() {
  if (Open(COMP_LV)) Select(compView);
}
void ForgePanel::OnClick5() {
  if (Open(RED_LV)) Select(compRedView);
}
void ForgePanel::OnClick6() {
  if (Open(REFINE_LV)) Select(refineView);
}

// Hides the panel without destroying it, so ForgeManager's pointer stays usable for the next
// opening.
void ForgePanel::Close() { node()->SetActive(false); }

// What every view shares.

void ForgeView::Bind(engine::Binder& b) {
  for (size_t i = 0; i < equips.size(); ++i) b.Bind("equip" + std::to_string(i + 1), equips[i]);
  b.Bind("btn", btn);
  b.Bind("costTxt", costTxt);
}

void ForgeView::Awake() {
  btn->onClick.AddListener([this] { OnClick(); });
}

void ForgeView::SetSelect(ForgeEquip* cell) {
  // Returning early leaves the frame alone when the same cell is chosen again. Passing null
  // removes the selection and its frame.
  if (cell == currentItem) return;
  if (currentItem) currentItem->selbox->SetActive(false);
  currentItem = cell;
  if (cell) cell->selbox->SetActive(true);
}

// Looks up by the cell's own type, which stays set even when the slot is empty, so an item put on
// later is found.
void ForgeView::FillCell(ForgeEquip* cell) { cell->SetData(EquipModel::Ist().GetEquipUsed(cell->type)); }

template <class V>
void ForgeView::MakePickable(ForgeEquip* cell, void (V::*onItemClick)(ForgeEquip*)) {
  // The handler belongs to the derived view, so V must be the view's real class or one of its
  // bases.
  V* self = static_cast<V*>(this);
  cell->SetShowTips(false);
  // Removing first prevents a second subscription when UpdateView runs again on visible cells.
  // Adding each time is needed because ForgeEquip drops its subscribers when hidden.
  cell->Event_OnClick.Remove(self, onItemClick);
  cell->Event_OnClick.Add(self, onItemClick);
}

// The level views.

void ForgeLevelView::Bind(engine::Binder& b) {
  ForgeView::Bind(b);
  b.Bind("leftTxt", leftTxt);
  b.Bind("rightTxt", rightTxt);
  b.Bind("powrTxt", powrTxt);
  b.Bind("nextPowrTxt", nextPowrTxt);
}

void ForgeLevelView::UpdateView() {
  // The lowest level among worn slot types decides the selection, so it can move after every
  // upgrade. With levels 4 and 5, the first click raises the 4 to 5, and the next selection falls
  // on the lower slot type.
  const std::shared_ptr<ForgeVo> record = MinRecord();
  for (ForgeEquip* cell : equips) {
    FillCell(cell);
    if (record && cell->vo && cell->vo->basic->type == record->type) {
      SetSelect(cell);
      UpdateAttr(record);
      UpdateCost();
    }
  }
}

std::optional<ForgeLevelRow> ForgeLevelView::NextRow(const ForgeLevelRow& current, bool default_data) const {
  // Stops level + 1 from overflowing and answers as a missing row would: an empty row when
  // defaults are wanted, otherwise nothing.
  if (current.level == kIntMax) return default_data ? std::optional<ForgeLevelRow>(ForgeLevelRow{}) : std::nullopt;
  return Row(current.type, current.level + 1, default_data);
}

std::string ForgeLevelView::RowText(const std::string& head, const ForgeLevelRow& row) const {
  std::string s = head + std::to_string(row.level) + HeadEnd() + "\n";
  // Stats that are zero or negative get no line, so an empty row prints just its head.
  if (row.atk > 0) s += "攻击 " + std::to_string(row.atk) + "\n";
  if (row.def > 0) s += "防御 " + std::to_string(row.def) + "\n";
  if (row.mhp > 0) s += "生命 " + std::to_string(row.mhp) + "\n";
  return s;
}

std::string ForgeLevelView::PowerText(const ForgeLevelRow& row) {
  return "<color='#FF0000'>战力 " + NumberUtil::Thousands(PowerUtil::Power(row.atk, row.def, row.mhp, 0)) + "</color>";
}

void ForgeLevelView::UpdateAttr(const std::shared_ptr<ForgeVo>& record) {
  // The record must belong to the item in the selected cell; otherwise the texts would describe
  // one slot type while the frame marks another.
  if (!record || !currentItem || !currentItem->vo || record->type != currentItem->vo->basic->type) return;
  const ForgeLevelRow row = Current(*record);
  leftTxt->text = RowText(LeftHead(row), row);
  powrTxt->text = PowerText(row);
  ForgeLevelRow next{};
  // At the cap or past the last row, the right side is drawn from an empty row, so it has no stat
  // lines.
  if (!Capped(row)) next = NextRow(row, true).value_or(ForgeLevelRow{});
  rightTxt->text = RowText(RightHead(next, row), next);
  nextPowrTxt->text = PowerText(next);
}

void ForgeLevelView::UpdateCost() {
  // Cleared before the checks, so the early returns below leave no price from the previous
  // selection.
  costTxt->text.clear();
  if (!currentItem) return;
  const ForgeLevelRow row = Current(*currentItem->GetForge());
  if (Capped(row)) return;
  // Asks for no default row here: an empty one would look like a free upgrade after the last
  // level.
  const std::optional<ForgeLevelRow> next = NextRow(row, false);
  // A row of a negative cost is faulty data: no price is shown for it (the forge refuses it).
  if (!next || next->snum < 0) return;
  const int32_t owned = GoodsModel::Ist().GetNum(next->stid);
  costTxt->text = CostLabel() + Held(owned, next->snum, false) + "/" + std::to_string(next->snum);
}

void ForgeLevelView::OnClick() {
  if (!currentItem || !currentItem->vo) return;
  // Upgrade shows its own refusal message, so a failure needs no redraw. On success UpdateView
  // selects the lowest level anew.
  if (!Upgrade(currentItem->vo->basic->type)) return;
  Play(&SoundBase::stren);
  UpdateView();
}

std::shared_ptr<ForgeVo> UIStren::MinRecord() const { return ForgeModel::Ist().GetMinStren(); }
// Dereferencing is fine because ForgeVo keeps a row for each kind, even for a level without one in
// the table.
ForgeLevelRow UIStren::Current(const ForgeVo& vo) const { return FromRow(*vo.base_stren); }
std::optional<ForgeLevelRow> UIStren::Row(int32_t type, int32_t level, bool default_data) const {
  return FromRow(ForgeModel::StrenBasic(type, level, default_data));
}
std::string UIStren::LeftHead(const ForgeLevelRow&) const { return "<color='#ffba00'>强化 +"; }
bool UIStren::Upgrade(int32_t type) { return ForgeModel::Ist().Stren(type); }

std::shared_ptr<ForgeVo> UIGem::MinRecord() const { return ForgeModel::Ist().GetMinGem(); }
ForgeLevelRow UIGem::Current(const ForgeVo& vo) const { return FromRow(*vo.base_gem); }
std::optional<ForgeLevelRow> UIGem::Row(int32_t type, int32_t level, bool default_data) const {
  return FromRow(ForgeModel::GemBasic(type, level, default_data));
}
// A gem row without stats, such as that of an unset level, is shown under the neutral name.
std::string UIGem::LeftHead(const ForgeLevelRow& row) const { return GemHead(row, true); }
std::string UIGem::RightHead(const ForgeLevelRow& next, const ForgeLevelRow& current) const {
  // Past the last level the next row has no stats to name the gem by, so the current row supplies
  // the name: a defence gem stays a defence gem on the right side.
  return GemHead(HasStats(next) ? next : current, false);
}
bool UIGem::Upgrade(int32_t type) { return ForgeModel::Ist().UpGem(type); }

std::shared_ptr<ForgeVo> UIRefine::MinRecord() const { return ForgeModel::Ist().GetMinRefine(); }
ForgeLevelRow UIRefine::Current(const ForgeVo& vo) const { return FromRow(*vo.base_refine); }
std::optional<ForgeLevelRow> UIRefine::Row(int32_t type, int32_t level, bool default_data) const {
  return FromRow(ForgeModel::RefineBasic(type, level, default_data));
}
std::string UIRefine::LeftHead(const ForgeLevelRow&) const { return "<color='#ffba00'>精炼 +"; }
bool UIRefine::Upgrade(int32_t type) { return ForgeModel::Ist().UpRefine(type); }
// Uses the same bound as ForgeModel::LevelUp, so no next level or price is offered where the model
// would refuse. At hero level 75 the cap is 30, and a level of 30 is already capped.
bool UIRefine::Capped(const ForgeLevelRow& current) const { return current.level >= ForgeModel::MAX_RLV(); }

// The soul view.

void UISoul::Bind(engine::Binder& b) {
  ForgeView::Bind(b);
  b.Bind("btnTxt", btnTxt);
  b.Bind("prevBox", prevBox);
  b.Bind("showItem", showItem);
  b.Bind("newItem", newItem);
  b.Bind("stuffItem", stuffItem);
}

void UISoul::UpdateView() {
  for (ForgeEquip* cell : equips) {
    FillCell(cell);
    MakePickable(cell, &UISoul::OnItemClick);
    // On the first draw this selects the first cell; later draws keep the player's choice.
    if (!currentItem) OnItemClick(cell);
  }
  // Needed even after the loop, because OnItemClick does nothing for a cell that is already
  // selected and its item or level may have changed.
  UpdateAttr();
}

void UISoul::OnItemClick(ForgeEquip* cell) {
  if (cell == currentItem) return;
  SetSelect(cell);
  UpdateAttr();
}

void UISoul::UpdateAttr() {
  costTxt->text.clear();
  if (!currentItem || !currentItem->vo) {
    prevBox->SetActive(false);
    return;
  }
  prevBox->SetActive(true);
  const std::shared_ptr<EquipVo> item = currentItem->vo;
  showItem->SetData(item);
  const std::shared_ptr<ForgeVo> forge = currentItem->GetForge();
  // Level 0 offers the first setting of a soul, higher levels an upgrade of it.
  btnTxt->text = forge->soul <= 0 ? "镶嵌" : "升级";
  // The comparison with the largest integer keeps the + 1 from overflowing, and a missing row
  // comes back as null instead of an empty row.
  const Row<Base_soul> next =
      forge->soul == kIntMax ? nullptr : ForgeModel::SoulBasic(currentItem->type, forge->soul + 1, false);
  // A row of a negative cost is faulty data and is not offered (the forge refuses it).
  if (!next || next->id > ForgeModel::MAX_SOUL || next->snum < 0) {
    // With nothing to offer, the button and the material are hidden and both item cells show the
    // same item.
    btn->node()->SetActive(false);
    stuffItem->node()->SetActive(false);
    newItem->SetData(item);
    return;
  }
  btn->node()->SetActive(true);
  stuffItem->node()->SetActive(true);
  stuffItem->SetData(std::make_shared<GoodsVo>(next->stid, next->snum));
  const int32_t owned = GoodsModel::Ist().GetNum(next->stid);
  costTxt->text = "需要" + GoodsModel::GetBasic(next->stid, true)->name + "：" + Held(owned, next->snum, false) + "/" +
                  std::to_string(next->snum);

  // Works on a copy, so the live record keeps its level: from soul level 4 the copy is raised to
  // 5. Config has to follow the change to bring the copy's row and stats up to date.
  std::shared_ptr<ForgeVo> prev = ForgeVo::CopyData(*forge);
  prev->soul = forge->soul + 1;
  prev->Config();
  // Stored before the preview item is calculated, so PrevData already returns the raised record
  // for this slot type at that point.
  ForgeModel::Ist().prevVo = prev;
  auto preview = std::make_shared<EquipVo>(item->typeid_, EQUIP_POS::prev, EquipVo::PreviewTag{});
  // Colour, star and enchants are taken from the worn item before Calculate, so the preview is
  // computed for the same state of the item.
  preview->color = item->color;
  preview->SetStar(item->star);
  preview->enchatList = item->enchatList;
  preview->Calculate();
  newItem->SetData(preview);
}

void UISoul::OnClick() {
  if (!currentItem) return;
  if (!ForgeModel::Ist().UpSoul(currentItem->type)) return;
  // Reached only after the model has paid and raised the level; UpdateView then builds the preview
  // of the level after that.
  Play(&SoundBase::equipUpLevel);
  UpdateView();
}

// The orange and red-star views.

void ForgeItemView::Bind(engine::Binder& b) {
  ForgeView::Bind(b);
  b.Bind("showItem", showItem);
  b.Bind("newItem", newItem);
  b.Bind("goodsItem", goodsItem);
  b.Bind("itemContainer", itemContainer);
  b.Bind("curTxt", curTxt);
  b.Bind("nextTxt", nextTxt);
}

void ForgeItemView::UpdateView() {
  for (ForgeEquip* cell : equips) {
    FillCell(cell);
    // Names the base method, but the call is virtual and reaches the version in UIComp or UIRed.
    MakePickable(cell, &ForgeItemView::OnItemClick);
  }
  // No cell is selected automatically here; until the player taps one, this clears the preview and
  // hides the item area.
  UpdateAttr();
}

void ForgeItemView::ClearPreview() {
  costTxt->text.clear();
  curTxt->text.clear();
  nextTxt->text.clear();
  // OnClick reads its items back from these cells, so emptying them also leaves the button without
  // effect.
  showItem->SetData(nullptr);
  newItem->SetData(nullptr);
}

void ForgeItemView::ShowPreview(const std::shared_ptr<EquipVo>& item, const std::shared_ptr<EquipVo>& preview,
                                int32_t goodsId, int32_t cost) {
  const int32_t owned = GoodsModel::Ist().GetNum(goodsId);
  showItem->SetData(item);
  newItem->SetData(preview);
  goodsItem->SetData(std::make_shared<GoodsVo>(goodsId, cost));
  costTxt->text = Held(owned, cost, true) + "/" + std::to_string(cost);
  curTxt->text = ColorUtil::SetTextStrColor("战力：" + NumberUtil::Thousands(item->power), COLOR_TYPE::orange) + "\n" +
                 item->GetAttrString();
  // Without a preview, as for an item with no next tier, the right text stays as ClearPreview left
  // it.
  if (!preview) return;
  // Green requires a strictly higher power; an equal value is shown in red.
  nextTxt->text = ColorUtil::SetTextStrColor("战力：", COLOR_TYPE::orange) +
                  ColorUtil::SetTextStrColor(NumberUtil::Thousands(preview->power),
                                             preview->power > item->power ? COLOR_TYPE::green : COLOR_TYPE::red) +
                  "\n" + preview->GetAttrString();
}

void UIComp::OnItemClick(ForgeEquip* cell) {
  if (cell == currentItem || !cell->vo) return;
  // A refused tap leaves the earlier selection and its preview in place.
  if (cell->vo->color <= 2) {
    MessageModel::Show("紫色品质以上装备才可以升级");
    return;
  }
  SetSelect(cell);
  UpdateAttr();
}

void UIComp::UpdateAttr() {
  ClearPreview();
  const std::shared_ptr<EquipVo> item = currentItem ? currentItem->vo : nullptr;
  if (item && item->color >= 3) {
    const bool purple = item->color == 3;
    // A purple item stays on its own row and changes colour, while higher colours move to the next
    // tier's row. A target of 0 or less means there is no further tier, and no preview is built.
    const int32_t target = purple ? item->basic->typeid_ : item->basic->next;
    std::shared_ptr<EquipVo> preview;
    int64_t cost = 0;
    if (target > 0) {
      // Follows the price rule of ForgeModel::CompOrange: a purple item worth 20 costs 20, and an
      // orange one going from 20 to 50 costs 30.
      cost = int64_t{EquipModel::GetBasic(target, true)->ora} - (purple ? 0 : item->basic->ora);
      // A next tier worth less ore than the item (faulty data) is not offered: no negative price.
      if (cost < 0) cost = 0;
      else {
        preview = std::make_shared<EquipVo>(target, EQUIP_POS::use, EquipVo::PreviewTag{});
        // Only purple changes colour; an orange or red item keeps its own in the next tier.
        preview->color = purple ? 4 : item->color;
        preview->SetStar(item->star);
        preview->enchatList = EnchantModel::MakeData(preview->basic->type, preview->color, preview->basic->level);
        preview->Calculate();
      }
    }
    // The price is limited to the 32-bit range before the cast, which would otherwise change its
    // value.
    ShowPreview(item, preview, GoodsModel::ORANGE_STONE, static_cast<int32_t>(std::min<int64_t>(cost, kIntMax)));
  }
  // Depends on the selection alone, so the area stays visible for a selected cell that has nothing
  // to preview.
  itemContainer->SetActive(currentItem != nullptr);
}

void UIComp::OnClick() {
  const std::shared_ptr<EquipVo> item = showItem->GetData();
  if (!item || item->color < 3) return;
  const std::shared_ptr<EquipVo> next = newItem->GetData();
  // CompOrange refuses this case without a message, so it is checked here first to tell the player
  // why.
  if (next && next->basic->level > HeroModel::HeroLevel()) {
    MessageModel::Show("装备等级不能超过英雄等级");
    return;
  }
  if (!ForgeModel::Ist().CompOrange(item, next)) return;
  Play(&SoundBase::equipUpLevel);
  UpdateView();
}

void UIRed::OnItemClick(ForgeEquip* cell) {
  if (cell == currentItem || !cell->vo) return;
  if (cell->vo->color <= 3) {
    MessageModel::Show("橙色品质以上装备才可以提升");
    return;
  }
  // The limit is exclusive: when the lowest max_star is 2 the limit is 4, so an item with 3 stars
  // can be selected and one with 4 cannot.
  if (cell->vo->star < ForgeModel::Ist().StarLimit()) {
    SetSelect(cell);
    UpdateAttr();
    return;
  }
  // An item at the limit is not selected; its tooltip opens instead, together with the message.
  EquipTip::Show(cell->vo, 0);
  MessageModel::Show("该装备已经提升至上限");
}

void UIRed::UpdateAttr() {
  ClearPreview();
  const std::shared_ptr<EquipVo> item = currentItem ? currentItem->vo : nullptr;
  // The star comparison protects the additions of 1 below from overflowing.
  if (item && item->color >= 4 && item->star < kIntMax) {
    const Row<Base_star> row = EquipModel::StarBasic(item->basic->type, item->star + 1, false);
    // A star of a negative cost is faulty data and is not offered.
    if (row && row->snum >= 0) {
      auto preview = std::make_shared<EquipVo>(item->typeid_, EQUIP_POS::use, EquipVo::PreviewTag{});
      // The result is red whether the item was orange or already red, as in CompRed.
      preview->color = 5;
      preview->SetStar(item->star + 1);
      preview->enchatList = EnchantModel::MakeData(preview->basic->type, 5, preview->basic->level);
      preview->Calculate();
      ShowPreview(item, preview, GoodsModel::RED_STONE, row->snum);
    }
  }
  itemContainer->SetActive(currentItem != nullptr);
}

void UIRed::OnClick() {
  const std::shared_ptr<EquipVo> item = showItem->GetData();
  if (!item || item->color < 4) return;
  if (!ForgeModel::Ist().CompRed(item)) return;
  // Dropping the selection makes the player tap again, so StarLimit is checked anew before another
  // star. It must come before UpdateAttr, which would otherwise draw the next preview for the same
  // item.
  SetSelect(nullptr);
  UpdateAttr();
  Play(&SoundBase::equipUpLevel);
}
