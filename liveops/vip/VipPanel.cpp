/*
 * Drives the VIP panel with its exchange, task and level views, plus the separate advert tip.
 * Exchange cells read their offer's cooldown every second and send a press to VipModel::Recharge
 * directly, after an advert or after a confirmed question. Recharge raises event_update, on which
 * the exchange list rebuilds its cells and the level view redraws. Callbacks that outlive a cell
 * therefore hold the offer themselves and check the cell's life before touching it.
 */
#include "liveops/vip/VipPanel.h"

#include <string>
#include <utility>

#include "framework/adverts/AdvertModel.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "liveops/vip/VipManager.h"
#include "persistence/server/GameService.h"

REGISTER_COMPONENT(VipRechargeItem);
REGISTER_COMPONENT(VipRechargeList);
REGISTER_COMPONENT(VipRewardItem);
REGISTER_COMPONENT(VipRewardList);
REGISTER_COMPONENT(VipPanel);
REGISTER_COMPONENT(FreeAdv);

namespace {
const engine::TemplatePath kFreeAdvTemplate("UI/Tip/FreeAdv");

// Seconds until the offer's next free exchange; 0 or less once it has come.
int64_t Remaining(const VipRechargeVo& vo) { return int64_t{vo.ts} - TimerModel::NowTime(); }
}  // namespace

void VipRechargeItem::Bind(engine::Binder& b) {
  b.Bind("nameTxt", nameTxt);
  b.Bind("gemTxt", gemTxt);
  b.Bind("rmbTxt", rmbTxt);
  b.Bind("freeTxt", freeTxt);
  b.Bind("icon", icon);
  b.Bind("advIcon", advIcon);
  b.Bind("red", red);
  b.Bind("exchangeBtn", exchangeBtn);
}

void VipRechargeItem::Awake() {
  exchangeBtn->onClick.AddListener([this] { OnClickExchange(); });
}

// Subscribed only while enabled, so hidden cells do no work each second.
void VipRechargeItem::OnEnable() { TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &VipRechargeItem::OnTimer); }

void VipRechargeItem::OnDisable() { TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &VipRechargeItem::OnTimer); }

void VipRechargeItem::SetData(std::shared_ptr<VipRechargeVo> data) {
  vo = std::move(data);
  // Without an offer the old texts stay, but the tick and the button do nothing.
  if (!vo) return;
  const Base_vip_recharge& row = *vo->basic;
  nameTxt->text = row.name;
  gemTxt->text = std::to_string(row.gem);
  rmbTxt->text = std::to_string(row.rmb);
  icon->sprite = "Vip/" + std::to_string(row.icon) + "diamond";
  // Draws the free state at once instead of leaving the previous offer's countdown until the next
  // tick.
  OnTimer();
}

void VipRechargeItem::OnTimer() {
  if (!vo) return;
  const Base_vip_recharge& row = *vo->basic;
  if (vo->isActive) {
    const int64_t remaining = Remaining(*vo);
    const bool free = remaining <= 0;
    // With ts 4600 and the time at 1000, 3600 seconds remain and the countdown is shown; from 4600
    // on the offer reads as free.
    freeTxt->text =
        free ? "免费" : ColorUtil::SetTextStrColor(TimerModel::TimeHHMM(remaining), COLOR_TYPE::green) + "后免费";
    // The advert icon appears only when the free exchange is due and the row asks for an advert.
    advIcon->SetActive(free && row.ad > 0);
    red->SetActive(free);
    return;
  }
  // A row no longer in the table never opens; it names no level.
  freeTxt->text = vo->InTable() ? std::to_string(row.level) + "级后免费" : "";
  advIcon->SetActive(false);
  red->SetActive(false);
}

void VipRechargeItem::OnClickExchange() {
  if (!vo) return;
  std::shared_ptr<VipRechargeVo> offer = vo;
  // By the time an answer or an advert comes back the cell may be gone or show another offer.
  auto redraw = [this, life = Life(), offer] {
    if (!life.expired() && vo == offer) SetData(offer);
  };
  const Base_vip_recharge& row = *offer->basic;
  // An opened offer whose cooldown has run out is free, with or without an advert. Anything else,
  // including an offer still closed by level, goes to the paid question.
  if (offer->isActive && Remaining(*offer) <= 0) {
    if (row.ad <= 0) {
      VipModel::Ist().Recharge(offer, true);
      // Recharge has raised event_update by now, and the list may have cleared this cell. redraw
      // tests the life it captured before using the cell.
      redraw();
      return;
    }
    // Handlers left from an earlier advert are dropped before the new one is added; otherwise this
    // advert could also grant the earlier offer.
    AdvertModel::Ist().ClearEvent();
    AdvertModel::Ist().Event_AdvertOk.Add([offer, redraw] {
      // The exchange is granted even if the panel was closed in the meantime, because the handler
      // owns the offer.
      VipModel::Ist().Recharge(offer, true);
      redraw();
    });
    AdvertModel::Ist().Play(AdvertType::exp);
    return;
  }
  Alert::event_onclick.Add([offer, redraw](AlertType answer) {
    if (answer != AlertType::yes) return;
    // Passing false makes Recharge take the vouchers, and it can still refuse if the balance is
    // too low.
    VipModel::Ist().Recharge(offer, false);
    redraw();
  });
  Alert::Show("是否花费" + std::to_string(row.rmb) + "代金券兑换" + std::to_string(row.gem) + "钻石?", "确定", "取消");
}

void VipRechargeList::Bind(engine::Binder& b) { b.Bind("layout", layout); }

// Goods, currency and VIP changes each rebuild the list, so one exchange can trigger several
// rebuilds.
void VipRechargeList::OnEnable() {
  GoodsModel::event_updateList.Add(this, &VipRechargeList::Refresh);
  GameModel::event_update.Add(this, &VipRechargeList::Refresh);
  VipModel::event_update.Add(this, &VipRechargeList::Refresh);
  Refresh();
}

void VipRechargeList::OnDisable() {
  GoodsModel::event_updateList.Remove(this, &VipRechargeList::Refresh);
  GameModel::event_update.Remove(this, &VipRechargeList::Refresh);
  VipModel::event_update.Remove(this, &VipRechargeList::Refresh);
}

void VipRechargeList::OnDestroy() { cellList.Dispose(); }

void VipRechargeList::Refresh() {
  // Cells are created anew each time, so no code may keep a cell pointer across a refresh.
  cellList.Clear();
  for (const auto& vo : VipModel::Ist().recharges)
    if (VipRechargeItem* cell = cellList.CreateItem(layout)) cell->SetData(vo);
}

void VipRewardItem::Bind(engine::Binder& b) {
  b.Bind("levelTxt", levelTxt);
  b.Bind("descTxt", descTxt);
}

void VipRewardItem::SetData(const VipRewardVo& vo) {
  levelTxt->text = "VIP" + std::to_string(vo.basic->level);
  descTxt->text = VipModel::GetBenefitsByLevel(vo.basic->level);
}

void VipRewardList::Bind(engine::Binder& b) {
  b.Bind("levelTxt", levelTxt);
  b.Bind("rmbTxt", rmbTxt);
  b.Bind("cardTxt", cardTxt);
  b.Bind("rewardItem", rewardItem);
  b.Bind("nextBtn", nextBtn);
  b.Bind("prevBtn", prevBtn);
  b.Bind("refreshBtn", refreshBtn);
  b.Bind("cardBtn", cardBtn);
  b.Bind("codeInput", codeInput);
}

void VipRewardList::Awake() {
  nextBtn->onClick.AddListener([this] { OnClickNext(); });
  prevBtn->onClick.AddListener([this] { OnClickPrev(); });
  refreshBtn->onClick.AddListener([this] { OnClickRefresh(); });
  cardBtn->onClick.AddListener([this] { OnClickCard(); });
}

void VipRewardList::OnEnable() {
  // Each opening starts on the player's own level. This must precede Refresh, which builds the
  // benefits page from currentNum.
  currentNum = VipModel::Ist().level;
  VipModel::event_update.Add(this, &VipRewardList::Refresh);
  Refresh();
}

void VipRewardList::OnDisable() { VipModel::event_update.Remove(this, &VipRewardList::Refresh); }

void VipRewardList::Refresh() {
  const VipModel& m = VipModel::Ist();
  levelTxt->text = "VIP" + std::to_string(m.level);
  rmbTxt->text = "目前累计兑换" + std::to_string(m.rmb) + "雾岚值";
  if (m.on) cardTxt->text = "剩余" + std::to_string(m.day) + "天";
  else cardTxt->text = m.advnum > VipModel::SKIP_AD_NUM - 1 ? "已获得当天免广告特权" : "未开通";
  // The page shown is the browsed level, not the player's, so a VIP update does not turn the page
  // back.
  rewardItem->SetData(VipRewardVo(currentNum));
}

void VipRewardList::OnClickNext() {
  // Pages run from 0 to MAX_PAGE; at either end a press is ignored, so there is no wrap-around.
  if (currentNum >= MAX_PAGE) return;
  ++currentNum;
  Refresh();
}

void VipRewardList::OnClickPrev() {
  if (currentNum <= 0) return;
  --currentNum;
  Refresh();
}

void VipRewardList::OnClickRefresh() { GameService::Player(); }

void VipRewardList::OnClickCard() {
  // An empty input sends no request.
  if (codeInput->text().empty()) return;
  VipModel::Ist().RechargeCard(codeInput->text());
}

void VipPanel::Bind(engine::Binder& b) {
  b.Bind("rechargeView", rechargeView);
  b.Bind("taskView", taskView);
  b.Bind("vipView", vipView);
  b.Bind("rechargeBtn", rechargeBtn);
  b.Bind("taskBtn", taskBtn);
  b.Bind("vipBtn", vipBtn);
  b.Bind("closeBtn", closeBtn);
}

void VipPanel::Awake() {
  rechargeBtn->onClick.AddListener([this] { OpenSubView(1); });
  taskBtn->onClick.AddListener([this] { OpenSubView(2); });
  vipBtn->onClick.AddListener([this] { OpenSubView(3); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

// Every opening starts on the exchange view; a caller wanting another one calls OpenSubView
// afterwards.
void VipPanel::OnEnable() { Select(rechargeView->node()); }

void VipPanel::OnDestroy() {
  // The Exists test avoids calling on the manager once it is gone, and the comparison keeps a
  // panel from clearing a pointer that already refers to another one.
  if (VipManager::Exists() && VipManager::Ist().vipPanel == this) VipManager::Ist().vipPanel = nullptr;
}

// An index outside 1 to 3 leaves the current view in place.
void VipPanel::OpenSubView(int32_t index) {
  if (index == 1) Select(rechargeView->node());
  else if (index == 2) Select(taskView);
  else if (index == 3) Select(vipView->node());
}

// Each view is compared with the chosen node, so showing one hides the other two.
void VipPanel::Select(engine::Node* view) {
  rechargeView->node()->SetActive(rechargeView->node() == view);
  taskView->SetActive(taskView == view);
  vipView->node()->SetActive(vipView->node() == view);
}

// Creates the tip on first use and reuses it. It returns null while there is no main screen or top
// layer, and a later call tries again.
FreeAdv* FreeAdv::Ist() {
  if (!ist && Main::Ist() && Main::Ist()->topLayer) {
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, kFreeAdvTemplate, Main::Ist()->topLayer);
    ist = n ? n->GetComponent<FreeAdv>() : nullptr;
    // A node without the component is destroyed; since ist stays null, each retry would otherwise
    // leave another one on the layer.
    if (!ist && n) engine::Node::Destroy(n);
  }
  return ist;
}

void FreeAdv::Show() {
  if (FreeAdv* tip = Ist()) tip->SetData();
}

void FreeAdv::SetData() {
  const int32_t advnum = VipModel::Ist().advnum;
  msgTxt->text = "每日看满20个广告可获取当天免广告特权\n当前广告次数" + std::to_string(advnum) + "次";
  node()->SetActive(true);
  // Moved to the end at each showing, because nodes added to the layer since then would come after
  // it.
  node()->SetAsLastSibling();
  const bool reached = advnum >= VipModel::SKIP_AD_NUM;
  rewardMark->SetActive(reached);
  // The mark and the refresh button exclude each other: once the limit is reached there is nothing
  // left to query.
  refreshBtn->node()->SetActive(!reached);
}

void FreeAdv::OnClick() {
  VipModel::Ist().FreeAdv();
  SetData();
}

void FreeAdv::Bind(engine::Binder& b) {
  b.Bind("msgTxt", msgTxt);
  b.Bind("rewardMark", rewardMark);
  b.Bind("refreshBtn", refreshBtn);
  b.Bind("closeBtn", closeBtn);
}

void FreeAdv::Awake() {
  refreshBtn->onClick.AddListener([this] { OnClick(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void FreeAdv::OnDestroy() {
  // Clears the shared pointer only if it is this tip, so the next Ist call can load a new one.
  if (ist == this) ist = nullptr;
}
