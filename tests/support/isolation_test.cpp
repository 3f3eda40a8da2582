// Each test starts from the process state of start-up, whatever ran before it in the binary.
#include <gtest/gtest.h>

#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/core/Singleton.h"
#include "framework/economy/GameModel.h"
#include "tests/support/TestSupport.h"

namespace {

struct Probe : Singleton<Probe> {
  int value = 0;
};

const std::string kStartDataDir = engine::Files::DataDir();
int g_logged = 0;  // lines that reached a sink a test installed

// Both tests find a clean process and leave a dirty one, so whichever runs second (in order or
// shuffled) shows that nothing of the first reached it.
void ExpectCleanThenDirty() {
  EXPECT_FALSE(Probe::Exists());
  EXPECT_EQ(GameModel::Ist().gold, 0);
  EXPECT_TRUE(GameModel::event_update.Empty());
  EXPECT_EQ(GameModel::GameState, GAME_STATE::no_game);
  EXPECT_TRUE(engine::Scene::Current().roots().empty());
  EXPECT_EQ(engine::Time::frameCount(), 0);
  EXPECT_TRUE(engine::Settings::All().empty());
  EXPECT_EQ(engine::Files::DataDir(), kStartDataDir);
  EXPECT_EQ(dynamic_cast<testsupport::ScriptedRandom*>(&engine::Random::Source()), nullptr);
  EXPECT_FALSE(engine::Preferences::HasKey("leftOver"));  // nor on disk, in the default folder
  int logged = g_logged;
  engine::Log::Debug("isolation probe");
  EXPECT_EQ(g_logged, logged);

  Probe::Ist().value = 7;
  GameModel::Ist().AddGold(100);
  GameModel::event_update.Add([] {});
  GameModel::GameState = GAME_STATE::in_game;
  engine::Node::Create("left over");
  engine::Scene::Current().Step(0.5f);
  engine::Settings::Set("timeHost", "left.over");
  testsupport::UseFixtureData("left/over");
  testsupport::UseScriptedRandom();
  engine::Preferences::SetString("leftOver", "yes");
  engine::Log::SetMinLevel(engine::LogLevel::Debug);
  engine::Log::SetSink([](engine::LogLevel, const std::string&) { ++g_logged; });
}

TEST(IsolationTest, NothingOfAnEarlierTestReachesThisOne) { ExpectCleanThenDirty(); }
TEST(IsolationTest, NorThisOne) { ExpectCleanThenDirty(); }

// Records, when its node goes, what the models looked like then.
struct Witness : engine::Behaviour {
  static inline bool sawProbe = false;
  static inline int probeValue = 0;
  void OnDestroy() override {
    sawProbe = Probe::Exists();
    probeValue = sawProbe ? Probe::Ist().value : 0;
  }
};

TEST(IsolationTest, TheSceneIsEmptiedWhileTheModelsItShowsAreStillThere) {
  Probe::Ist().value = 5;
  engine::Node::Create("window")->AddComponent<Witness>();
  testsupport::ResetProcessState();
  EXPECT_TRUE(Witness::sawProbe);
  EXPECT_EQ(Witness::probeValue, 5);
  EXPECT_FALSE(Probe::Exists());
  EXPECT_TRUE(engine::Scene::Current().roots().empty());
}

}  // namespace
