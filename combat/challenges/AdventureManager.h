#pragma once

#include <cstdint>

#include "framework/core/Singleton.h"

class AdventurePanel;
class DungeonBattlePlay;

// The adventure panel and the team-battle playback; starts the map and dungeon models at login.
class AdventureManager : public BaseManager<AdventureManager> {
 public:
  AdventurePanel* adventurePanel = nullptr;  // none until first opened
  DungeonBattlePlay* dungeonBattlePlay = nullptr;  // none until first opened

  // Subscribes the login handler to the login-success event.
  void Init();
  // The login-success handler: the map model, then the dungeon model.
  void LoginHandler();
  // The adventure panel (made once, on the menu layer) on its view index: 1 dungeons, 2 bosses.
  void OpenAdventurePanel(int32_t index);
  void CloseAdventurePanel();
  // The playback screen (made once, on the play layer), shown and brought to the front.
  void OpenDungeonBattlePlay();

 private:
  friend class Singleton<AdventureManager>;
  AdventureManager() = default;
};
