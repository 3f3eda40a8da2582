#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigData.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/support/TestSupport.h"

// A game in play (GAME_STATE::in_game) on the default server, saving into a fresh folder, with
// the templates of the alert at hand. The helpers that look at the folder first wait for the
// saves handed to the writer thread.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files::SetPersistentDir(dir.str());
    engine::Settings::Set("save.randCode", savecheck::kRandCode);
    testsupport::UseShippedData();
    Main::BuildScene();
    ConfigManager::servercode = "default";
    GameModel::GameState = GAME_STATE::in_game;
    oldSink = engine::Log::SetSink([this](engine::LogLevel, const std::string& m) { log.push_back(m); });
  }
  void TearDown() override {
    SaveDataModel::WaitForSaves();
    engine::Log::SetSink(oldSink);
  }

  std::string Path(const std::string& name) const { return (dir.path / name).string(); }
  bool Exists(const std::string& name) const {
    SaveDataModel::WaitForSaves();
    return std::filesystem::exists(dir.path / name);
  }
  std::string Raw(const std::string& name) const {
    SaveDataModel::WaitForSaves();
    std::ifstream in(dir.path / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir.path / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Files of the folder whose names begin with the prefix.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    SaveDataModel::WaitForSaves();
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir.path)) {
      std::string n = e.path().filename().string();
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  bool Logged(const std::string& text) const {
    for (auto& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  testsupport::TempDir dir;
  std::vector<std::string> log;
  engine::Log::Sink oldSink;
};

// Hand-made save texts read with the static data at hand.
class RecordReadTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ConfigData::LoadConfig();
  }

  // Each case follows sections that check well: it must fail the whole load, leave every model
  // as it was and leave the game state at "save unreadable".
  static void ExpectEachRejected(std::initializer_list<const char*> cases) {
    const std::string valid =
        R"("auto_id":{"GoodsId":40},"equip":[{"id":1,"tid":110001,"c":1,"s":0,"p":2,"l":0,"el":null}],)"
        R"("hero":{"lv":9,"exp":1},)";
    for (const char* c : cases) {
      SCOPED_TRACE(c);
      EXPECT_FALSE(savecheck::LoadLeavesModelsOnFailure(savecheck::Placeholder("," + valid + c)));
      EXPECT_EQ(GameModel::GameState, GAME_STATE::unreadable);
    }
  }
};

// A new game started from the login screen on the default server, saving into a fresh folder.
class NewGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    engine::Settings::LoadDefaults();
    engine::Settings::Set("save.randCode", savecheck::kRandCode);
    engine::Files::SetPersistentDir(dir.str());
    Main::BuildScene(true);
    frames.Step();
    ConfigManager::servercode = "default";
    LoginManager::Ist().NewGame();
    ASSERT_EQ(GameModel::GameState, GAME_STATE::in_game);
  }

  testsupport::TempDir dir;
  testsupport::FrameDriver frames;
};
