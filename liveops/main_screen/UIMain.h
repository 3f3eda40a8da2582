#pragma once
#include "engine/Template.h"
#include "engine/Widgets.h"

// The main screen: the wallet line, the hero's level and combat power. It refreshes on wallet
// and hero changes while shown.
class UIMain : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* gold = nullptr;
  engine::Text* gem = nullptr;
  engine::Text* voucher = nullptr;
  engine::Text* level = nullptr;
  engine::Text* power = nullptr;

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
};
