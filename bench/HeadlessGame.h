#pragma once
// A new game on the data folder as the headless runner starts it: the scene built, one frame,
// the new game begun (main screen shown, the fights running). No network.
#include <string>

#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"

namespace bench {

inline constexpr float kFrameDt = 1.0f / 60;

inline void StartHeadlessGame(const std::string& dataDir) {
  engine::Files::SetDataDir(dataDir);
  engine::Settings::LoadDefaults();
  engine::Settings::Set("timeHost", "");
  Main::BuildScene(true);
  engine::Scene::Current().Step(kFrameDt);
  LoginManager::Ist().NewGame();
}

}  // namespace bench
