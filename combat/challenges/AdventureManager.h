#pragma once

#include "framework/core/Singleton.h"

// The adventure windows (maps and dungeons); starts the map and dungeon models at login.
// INTERIM: the adventure windows are not built (they come with the team battle); only the login start runs.
class AdventureManager : public BaseManager<AdventureManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  // The login-success handler: the map model, then the dungeon model.
  void LoginHandler();
};
