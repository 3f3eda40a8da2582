#include "persistence/save/SaveDataModel.h"

#include "engine/Files.h"
#include "framework/core/TimerModel.h"

void SaveDataModel::Init() {
  auto& tick = TimerModel::Ist().Timer(1000)->Event_Time;
  tick.Remove(this, &SaveDataModel::AutoSaveTick);
  tick.Add(this, &SaveDataModel::AutoSaveTick);
}

std::optional<std::string> SaveDataModel::RealTxtFile(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name == "." || name == "..")
    return std::nullopt;
  return engine::Files::ReadText(engine::Files::PersistentDir() + "/" + name);
}

bool SaveDataModel::ReadGame(const std::string&) { return false; }
