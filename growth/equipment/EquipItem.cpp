/*
 * Draws one equipment cell from the item it holds and keeps the drawing current. SetData and the
 * change event both store the item and run UpdateView, which repaints a cell that may have shown
 * another item before, so it also hides or clears what the new item lacks. The upgrade mark is the
 * exception: a filled cell leaves it alone and the owner sets it through ShowRed. A click opens
 * the tooltip first and then reaches the owner through Event_OnClick.
 */
#include "growth/equipment/EquipItem.h"

#include <string>

#include "framework/core/ResourceManager.h"
#include "framework/ui/QualityEffect.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipTip.h"
#include "growth/forge/ForgeModel.h"

REGISTER_COMPONENT(EquipItem);

namespace {
std::string Digit(int32_t d) { return "Tips/Num/" + std::to_string(d); }
}  // namespace

void EquipItem::Bind(engine::Binder& b) {
  b.Bind("colorBg", colorBg);
  b.Bind("pic", pic);
  b.Bind("nameTxt", nameTxt);
  b.Bind("stren", stren);
  b.Bind("red", red);
  b.Bind("locked", locked);
  b.Bind("starContainer", starContainer);
  b.Bind("starNum", starNum);
  b.Bind("starNum1", starNum1);
  b.Bind("stonePic", stonePic);
  b.Bind("stoneNum", stoneNum);
  b.Bind("stoneNum1", stoneNum1);
  b.Value("showName", showName);
  b.Value("showTips", showTips);
  b.Value("menuType", menuType);
}

void EquipItem::Awake() {
  if (auto* button = node()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void EquipItem::OnEnable() { EquipModel::event_updateVo.Add(this, &EquipItem::DataChange); }
void EquipItem::OnDisable() { EquipModel::event_updateVo.Remove(this, &EquipItem::DataChange); }

// Matches by id, not by pointer, because EquipModel may replace an item with a new object of the
// same id; the cell then takes over that object.
void EquipItem::DataChange(std::shared_ptr<EquipVo> item) {
  if (!vo || !item || item->id != vo->id) return;
  vo = std::move(item);
  UpdateView();
}

void EquipItem::SetData(std::shared_ptr<EquipVo> item) {
  vo = std::move(item);
  UpdateView();
}

void EquipItem::UpdateView() {
  nameTxt->text.clear();
  stren->text.clear();
  if (!vo) {
    colorBg->node()->SetActive(false);
    pic->node()->SetActive(false);
    locked->SetActive(false);
    HideEffect();
    starContainer->SetActive(false);
    stonePic->node()->SetActive(false);
    red->SetActive(false);
    return;
  }
  const std::shared_ptr<ForgeVo> f = vo->ForgeData();
  // Read when the item has no row, so that icon and level still have values; declared first
  // because row may refer to it until the end of the method.
  const Base_equip empty;
  const Base_equip& row = vo->basic ? *vo->basic : empty;
  colorBg->sprite = "Goods/color_" + std::to_string(vo->color);
  pic->sprite = "Goods/" + std::to_string(row.icon);
  if (showName) nameTxt->text = "Lv." + std::to_string(row.level);
  if (f->stren > 0) stren->text = "+" + std::to_string(f->stren);
  colorBg->node()->SetActive(true);
  pic->node()->SetActive(true);
  locked->SetActive(vo->locked > 0);

  if (vo->color > 3) ShowEffect(vo->color);
  else HideEffect();

  // Red stars: the count shown is star − 1.
  if (vo->color >= 5 && vo->star >= 2) {
    // A star of 12 gives n = 11, digits 1 and 1; a star of 10 gives 9 with the tens digit hidden,
    // since star >= 11 means n >= 10.
    const int32_t n = vo->star - 1;
    starContainer->SetActive(true);
    starNum->sprite = Digit(n % 10);
    starNum1->sprite = Digit(n / 10);
    starNum1->node()->SetActive(vo->star >= 11);
  } else {
    starContainer->SetActive(false);
  }

  if (f->soul > 0) {
    const Row<Base_soul> soul = ForgeModel::SoulBasic(f->type, f->soul, true);
    stonePic->node()->SetActive(true);
    stonePic->sprite = "Goods/" + std::to_string(soul->stid);
    if (soul->star > 0) {
      stoneNum->sprite = Digit(soul->star % 10);
      stoneNum->node()->SetActive(true);
      stoneNum1->sprite = Digit(soul->star / 10);
      stoneNum1->node()->SetActive(soul->star >= 10);
    } else {
      stoneNum->node()->SetActive(false);
      stoneNum1->node()->SetActive(false);
    }
  } else {
    // Its digits stay as they were, hidden with it.
    stonePic->node()->SetActive(false);
  }
}

void EquipItem::ShowRed(bool show) { red->SetActive(show); }

void EquipItem::ShowEffect(int32_t color) { ShowQualityEffect(ui_effect, oldColor, color, node()); }

void EquipItem::HideEffect() {
  if (ui_effect) ui_effect->SetActive(false);
}

// The event is raised even when the cell is empty or its tooltip is off, so a listener must expect
// GetData to be null.
void EquipItem::OnClick() {
  if (showTips && vo) EquipTip::Show(vo, menuType);
  Event_OnClick.Invoke(this);
}

std::string EquipItem::Describe() const { return vo ? vo->Describe() : std::string(); }

void EquipItem::SetIsHide(bool value) {
  // Without an item DataChange ignores later updates, so a hidden cell is not repainted until
  // SetData gives it one.
  if (value) vo.reset();
  PooledCell::SetIsHide(value);
}
