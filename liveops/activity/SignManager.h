#pragma once

#include "framework/core/Singleton.h"

class SignWindow;

// The sign-in window, and the sign-in's day step from start-up on.
class SignManager : public BaseManager<SignManager> {
 public:
  SignWindow* signWindow = nullptr;

  // Starts the sign-in's day step.
  void Init();
  // Opens the window (created once); while the welcome activity runs, the visit counts for it.
  void OpenSignWindow();
};
