/*
 * Shows the frame and picture of either an equipment or a mystery item. Each SetData stores one
 * kind, clears the other and redraws through UpdateView, so at most one of the two pointers is
 * set.
 */
#include "growth/equipment/ShowIcon.h"

#include <string>

#include "framework/ui/ColorUtil.h"

REGISTER_COMPONENT(ShowIcon);

void ShowIcon::Bind(engine::Binder& b) {
  b.Bind("colorBg", colorBg);
  b.Bind("pic", pic);
  b.Bind("stren", stren);
}

void ShowIcon::OnEnable() { UpdateView(); }

void ShowIcon::SetData(std::shared_ptr<EquipVo> item) {
  vo = std::move(item);
  mvo.reset();
  UpdateView();
}

void ShowIcon::SetData(std::shared_ptr<MysteryVo> item) {
  mvo = std::move(item);
  vo.reset();
  UpdateView();
}

void ShowIcon::UpdateView() {
  // Runs before either branch and is not refilled here. With no item at all, the frame and picture
  // keep their last sprites.
  stren->text.clear();
  if (vo) {
    colorBg->sprite = "Goods/color_" + std::to_string(vo->color);
    pic->sprite = "Goods/" + std::to_string(vo->basic ? vo->basic->icon : 0);
  } else if (mvo) {
    const Base_mystery empty;
    const Base_mystery& row = mvo->basic ? *mvo->basic : empty;
    colorBg->sprite = "Goods/color_" + std::to_string(row.color);
    pic->sprite = "Goods/" + std::to_string(row.icon);
  }
}

std::string ShowIcon::Describe() const {
  if (vo) return vo->Describe();
  if (!mvo || !mvo->basic) return {};
  return ColorUtil::SetTextStrColor(mvo->basic->name, static_cast<COLOR_TYPE>(mvo->basic->color)) + " " +
         EquipVo::QualityName(mvo->basic->color);
}

void ShowIcon::SetIsHide(bool value) {
  // Forgetting both items keeps OnEnable from redrawing the old one when the pooled cell is shown
  // again.
  if (value) {
    vo.reset();
    mvo.reset();
  }
  PooledCell::SetIsHide(value);
}
