#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/HeroVo.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// The game's client against a game server in this process: the shipped data, the default
// settings pointed at the server, a save folder of its own and the player's keys set. A test's
// SetUp may change the keys before StartScene builds the scene with a level-1 hero; toasts stay
// queued where the test can read them. Requests still under way end before the scene goes.
class ServerClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseShippedData();
    engine::Settings::LoadDefaults();
    engine::Files::SetPersistentDir(save.str());
    server.PointGameAt();
    ConfigManager::usKey = "U0000001";
    ConfigManager::localKey = "LK000001";
    ConfigManager::servercode = "default";
  }
  void StartScene() {
    Main::BuildScene(false);
    frames.Step();
    HeroModel::Ist().data = std::make_shared<HeroVo>(1);
    MessageModel::time = 1e9f;
  }
  void TearDown() override {
    server.ReleaseHanging();
    Settle();
    engine::Scene::Reset();
  }
  // Runs the frames until every request has ended.
  void Settle() {
    ASSERT_TRUE(frames.RunUntilReal([] { return engine::Http::Pending() == 0; }, 15));
  }

  TempDir save;
  TestGameServer server;
  FrameDriver frames;
};

}  // namespace testsupport
