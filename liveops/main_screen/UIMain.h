#pragma once
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/MixItem.h"
#include "framework/ui/CellList.h"

class NumContainer;
class Progress;

// The main screen: the wallet line, the hero's level, VIP level, combat power and experience bar,
// the experience-boost countdown, the loot bag with its claim button, the buttons of every
// feature window (some locked below a hero level) and the red dots of features with something
// to collect. Its subscriptions live while it is shown.
class UIMain : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* lvTxt = nullptr;
  engine::Text* gemTxt = nullptr;
  engine::Text* goldTxt = nullptr;
  engine::Text* voucherTxt = nullptr;
  engine::Text* buffTxt1 = nullptr;
  NumContainer* powerShow = nullptr;
  Progress* expBar = nullptr;
  engine::Node* layout = nullptr;  // the loot-bag cells' parent
  engine::Button* bagBtn = nullptr;
  engine::Button* claimBtn = nullptr;
  engine::Button* offlineBtn = nullptr;
  engine::Button* dailyBtn = nullptr;
  engine::Button* buffBtn = nullptr;
  engine::Button* forgeBtn = nullptr;
  engine::Button* heroBtn = nullptr;
  engine::Button* taskBtn = nullptr;
  engine::Button* adventureBtn = nullptr;
  engine::Button* vipBtn = nullptr;
  engine::Text* vipTxt = nullptr;  // the VIP level, on the VIP button
  engine::Button* freeAdvBtn = nullptr;
  engine::Button* signBtn = nullptr;
  engine::Button* investBtn = nullptr;
  engine::Button* spinWheelBtn = nullptr;
  engine::Node* spinWhellRed = nullptr;  // lit while the wheel's free spin is due
  engine::Button* boxBtn = nullptr;  // the loot box
  engine::Button* shopBtn = nullptr;
  engine::Node* shopRed = nullptr;  // lit while the shop has unseen offers
  engine::Node* heroRed = nullptr;  // lit while the bag holds a better item for the hero
  engine::Node* signRed = nullptr;  // lit while today's sign-in is unclaimed
  engine::Node* vipRed = nullptr;  // lit while a voucher exchange is free
  engine::Node* boxRed = nullptr;  // the dots below keep the template's state
  engine::Node* taskRed = nullptr;
  engine::Node* buffRed = nullptr;
  engine::Button* mailBtn = nullptr;  // optional; the screen never touches it
  engine::Button* settingBtn = nullptr;
  engine::Button* activityBtn = nullptr;  // the welcome activity
  CellList<MixItem> cellList{ResourceType::Root, kMixItemTemplate};

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Wallet, level, power and experience bar.
  void UpdateInfo();
  void UpdateExpBar();
  // One cell per loot-bag entry, in bag order.
  void UpdateDropItems();
  // The time left of the experience boost, every second while shown.
  void OnTimer();
  // The wheel's dot, on showing and at every box event (not when the time merely passes).
  void SpinWheelRed();

  void OnClick_Inventory();
  void OnClick_ClaimDropItems();
  void OnClick_Offline();
  void OnClick_Daily();
  void OnClick_Buff();
  void OnClick_Forge();
  void OnClick_Hero();
  void OnClick_Task();
  void OnClick_Adventure();
  void OnClick_Vip();
  void OnClick_FreeAdv();
  void OnClick_Sign();
  void OnClick_Invest();
  void OnClick_SpinWheelWindow();
  // Below hero level 10 the lock alert; else the loot-box window.
  void OnClick_LootBox();
  // Below hero level 15 the lock alert; else the shop window.
  void OnClick_Shop();
  void OnClick_Setting();
  void OnClick_ActivityTask();
  void ShopRed();
  // The hero's dot, on showing and at every equipment list event.
  void UpdateView();
  void SignRed();
  // The VIP dot, on showing, with every UpdateInfo and at every VIP list event.
  void VipRed();
  // The boost window has no dot of its own on this screen.
  void BuffRed() {}
  void UpdateBuff() {}
};
