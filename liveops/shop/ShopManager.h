#pragma once

#include "framework/core/Singleton.h"

class ShopWindow;

// The discount-shop window, and the shop's start at login.
class ShopManager : public BaseManager<ShopManager> {
 public:
  ShopWindow* shopWindow = nullptr;

  // Subscribes the login handler to the login-success event.
  void Init();
  // At login: the shop's automatic refresh.
  void LoginHandler();
  // Opens the window (created once) and clears the shop's red dot.
  void OpenShopWindow();
};
