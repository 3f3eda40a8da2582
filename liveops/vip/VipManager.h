#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

class VipPanel;

// The VIP panel, and the login start of the VIP state and the investment plan.
class VipManager : public BaseManager<VipManager> {
 public:
  VipPanel* vipPanel = nullptr;

  // Subscribes the login handler to the login-success event.
  void Init();
  // At login: the investment plan's tick, then the VIP model's.
  void LoginHandler();
  // Opens the panel (created once) on view index: 1 exchange, 2 tasks, 3 levels.
  void OpenVipPanel(int32_t index);
};
