/*
 * Draws the sign-in and investment windows from the static values of their models and passes
 * presses back to them. A press calls the model, the model fires event_update, and the window's
 * Refresh redraws its seven items and buttons. The windows keep no claim state of their own, and
 * they listen only while enabled.
 */
#include "liveops/activity/SignWindow.h"

#include <functional>
#include <string>
#include <utility>

#include "framework/adverts/AdvertModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "liveops/activity/InvestModel.h"
#include "liveops/activity/PlanManager.h"
#include "liveops/activity/SignManager.h"
#include "liveops/activity/SignModel.h"

REGISTER_COMPONENT(SignItem);
REGISTER_COMPONENT(SignWindow);
REGISTER_COMPONENT(InvestItem);
REGISTER_COMPONENT(InvestWindow);

namespace {
// The second claim of a day: asked, then paid after a gem advert.
void OfferSecondClaim(void (*claim)()) {
  // The claim runs after the advert and checks reward again, so it pays only if reward is still 1
  // by then; a day step in between sets it to 0.
  AdvertModel::Offer("观看广告可再次领取,是否观看?", "观看", "不看", AdvertType::gem, [claim] { claim(); });
}

// A disabled button is switched off whole: it shows, and takes no press.
void Enable(engine::Button* btn, bool on) {
  btn->interactable = on;
  btn->SetEnabled(on);
}

// Adds nothing when the node carries no Button component.
void ClickOf(engine::Node* n, std::function<void()> f) {
  if (auto* btn = n->GetComponent<engine::Button>()) btn->onClick.AddListener(std::move(f));
}
}  // namespace

void SignItem::Bind(engine::Binder& b) {
  b.Bind("claimed", claimed);
  b.Bind("unclaimed", unclaimed);
  b.Bind("btn", btn);
}

void SignItem::Awake() {
  btn->onClick.AddListener([this] { OnClick(); });
}

// With day 3 and reward 1, items 0 to 3 show the claimed mark and 4 to 6 show neither mark. With
// reward 0, item 3 shows the unclaimed mark instead.
void SignItem::SetData(int32_t index) {
  const bool past = index < SignModel::day;
  const bool today = index == SignModel::day;
  claimed->SetActive(past || (today && SignModel::reward > 0));
  unclaimed->SetActive(today && SignModel::reward == 0);
}

// The claim goes by the model's current day, whichever item was pressed.
void SignItem::OnClick() { SignModel::SignIn(); }

void SignWindow::Bind(engine::Binder& b) {
  // Binds the names item0 to item6, so the template must use this numbering.
  for (size_t i = 0; i < items.size(); ++i) b.Bind("item" + std::to_string(i), items[i]);
  b.Bind("secondSignBtn", secondSignBtn);
  b.Bind("dayText", dayText);
  b.Bind("closeBtn", closeBtn);
}

void SignWindow::Awake() {
  ClickOf(secondSignBtn, [this] { OnClickSecondSign(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void SignWindow::OnEnable() {
  SignModel::event_update.Add(this, &SignWindow::Refresh);
  // Changes made while the window was hidden raised no redraw here, so it is drawn afresh on
  // showing.
  Refresh();
}

void SignWindow::OnDisable() { SignModel::event_update.Remove(this, &SignWindow::Refresh); }

void SignWindow::OnDestroy() {
  // Clears the manager's pointer only if it still points to this window, so that a newer one is
  // kept.
  if (SignManager::Exists() && SignManager::Ist().signWindow == this) SignManager::Ist().signWindow = nullptr;
}

void SignWindow::Refresh() {
  dayText->text = "当前登录：第" + std::to_string(SignModel::day + 1) + "天";
  for (size_t i = 0; i < items.size(); ++i) items[i]->SetData(static_cast<int32_t>(i));
  // Offered only between the first and the second claim of the day.
  secondSignBtn->SetActive(SignModel::reward == 1);
}

void SignWindow::OnClickSecondSign() {
  if (SignModel::reward == 0) {
    MessageModel::Show("请先完成本日签到");
    return;
  }
  OfferSecondClaim([] { SignModel::SignIn2(); });
}

void InvestItem::Bind(engine::Binder& b) {
  // Optional, so SetData tests dayTxt before writing to it.
  b.Optional("dayTxt", dayTxt);
  b.Bind("btn", btn);
  b.Bind("btnTxt", btnTxt);
  b.Value("index", index);
}

void InvestItem::Awake() {
  btn->onClick.AddListener([this] { OnClick(); });
}

void InvestItem::SetData(int32_t i) {
  if (dayTxt) dayTxt->text = "第" + std::to_string(i + 1) + "天";
  // Without a plan every item shows its button, switched off and labelled as not opened.
  if (InvestModel::on == 0) {
    btn->node()->SetActive(true);
    btnTxt->text = "未开通";
    Enable(btn, false);
    return;
  }
  // While a plan runs only the current day's item has a visible button; the others need no label
  // or state.
  btn->node()->SetActive(i == InvestModel::day);
  if (i != InvestModel::day) return;
  const bool open = InvestModel::reward == 0;
  btnTxt->text = open ? "领取" : "已领取";
  Enable(btn, open);
}

void InvestItem::OnClick() { InvestModel::SignReward(); }

void InvestWindow::Bind(engine::Binder& b) {
  for (size_t i = 0; i < items.size(); ++i) b.Bind("item" + std::to_string(i), items[i]);
  b.Bind("secondSignBtn", secondSignBtn);
  b.Bind("onBtn", onBtn);
  b.Bind("dayText", dayText);
  b.Bind("closeBtn", closeBtn);
}

void InvestWindow::Awake() {
  ClickOf(secondSignBtn, [this] { OnClickSecondSign(); });
  ClickOf(onBtn, [this] { OnClickOnInvestPlan(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void InvestWindow::OnEnable() {
  InvestModel::event_update.Add(this, &InvestWindow::Refresh);
  Refresh();
}

void InvestWindow::OnDisable() { InvestModel::event_update.Remove(this, &InvestWindow::Refresh); }

void InvestWindow::OnDestroy() {
  if (PlanManager::Exists() && PlanManager::Ist().investWindow == this) PlanManager::Ist().investWindow = nullptr;
}

void InvestWindow::Refresh() {
  dayText->text = "当前领取：第" + std::to_string(InvestModel::day + 1) + "天";
  // The array position is the plan day: item 0 is day 0, labelled as day 1.
  for (size_t i = 0; i < items.size(); ++i) items[i]->SetData(static_cast<int32_t>(i));
  secondSignBtn->SetActive(InvestModel::reward == 1);
  // The purchase button comes back once the plan has ended and on is 0 again.
  onBtn->SetActive(InvestModel::on == 0);
}

void InvestWindow::OnClickOnInvestPlan() {
  Alert::event_onclick.Add([](AlertType answer) {
    // Any answer but yes leaves vouchers and plan untouched; OnInvestPlan itself checks for a
    // running plan and the price.
    if (answer == AlertType::yes) InvestModel::Ist().OnInvestPlan();
  });
  Alert::Show("是否花费" + std::to_string(InvestModel::ON_INVEST_VOUCHER) + "代金券开通投资计划?", "确定", "取消");
}

void InvestWindow::OnClickSecondSign() {
  if (InvestModel::reward == 0) {
    MessageModel::Show("请先完成本日领取");
    return;
  }
  OfferSecondClaim([] { InvestModel::SignReward2(); });
}
