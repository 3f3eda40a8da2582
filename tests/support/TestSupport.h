#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Widgets.h"
#include "framework/economy/GameModel.h"

namespace engine {
// Readable points in test failures.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine

// Test failures print a game state by its number.
inline void PrintTo(GAME_STATE s, std::ostream* os) { *os << static_cast<int>(s); }

namespace testsupport {

// Drives the scene frame by frame on the manual clock.
struct FrameDriver {
  float dt = 1.0f / 60;
  void Step(int frames = 1);
  void StepDt(float frameDt, int frames = 1);
  void Advance(double seconds);  // frames of dt until that much game time passed
  // Steps until the predicate holds; false when it did not within maxFrames.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 100000);
  // For work that happens outside the frame (loopback servers): steps frames of dt, sleeping
  // a little real time after each, until the predicate holds; false when it did not within
  // wallSeconds of real time.
  bool RunUntilReal(const std::function<bool()>& pred, double wallSeconds = 10);
};

// A random source that returns scripted values in order, then repeats the last one.
class ScriptedRandom : public engine::RandomSource {
 public:
  std::deque<int32_t> ints;
  std::deque<float> floats;
  std::deque<double> doubles;  // for NextDouble
  int32_t Range(int32_t lo, int32_t hi) override;
  float RangeF(float lo, float hi) override;
  double NextDouble() override;
  int intCalls = 0, floatCalls = 0, doubleCalls = 0;
  std::string order;  // one letter per draw, in draw order: 'i' Range, 'f' RangeF, 'd' NextDouble

 private:
  int32_t lastInt_ = 0;
  float lastFloat_ = 0;
  double lastDouble_ = 0;
  bool hasInt_ = false, hasFloat_ = false, hasDouble_ = false;
};
// Installs a scripted source as the game's random source and returns it.
ScriptedRandom& UseScriptedRandom();

// Seeded generators (engine::Random::NewSeeded) handed out from a script: each new generator
// takes the next script in order (the last one again once they run out); the seeds asked for
// are recorded.
struct ScriptedSeeded {
  std::deque<ScriptedRandom> scripts;
  std::vector<uint64_t> seeds;
};
ScriptedSeeded& UseScriptedSeeded();

// A fresh temporary folder, removed when the value goes (once the save writer is done).
struct TempDir {
  TempDir();
  ~TempDir();
  std::filesystem::path path;
  std::string str() const { return path.string(); }
};

// The whole content of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& p);

// UI helpers.
engine::Node* FindUi(const std::string& path);  // path from the "Canvas" root, '*' allowed
bool ClickUi(const std::string& path);
std::string TextAt(const std::string& path);
// A rectangle node of that size at a local position (a root when the parent is null).
engine::Node* RectNode(const std::string& name, engine::Node* parent, engine::Vec2 size, engine::Vec2 pos = {});

// A test on a bare canvas: the 720 x 1280 "Canvas" root with one window layer (the scene is
// emptied between tests by the test support).
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = RectNode("Canvas", nullptr, {720, 1280});
    layer = RectNode("winLayer", canvas, {720, 1280});
  }
  engine::Node* canvas = nullptr;
  engine::Node* layer = nullptr;
};

// Collects every line of the developer log, all levels, while it lives.
struct LogCapture {
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  bool Has(const std::string& part) const;
  std::string All() const;
  std::vector<std::string> lines;

 private:
  std::function<void(engine::LogLevel, const std::string&)> previous_;
};

// Points the data folder at tests/<relative> (fixtures) or at the shipped assets.
void UseFixtureData(const std::string& relative);
void UseShippedData();

// Puts the process back as it started, so that every test starts alike whether it runs alone or
// after others: the callbacks the advert SDK's thread still holds are delivered, the scene is
// emptied (its components go while the models they show are still there), then every reset hook
// runs (the singletons are deleted; static state, the engine's services and folders go back to
// their start). The test main runs it before each test.
void ResetProcessState();

}  // namespace testsupport
