#pragma once
#include "engine/Node.h"
#include "framework/core/Singleton.h"

// Opens the main screen and the power-change popup once the game has started.
class MainManager : public BaseManager<MainManager> {
 public:
  engine::Node* mainUI = nullptr;
  engine::Node* powerChange = nullptr;
  engine::Node* gamePlay = nullptr;  // declared, never set

  // Subscribes LoginHandler to the login-success event.
  void Init();
  void LoginHandler();
};
