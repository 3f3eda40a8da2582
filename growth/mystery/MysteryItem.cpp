/*
 * Draws one mystery item inside a pooled list cell. The owner hands the item over with SetData,
 * which redraws at once; while the cell is enabled, event_updateVo brings later changes through
 * UpdateData. Both paths end in UpdateView, which derives the picture, glow, level and star bars
 * from the held item.
 */
#include "growth/mystery/MysteryItem.h"

#include <algorithm>
#include <string>

#include "framework/ui/ColorUtil.h"
#include "framework/ui/QualityEffect.h"
#include "growth/equipment/EquipVo.h"
#include "growth/mystery/MysteryModel.h"
#include "growth/mystery/MysteryTip.h"

REGISTER_COMPONENT(MysteryItem);

void MysteryItem::Bind(engine::Binder& b) {
  b.Bind("colorBg", colorBg);
  b.Bind("pic", pic);
  b.Bind("nameTxt", nameTxt);
  b.Bind("stren", stren);
  b.Bind("red", red);
  b.Bind("starMask", starMask);
  b.Bind("starMask1", starMask1);
  b.Value("showName", showName);
  b.Value("showTips", showTips);
  b.Value("menuType", menuType);
}

void MysteryItem::Awake() {
  if (auto* button = node()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void MysteryItem::OnEnable() { MysteryModel::event_updateVo.Add(this, &MysteryItem::UpdateData); }
void MysteryItem::OnDisable() { MysteryModel::event_updateVo.Remove(this, &MysteryItem::UpdateData); }

void MysteryItem::UpdateData(std::shared_ptr<MysteryVo> item) {
  // Compares pointers, so another item of equal type and quality causes no redraw, and an empty
  // cell ignores the event.
  if (vo && item == vo) UpdateView();
}

void MysteryItem::SetData(std::shared_ptr<MysteryVo> item) {
  vo = std::move(item);
  UpdateView();
}

void MysteryItem::UpdateView() {
  nameTxt->text.clear();
  stren->text.clear();
  if (!vo) {
    colorBg->node()->SetActive(false);
    pic->node()->SetActive(false);
    HideEffect();
    starMask->node()->SetActive(false);
    starMask1->node()->SetActive(false);
    // The mark is cleared only for an empty cell. With an item it stays as it was, so the owner
    // calls ShowRed after SetData.
    red->SetActive(false);
    return;
  }
  // Used when the item has no config row. It must be a named local because `row` refers to it
  // until the method ends.
  const Base_mystery empty;
  const Base_mystery& row = vo->basic ? *vo->basic : empty;
  colorBg->sprite = "Goods/color_" + std::to_string(row.color);
  pic->sprite = "Goods/" + std::to_string(row.icon);
  if (showName) nameTxt->text = "Lv." + std::to_string(vo->level);
  colorBg->node()->SetActive(true);
  pic->node()->SetActive(true);

  if (row.color >= 4) ShowEffect(row.color);
  else HideEffect();

  // The first bar fills over stars 1 to 5, the second over 6 to 10.
  const int32_t s = vo->Star();
  if (s <= 0) {
    starMask->node()->SetActive(false);
    starMask1->node()->SetActive(false);
    return;
  }
  // 7 stars give the second bar (7 - 5) / 5 = 0.4 and the first a full 1.0; 3 stars hide the
  // second and fill the first to 0.6.
  if (s >= 6) {
    starMask1->node()->SetActive(true);
    starMask1->fillAmount = std::min(1.0f, static_cast<float>(s - 5) / 5.0f);
  } else {
    starMask1->node()->SetActive(false);
  }
  starMask->node()->SetActive(true);
  starMask->fillAmount = std::min(1.0f, static_cast<float>(s) / 5.0f);
}

void MysteryItem::ShowRed(bool show) { red->SetActive(show); }

void MysteryItem::ShowEffect(int32_t color) {
  ShowQualityEffect(ui_effect, oldColor, color, node());
  // Behind the frame, so the picture and the level stay in sight.
  if (ui_effect) ui_effect->SetAsFirstSibling();
}

void MysteryItem::HideEffect() {
  if (ui_effect) ui_effect->SetActive(false);
}

void MysteryItem::OnClick() {
  // An empty cell opens no tooltip but still raises Event_OnClick, so listeners must expect
  // GetData() to be null.
  if (showTips && vo) MysteryTip::Show(vo, menuType);
  Event_OnClick.Invoke(this);
}

std::string MysteryItem::Describe() const { return vo ? vo->Describe() : std::string(); }

void MysteryItem::SetIsHide(bool value) {
  // Dropping the item stops a hidden cell from reacting in UpdateData and from keeping the item
  // alive.
  if (value) vo.reset();
  PooledCell::SetIsHide(value);
}
