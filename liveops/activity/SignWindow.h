#pragma once
#include <array>
#include <cstdint>

#include "engine/Template.h"
#include "engine/Widgets.h"

// One sign-in day: the claimed mark and the claimable mark; a press claims today.
class SignItem : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* claimed = nullptr;
  engine::Node* unclaimed = nullptr;
  engine::Button* btn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void SetData(int32_t index);
  void OnClick();
};

// The seven sign-in days, the current day and the second claim by advert; it follows the
// sign-in while shown.
class SignWindow : public engine::Behaviour, public engine::Bindable {
 public:
  std::array<SignItem*, 7> items{};
  engine::Node* secondSignBtn = nullptr;
  engine::Text* dayText = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();
  void OnClickSecondSign();
};

// One investment day: its label and its claim button.
class InvestItem : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* dayTxt = nullptr;  // may be left out
  engine::Button* btn = nullptr;
  engine::Text* btnTxt = nullptr;
  int index = 0;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void SetData(int32_t i);
  void OnClick();
};

// The investment plan's seven days, its purchase and the second claim by advert.
class InvestWindow : public engine::Behaviour, public engine::Bindable {
 public:
  std::array<InvestItem*, 7> items{};
  engine::Node* secondSignBtn = nullptr;
  engine::Node* onBtn = nullptr;
  engine::Text* dayText = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();
  void OnClickOnInvestPlan();
  void OnClickSecondSign();
};
