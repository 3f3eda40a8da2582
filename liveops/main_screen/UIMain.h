#pragma once
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/MixItem.h"
#include "framework/ui/CellList.h"

class NumContainer;
class Progress;

// The main screen: the wallet line, the hero's level, combat power and experience bar, the
// experience-boost countdown, the loot bag with its claim button, and the buttons of the bag,
// the hero, the forge and the offline and online-time rewards. Its subscriptions live while it is shown.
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
  void ShopRed();
  void OnClick_ActivityTask();
};
