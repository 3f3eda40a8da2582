/*
 * Keeps the main screen's figures current and sends its button presses to the managers that open
 * windows. OnEnable subscribes to the model events and then runs the refresh methods once, because
 * changes made while the screen was off did not reach it; OnDisable removes the same
 * subscriptions. After that each event redraws its own part: wallet, hero and VIP changes go
 * through UpdateInfo, drops rebuild their cells, and a one-second timer renews the buff countdown.
 * Button handlers play the opening sound first, and three of them then check the hero level.
 */
#include "liveops/main_screen/UIMain.h"

#include <cstdio>
#include <string>

#include "combat/challenges/AdventureManager.h"
#include "combat/drops/DropModel.h"
#include "combat/idle/GuajiManager.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/InventoryManager.h"
#include "framework/ui/Alert.h"
#include "framework/ui/NumContainer.h"
#include "framework/ui/Alert.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/Progress.h"
#include "framework/ui/SoundBase.h"
#include "growth/hero/BuffManager.h"
#include "growth/forge/ForgeManager.h"
#include "growth/hero/HeroManager.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/ReinModel.h"
#include "growth/hero/StatusModel.h"
#include "liveops/tasks/TaskManager.h"
#include "liveops/activity/ActivityManager.h"
#include "liveops/activity/PlanManager.h"
#include "liveops/activity/SignManager.h"
#include "liveops/draws/BoxManager.h"
#include "liveops/draws/BoxModel.h"
#include "liveops/main_screen/OpenModel.h"
#include "liveops/main_screen/OpenModel.h"
#include "liveops/shop/ShopManager.h"
#include "liveops/shop/ShopModel.h"
#include "liveops/vip/VipManager.h"
#include "liveops/vip/VipModel.h"
#include "liveops/vip/VipPanel.h"

REGISTER_COMPONENT(UIMain);

namespace {

void OpenSound() {
  // Without a sound player the buttons still work, just silently.
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->openWindows);
}

}  // namespace

// Awake and the update methods use these pointers without a null check, so binding has to come
// first.
void UIMain::Bind(engine::Binder& b) {
  b.Bind("lvTxt", lvTxt);
  b.Bind("gemTxt", gemTxt);
  b.Bind("goldTxt", goldTxt);
  b.Bind("voucherTxt", voucherTxt);
  b.Bind("buffTxt1", buffTxt1);
  b.Bind("powerShow", powerShow);
  b.Bind("expBar", expBar);
  b.Bind("layout", layout);
  b.Bind("bagBtn", bagBtn);
  b.Bind("claimBtn", claimBtn);
  b.Bind("offlineBtn", offlineBtn);
  b.Bind("dailyBtn", dailyBtn);
  b.Bind("buffBtn", buffBtn);
  b.Bind("forgeBtn", forgeBtn);
  b.Bind("heroBtn", heroBtn);
  b.Bind("taskBtn", taskBtn);
  b.Bind("adventureBtn", adventureBtn);
  b.Bind("vipBtn", vipBtn);
  b.Bind("vipTxt", vipTxt);
  b.Bind("freeAdvBtn", freeAdvBtn);
  b.Bind("signBtn", signBtn);
  b.Bind("investBtn", investBtn);
  b.Bind("spinWheelBtn", spinWheelBtn);
  b.Bind("spinWhellRed", spinWhellRed);
  b.Bind("boxBtn", boxBtn);
  b.Bind("shopBtn", shopBtn);
  b.Bind("shopRed", shopRed);
  b.Bind("activityBtn", activityBtn);
}

// The buttons are wired here rather than in OnEnable, so switching the screen off and on does not
// make one tap act twice.
void UIMain::Awake() {
  bagBtn->onClick.AddListener([this] { OnClick_Inventory(); });
  claimBtn->onClick.AddListener([this] { OnClick_ClaimDropItems(); });
  offlineBtn->onClick.AddListener([this] { OnClick_Offline(); });
  dailyBtn->onClick.AddListener([this] { OnClick_Daily(); });
  buffBtn->onClick.AddListener([this] { OnClick_Buff(); });
  forgeBtn->onClick.AddListener([this] { OnClick_Forge(); });
  heroBtn->onClick.AddListener([this] { OnClick_Hero(); });
  taskBtn->onClick.AddListener([this] { OnClick_Task(); });
  adventureBtn->onClick.AddListener([this] { OnClick_Adventure(); });
  vipBtn->onClick.AddListener([this] { OnClick_Vip(); });
  freeAdvBtn->onClick.AddListener([this] { OnClick_FreeAdv(); });
  signBtn->onClick.AddListener([this] { OnClick_Sign(); });
  investBtn->onClick.AddListener([this] { OnClick_Invest(); });
  spinWheelBtn->onClick.AddListener([this] { OnClick_SpinWheelWindow(); });
  boxBtn->onClick.AddListener([this] { OnClick_LootBox(); });
  shopBtn->onClick.AddListener([this] { OnClick_Shop(); });
  activityBtn->onClick.AddListener([this] { OnClick_ActivityTask(); });
}

// Every Add here has its Remove in OnDisable; a new subscription needs both, or the handler goes
// on being called while the screen is off.
void UIMain::OnEnable() {
  GameModel::event_update.Add(this, &UIMain::UpdateInfo);
  HeroModel::event_update.Add(this, &UIMain::UpdateInfo);
  VipModel::event_update.Add(this, &UIMain::UpdateInfo);
  // An experience gain redraws just the bar, not the wallet and level texts.
  HeroModel::event_AddExp.Add(this, &UIMain::UpdateExpBar);
  DropModel::event_updateList.Add(this, &UIMain::UpdateDropItems);
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &UIMain::OnTimer);
  BoxModel::event_update.Add(this, &UIMain::SpinWheelRed);
  ShopModel::event_update.Add(this, &UIMain::ShopRed);
  UpdateInfo();
  UpdateDropItems();
  SpinWheelRed();
  ShopRed();
  // Fills the countdown now instead of leaving it stale until the next tick.
  OnTimer();
}

void UIMain::OnDisable() {
  GameModel::event_update.Remove(this, &UIMain::UpdateInfo);
  HeroModel::event_update.Remove(this, &UIMain::UpdateInfo);
  VipModel::event_update.Remove(this, &UIMain::UpdateInfo);
  HeroModel::event_AddExp.Remove(this, &UIMain::UpdateExpBar);
  DropModel::event_updateList.Remove(this, &UIMain::UpdateDropItems);
  // The timer is found by its interval, so this value must match the one in OnEnable.
  TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &UIMain::OnTimer);
  BoxModel::event_update.Remove(this, &UIMain::SpinWheelRed);
  ShopModel::event_update.Remove(this, &UIMain::ShopRed);
}

void UIMain::OnDestroy() { cellList.Dispose(); }

void UIMain::UpdateInfo() {
  const auto& hero = HeroModel::Ist().data;
  // Until hero data exists, level and power show as 0.
  int32_t level = hero ? hero->level : 0;
  int32_t rein = ReinModel::Ist().data ? ReinModel::Ist().data->level : 0;
  // With rein 0 and level 35 the text is "35"; with rein 2 it is "2转35级".
  lvTxt->text = rein <= 0 ? std::to_string(level) : std::to_string(rein) + "转" + std::to_string(level) + "级";
  vipTxt->text = std::to_string(VipModel::Ist().level);
  auto& w = GameModel::Ist();
  goldTxt->text = NumberUtil::Wan(w.gold);
  gemTxt->text = NumberUtil::Wan(w.gem);
  voucherTxt->text = NumberUtil::Wan(w.voucher);
  powerShow->SetNumber(hero ? hero->power : 0, NumberType::Power);
  // The bar depends on level and exp_lim as well as on experience, so a hero update has to refresh
  // it too.
  UpdateExpBar();
}

void UIMain::UpdateExpBar() {
  const auto& hero = HeroModel::Ist().data;
  // The test on exp_lim keeps the division below from dividing by zero. No hero data, a zero limit
  // and level 200 or above all end in the full "MAX" bar.
  if (hero && hero->exp_lim != 0 && hero->level < 200) {
    // Both sides become float first, as an integer division would drop the fraction: 250 of 1000
    // gives 0.25, shown as "25.0%".
    float fill = static_cast<float>(hero->exp) / static_cast<float>(hero->exp_lim);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(fill * 100.0f));
    expBar->SetBar(fill);
    expBar->SetText(buf);
  } else {
    expBar->SetBar(1);
    expBar->SetText("MAX");
  }
}

void UIMain::UpdateDropItems() {
  // The cells are rebuilt from the whole list each time; without the clear, entries already shown
  // would appear again.
  cellList.Clear();
  for (const auto& e : DropModel::Ist().list)
    if (MixItem* cell = cellList.CreateItem(layout)) cell->SetData(e);
}

void UIMain::OnTimer() {
  // exp_rate_time is the moment the buff ends, so the difference is the time left, negative once
  // it has passed. Widening to 64 bits before subtracting keeps the result from overflowing a
  // 32-bit integer.
  buffTxt1->text = TimerModel::TimeShort(int64_t{StatusModel::exp_rate_time} - TimerModel::NowTime());
}

void UIMain::OnClick_Inventory() {
  OpenSound();
  InventoryManager::Ist().OpenInventoryPanel(1);
}

void UIMain::OnClick_ClaimDropItems() {
  OpenSound();
  // Nothing is redrawn here: the cells change when DropModel raises event_updateList.
  DropModel::Ist().Claim();
}

void UIMain::OnClick_Offline() {
  OpenSound();
  GuajiManager::Ist().OpenOfflineWindow();
}

void UIMain::OnClick_Daily() {
  OpenSound();
  GuajiManager::Ist().OpenDailyWindow();
}

void UIMain::OnClick_Buff() {
  OpenSound();
  BuffManager::Ist().OpenBuffWindow();
}

void UIMain::OnClick_Forge() {
  OpenSound();
  ForgeManager::Ist().OpenForgePanel();
}

void UIMain::OnClick_Hero() {
  OpenSound();
  HeroManager::Ist().OpenHeroPanel(1);
}

void UIMain::OnClick_Task() {
  OpenSound();
  TaskManager::Ist().OpenTaskWindow();
}

void UIMain::OnClick_Adventure() {
  OpenSound();
  AdventureManager::Ist().OpenAdventurePanel(1);
}

void UIMain::OnClick_Vip() {
  OpenSound();
  VipManager::Ist().OpenVipPanel(1);
}

void UIMain::OnClick_FreeAdv() {
  OpenSound();
  FreeAdv::Show();
}

void UIMain::OnClick_Sign() {
  OpenSound();
  SignManager::Ist().OpenSignWindow();
}

void UIMain::OnClick_Invest() {
  OpenSound();
  PlanManager::Ist().OpenInvestWindow();
}

// The answer depends on the clock, which is read anew at each call; the calls come from OnEnable
// and BoxModel::event_update.
void UIMain::SpinWheelRed() { spinWhellRed->SetActive(BoxModel::SpinWheelFree(TimerModel::NowTime())); }

void UIMain::OnClick_SpinWheelWindow() {
  OpenSound();
  // The sound has already played by now, so a locked button is heard as well. Level 19 gets the
  // lock message, level 20 the wheel.
  if (HeroModel::HeroLevel() < OpenModel::spinwheel_lv) Alert::Show(OpenModel::LockTip(OpenModel::spinwheel_lv));
  else BoxManager::Ist().OpenSpinWheelWindow();
}

void UIMain::OnClick_LootBox() {
  OpenSound();
  if (HeroModel::HeroLevel() < OpenModel::box_lv) {
    Alert::Show(OpenModel::LockTip(OpenModel::box_lv));
    // Returning here keeps the window closed below box_lv; the alert alone would not stop the call
    // that follows.
    return;
  }
  BoxManager::Ist().OpenLootBoxWindow();
}

void UIMain::OnClick_Shop() {
  OpenSound();
  if (HeroModel::HeroLevel() < OpenModel::shop_lv) {
    Alert::Show(OpenModel::LockTip(OpenModel::shop_lv));
    return;
  }
  ShopManager::Ist().OpenShopWindow();
}

// The mark is only on or off: a mystery_red of 1 or 5 lights it alike, and 0 hides it.
void UIMain::ShopRed() { shopRed->SetActive(ShopModel::Ist().mystery_red > 0); }

// This handler has no level check of its own, unlike those of the spin wheel, the loot box and the
// shop.
void UIMain::OnClick_ActivityTask() {
  OpenSound();
  ActivityManager::Ist().OpenActivityTaskWindow();
}
