/*
 * Shows the discount offers as pooled cells, with a countdown and a refresh paid for by an advert.
 * NormalShopList builds one ShopItem per offer in ShopModel and rebuilds them at each
 * event_update, while every shown cell also redraws on wallet changes to keep its price colour
 * right. A purchase goes from the cell to ShopModel::Buy, whose event comes back as a rebuild of
 * the list. Handlers are added on enable and removed on disable, so a hidden view gets no events.
 */
#include "liveops/shop/ShopWindow.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Time.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsItem.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/SoundBase.h"
#include "liveops/shop/ShopManager.h"

REGISTER_COMPONENT(ShopItem);
REGISTER_COMPONENT(NormalShopList);
REGISTER_COMPONENT(PrivilegeShopList);
REGISTER_COMPONENT(ShopWindow);

namespace {
// "钻石x" or "金币x" and the amount; empty for the other price types.
std::string PriceText(int32_t ptype, int64_t amount) {
  if (ptype == 1) return "钻石x" + NumberUtil::Wan(amount);
  if (ptype == 2) return "金币x" + NumberUtil::Wan(amount);
  return "";
}
}  // namespace

void ShopItem::Bind(engine::Binder& b) {
  b.Bind("goodsItem", goodsItem);
  b.Bind("dcTxt", dcTxt);
  b.Bind("nameTxt", nameTxt);
  b.Bind("numTxt", numTxt);
  b.Bind("priceTxt", priceTxt);
  b.Bind("dcPriceTxt", dcPriceTxt);
  b.Bind("buyBtn", buyBtn);
  b.Bind("boughtMark", boughtMark);
}

void ShopItem::Awake() {
  buyBtn->onClick.AddListener([this] { OnClickBuy(); });
}

void ShopItem::OnEnable() { GameModel::event_update.Add(this, &ShopItem::Refresh); }

void ShopItem::OnDisable() { GameModel::event_update.Remove(this, &ShopItem::Refresh); }

void ShopItem::SetData(std::shared_ptr<ShopVo> data) {
  vo = std::move(data);
  Refresh();
}

void ShopItem::Refresh() {
  // A pooled cell can be enabled and hear a wallet event before SetData has given it an offer.
  if (!vo) return;
  const Base_shop& row = *vo->basic;
  goodsItem->SetData(std::make_shared<GoodsVo>(row.gid, row.num));
  const Row<Base_goods> goods = GoodsModel::GetBasic(row.gid, true);
  // dc is the share still to be paid: 3 shows as "3折" and costs three tenths of the full price.
  dcTxt->text = std::to_string(vo->dc) + "折";
  nameTxt->text =
      "<color=" + ColorUtil::GetColorStr(static_cast<COLOR_TYPE>(goods->color)) + ">" + goods->name + "</color>";
  numTxt->text = std::to_string(row.num);
  priceTxt->text = PriceText(row.ptype, row.price);
  const std::string dcPrice = PriceText(row.ptype, vo->dcPrice);
  // A balance equal to the price is enough. Price types that Balance does not know count as 0, so
  // there any price above 0 is short.
  const bool short_ = ShopModel::Balance(row.ptype) < vo->dcPrice;
  // An empty price text is left bare, so no colour tags are wrapped around nothing.
  dcPriceTxt->text = short_ && !dcPrice.empty() ? ColorUtil::SetTextStrColor(dcPrice, COLOR_TYPE::red) : dcPrice;
  buyBtn->node()->SetActive(vo->state != 1);
  boughtMark->SetActive(vo->state == 1);
}

void ShopItem::OnClickBuy() {
  if (!vo || ShopModel::Balance(vo->basic->ptype) < vo->dcPrice) return;
  // The purchase redraws the list, which may hand this cell another offer.
  std::shared_ptr<ShopVo> offer = vo;
  ShopModel::Ist().Buy(offer);
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->buy);
}

void NormalShopList::Bind(engine::Binder& b) {
  b.Bind("layout", layout);
  b.Bind("timeTxt", timeTxt);
  b.Bind("numTxt", numTxt);
  b.Bind("refreshBtn", refreshBtn);
}

void NormalShopList::Awake() {
  refreshBtn->onClick.AddListener([this] { OnClickRefresh(); });
}

void NormalShopList::OnEnable() {
  // Offers may have changed while the list was hidden and unsubscribed, so enabling also redraws
  // at once.
  ShopModel::event_update.Add(this, &NormalShopList::Refresh);
  Refresh();
  UpdateHeader();
}

void NormalShopList::OnDisable() { ShopModel::event_update.Remove(this, &NormalShopList::Refresh); }

void NormalShopList::OnDestroy() { cellList.Dispose(); }

void NormalShopList::Update() {
  time -= engine::Time::deltaTime();
  // Rounded to the nearest second, so 59.6 left shows as 60; at zero or below the text is blank.
  timeTxt->text = time > 0 ? TimerModel::TimeShow(static_cast<int64_t>(std::nearbyint(time))) : "";
}

void NormalShopList::Refresh() {
  cellList.Clear();
  for (const auto& vo : ShopModel::Ist().mystery_goods)
    if (ShopItem* cell = cellList.CreateItem(layout)) cell->SetData(vo);
}

void NormalShopList::UpdateHeader() {
  // Subtracted in 64 bits, then counted down locally by Update. Before the first draw flash_time
  // is 0, which gives a negative time and so a blank countdown.
  time = static_cast<float>(int64_t{ShopModel::Ist().flash_time} - TimerModel::NowTime());
  numTxt->text = "剩余刷新次数(" + std::to_string(ShopModel::MAX_ADV_FLASH - AdvertModel::shop_num) + "/" +
                 std::to_string(ShopModel::MAX_ADV_FLASH) + ")";
}

void NormalShopList::OnClickRefresh() {
  // With a limit of 4, a count of 3 still allows one more refresh and a count of 4 is refused.
  if (AdvertModel::shop_num > ShopModel::MAX_ADV_FLASH - 1) {
    MessageModel::Show("今天广告刷新次数已用完");
    return;
  }
  // The answer and the advert's end arrive later, when this list may be gone, so the handlers hold
  // a node reference instead of this.
  engine::NodeRef self(node());
  Alert::event_onclick.Add([self](AlertType answer) {
    if (answer != AlertType::yes) return;
    // Earlier advert handlers are cleared first, then this one is added, and only then does the
    // advert play.
    AdvertModel::Ist().ClearEvent();
    AdvertModel::Ist().Event_AdvertOk.Add([self] {
      ++AdvertModel::shop_num;
      ShopModel::Ist().Flash_mystery();
      // The new offers are drawn even if the window has gone; only the redraw needs it.
      // Flash_mystery raises no event, so the list is refreshed by hand.
      if (!self) return;
      if (auto* list = self->GetComponent<NormalShopList>()) {
        list->Refresh();
        list->UpdateHeader();
      }
    });
    AdvertModel::Ist().Play(AdvertType::shop);
  });
  Alert::Show("观看广告立即刷新商店", "确定", "取消");
}

void PrivilegeShopList::OnEnable() { ShopModel::event_update.Add(this, &PrivilegeShopList::OnUpdate); }

void PrivilegeShopList::OnDisable() { ShopModel::event_update.Remove(this, &PrivilegeShopList::OnUpdate); }

void ShopWindow::Bind(engine::Binder& b) {
  b.Bind("normalList", normalList);
  b.Bind("closeBtn", closeBtn);
}

void ShopWindow::Awake() {
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void ShopWindow::OnDestroy() {
  // Exists is asked first so that Ist is not called without a manager. The pointer is cleared only
  // if it is this window, which leaves a newer one alone.
  if (ShopManager::Exists() && ShopManager::Ist().shopWindow == this) ShopManager::Ist().shopWindow = nullptr;
}
