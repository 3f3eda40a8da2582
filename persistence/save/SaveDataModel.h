#pragma once

#include "framework/core/Singleton.h"

// The save file. Writing comes with the save writer; until then save requests are accepted and
// ignored.
class SaveDataModel : public Singleton<SaveDataModel> {
 public:
  // Asks for a save of the whole game (at once or at the next autosave tick).
  static void SaveNow() {}
  // Writes the whole save at once.
  static void SaveGame() {}
};
