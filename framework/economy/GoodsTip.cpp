/*
 * Drives the one shared goods tip. Show stores the menu type and the stack, obtains the window and
 * has Fill write the widgets from the stack's row; the plus and minus buttons then move useNum,
 * and OnClickUse spends that quantity by goods type. The tip holds the caller's stack and not a
 * copy, so vo->num follows later changes to it. Quantities stay in 64 bits until Count32 narrows
 * them for the call that uses them.
 */
#include "framework/economy/GoodsTip.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/mystery/MysteryModel.h"
#include "liveops/draws/BoxModel.h"

namespace {
const engine::TemplatePath kGoodsTipTemplate("UI/Tip/GoodsTip");
}  // namespace

REGISTER_COMPONENT(GoodsTip);

namespace {
// A chosen quantity as the 32-bit count the inventory takes.
int32_t Count32(int64_t n) {
  // Clamps instead of cutting bits: 3000000000 becomes 2147483647, and a negative number becomes
  // 0.
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, std::numeric_limits<int32_t>::max()));
}
}  // namespace

void GoodsTip::Bind(engine::Binder& b) {
  b.Bind("goodsName", goodsName);
  b.Bind("goodsPic", goodsPic);
  b.Bind("colorBg", colorBg);
  b.Bind("nameBg", nameBg);
  b.Bind("msg", msg);
  b.Bind("useBtn", useBtn);
  b.Bind("numArea", numArea);
  b.Bind("numTxt", numTxt);
  b.Bind("addBtn", addBtn);
  b.Bind("reduceBtn", reduceBtn);
  b.Optional("closeBtn", closeBtn);
  b.Optional("TipsContainer", TipsContainer);
  b.Bind("TipsContent", TipsContent);
}

void GoodsTip::Awake() {
  useBtn->onClick.AddListener([this] { OnClickUse(); });
  addBtn->onClick.AddListener([this] { OnClickIncrease(); });
  reduceBtn->onClick.AddListener([this] { OnClickReduce(); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { Hide(); });
}

void GoodsTip::OnEnable() { numArea->SetActive(false); }

void GoodsTip::OnDestroy() {
  // Clears the pointer only if it still names this tip, so a newer instance stays registered.
  if (ist == this) ist = nullptr;
}

void GoodsTip::Show(std::shared_ptr<GoodsVo> vo, int32_t mtype) {
  menuType = mtype;
  // An existing tip takes the new stack even when it is null. It then stays as drawn, but the
  // plus, minus and use handlers do nothing without a stack.
  if (ist) ist->vo = vo;
  if (!vo) return;
  if (!ResourceManager::Ist().EnsureWindow(ist, kGoodsTipTemplate, Main::Ist() ? Main::Ist()->tipLayer : nullptr))
    return;
  ist->vo = std::move(vo);
  ist->Fill();
}

bool GoodsTip::Usable(int32_t type) { return type == BOX_TYPE || type == MYSTERY_BOX_TYPE || type == VOUCHER_TYPE; }

// 0 stands for no stack or no row and matches none of the usable types. A BOX_TYPE result
// therefore proves that vo->basic is set, which OnClickUse relies on.
int32_t GoodsTip::Type() const { return vo && vo->basic ? vo->basic->type : 0; }

// Needs a non-null vo, which Show guarantees. A stack without a row is drawn from a default
// Base_goods.
void GoodsTip::Fill() {
  const Base_goods empty;
  const Base_goods& row = vo->basic ? *vo->basic : empty;
  const std::string color = std::to_string(row.color);
  goodsName->text = ColorUtil::SetTextStrColor(row.name, static_cast<COLOR_TYPE>(row.color));
  nameBg->sprite = "Goods/name_bg" + color;
  colorBg->sprite = "Goods/color_" + color;
  goodsPic->sprite = "Goods/" + std::to_string(row.icon);

  std::string des = ColorUtil::SetTextStrColor("说明：\n\u3000", COLOR_TYPE::orange) + row.des;
  if (!row.production.empty())
    des += "\n\n" + ColorUtil::SetTextStrColor("获得途径：\n\u3000", COLOR_TYPE::orange) + row.production;
  msg->text = des;

  const bool fromBag = menuType == 1;
  if (fromBag && row.type == BOX_TYPE) {
    // A box stack of 350 starts at 200 and one of 12 at 12. The other goods types start at the
    // whole stack, without this cap.
    useNum = std::min(vo->num, MAX_USE);
    useBtn->node()->SetActive(true);
  } else if (fromBag && (row.type == MYSTERY_BOX_TYPE || row.type == VOUCHER_TYPE)) {
    useNum = vo->num;
    useBtn->node()->SetActive(true);
  } else {
    useBtn->node()->SetActive(false);
    useNum = vo->num;
  }

  node()->SetAsLastSibling();
  // Activating a hidden tip runs OnEnable, which hides the quantity area, so the area is set after
  // this step.
  node()->SetActive(true);
  // Set on every Show, so a tip shown again while still open drops the last stack's area.
  numArea->SetActive(Usable(row.type));
  numTxt->text = std::to_string(useNum);

  if (TipsContainer) {
    // The layout is forced after the texts are in place, because the outer frame's height is
    // derived from the new content height.
    const float h = TipsContent->ForceLayout();
    TipsContainer->size = {550, h > 956 ? 1250.0f : h + 393};
  }
}

void GoodsTip::OnClickIncrease() {
  if (!vo || !Usable(Type())) return;
  // A quantity that Fill started above MAX_USE, say 300 voucher packs, is neither raised nor cut
  // back here.
  if (useNum < vo->num && useNum < MAX_USE) ++useNum;
  numTxt->text = std::to_string(useNum);
}

void GoodsTip::OnClickReduce() {
  if (!vo || !Usable(Type())) return;
  if (useNum > 0) --useNum;
  numTxt->text = std::to_string(useNum);
}

void GoodsTip::OnClickUse() {
  if (!vo) return;
  switch (Type()) {
    case BOX_TYPE:
      if (HeroModel::HeroLevel() < vo->basic->level) {
        MessageModel::Show("小于使用等级");
        return;
      }
      BoxModel::Ist().BoxReward(vo->id, Count32(useNum));
      Hide();
      break;
    case MYSTERY_BOX_TYPE: {
      // The boxes leave the bag in one call before anything is made, so a refusal makes nothing
      // and keeps the tip open.
      const int32_t n = Count32(useNum);
      // A quantity of 0 takes nothing and makes nothing.
      if (n > 0 && !GoodsModel::Ist().UseGoods(GoodsModel::MYSTERY_BOX, n)) {
        MessageModel::Show("数量不足");
        return;
      }
      for (int32_t i = 0; i < n; ++i) MysteryModel::Ist().MakeMysteryByBox(5, 0);
      MessageModel::Show("使用成功，请到神秘装备背包查看");
      Hide();
      break;
    }
    case VOUCHER_TYPE:
      // UseVoucher shows the toast for success and failure itself, so the tip closes either way.
      GoodsModel::Ist().UseVoucher(vo->id, Count32(useNum));
      Hide();
      break;
    default: break;
  }
}

void GoodsTip::Hide() { node()->SetActive(false); }
