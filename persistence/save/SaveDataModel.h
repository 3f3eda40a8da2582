#pragma once
#include <optional>
#include <string>

#include "framework/core/Singleton.h"

// The save file. Writing and reading the game come with the save writer; until then save
// requests are accepted and ignored, and no saved game can be read back.
class SaveDataModel : public Singleton<SaveDataModel> {
 public:
  static inline bool autoSave = true;
  // The current save file name; empty means the default file.
  static inline std::string fileName;
  static constexpr const char* DEFAULT_FILE = "qorpgvesk.json";

  // Hooks the autosave tick onto the shared one-second timer, never twice.
  void Init();
  // Asks for a save of the whole game (at once or at the next autosave tick).
  static void SaveNow() {}
  // Writes the whole save at once.
  static void SaveGame() {}
  // The text of a file in the persistent folder; nothing when it is missing or the name is not
  // a plain file name.
  static std::optional<std::string> RealTxtFile(const std::string& name);
  // Restores every model from a save text; false when it cannot be read.
  static bool ReadGame(const std::string& text);

 private:
  void AutoSaveTick() {}
};
