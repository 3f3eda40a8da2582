#pragma once

#include "framework/core/Singleton.h"

class InvestWindow;

// The investment-plan window.
class PlanManager : public BaseManager<PlanManager> {
 public:
  InvestWindow* investWindow = nullptr;

  // Opens the window (created once).
  void OpenInvestWindow();
};
