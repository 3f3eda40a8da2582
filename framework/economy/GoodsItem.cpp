/*
 * Draws one item cell from a GoodsVo: background and icon by the numbers in its table row, name
 * and count if wanted, and an effect for higher colours. SetData keeps the item in vo, which
 * OnClick and Describe read when called, so both follow whatever the cell holds at that moment.
 */
#include "framework/economy/GoodsItem.h"

#include <string>

#include "framework/core/ResourceManager.h"
#include "framework/economy/GoodsTip.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/QualityEffect.h"

REGISTER_COMPONENT(GoodsItem);

void GoodsItem::Bind(engine::Binder& b) {
  b.Bind("colorBg", colorBg);
  b.Bind("pic", pic);
  b.Optional("txt", txt);
  b.Optional("num", num);
  b.Value("showName", showName);
  b.Value("showNum", showNum);
  b.Value("OnlyNum", OnlyNum);
  b.Value("menuType", menuType);
}

void GoodsItem::Awake() {
  if (auto* button = node()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void GoodsItem::SetData(std::shared_ptr<GoodsVo> data) {
  vo = std::move(data);
  if (!vo) {
    colorBg->sprite = "Goods/color_0";
    pic->sprite = "Goods/0";
    if (txt) txt->text.clear();
    if (num) num->text.clear();
    return;
  }
  // Stands in when the item has no table row; it is a named local because row may refer to it
  // until the method ends.
  const Base_goods empty;
  const Base_goods& row = vo->basic ? *vo->basic : empty;
  colorBg->sprite = "Goods/color_" + std::to_string(row.color);
  pic->sprite = "Goods/" + std::to_string(row.icon);
  pic->node()->SetActive(true);
  if (showName && txt) txt->text = row.name;
  if (showNum && num) num->text = OnlyNum ? NumberUtil::Wan(vo->num) : "数量:" + std::to_string(vo->num);
  if (row.color < 4) HideEffect();
  else ShowEffect(row.color);
}

void GoodsItem::ShowEffect(int32_t color) {
  ShowQualityEffect(ui_effect, oldColor, color, node(), &colorBg->node()->localPosition);
}

void GoodsItem::HideEffect() {
  if (ui_effect) ui_effect->SetActive(false);
}

void GoodsItem::OnClick() {
  if (vo) GoodsTip::Show(vo, menuType);
}

std::string GoodsItem::Describe() const {
  if (!vo) return {};
  const Base_goods empty;
  const Base_goods& row = vo->basic ? *vo->basic : empty;
  return ColorUtil::SetTextStrColor(row.name, static_cast<COLOR_TYPE>(row.color)) + " ×" + std::to_string(vo->num);
}

void GoodsItem::SetIsHide(bool value) {
  // Dropping the item makes a hidden cell ignore clicks and give an empty description. Passing
  // false later does not restore it here, so the cell needs SetData again.
  if (value) vo.reset();
  PooledCell::SetIsHide(value);
}
