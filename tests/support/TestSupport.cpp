/*
 * Gives tests control over time, randomness, files, UI and log output. The frame driver steps the
 * current scene, while the scripted sources are installed into engine::Random and stay reachable
 * through the references returned. The UI helpers all resolve their node through FindUi.
 * ResetProcessState takes the scene and global state back to the start between tests.
 */
#include "tests/support/TestSupport.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "app/lib/ScriptRunner.h"
#include "engine/AdSdk.h"
#include "engine/Files.h"
#include "engine/ResetHooks.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "persistence/save/SaveWriter.h"

namespace testsupport {

void FrameDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine::Scene::Current().Step(dt);
}

void FrameDriver::StepDt(float frameDt, int frames) {
  for (int i = 0; i < frames; ++i) engine::Scene::Current().Step(frameDt);
}

void FrameDriver::Advance(double seconds) {
  // The loop's small tolerance keeps rounding in the summed frame times from costing an extra
  // frame: half a second at 1/60 is 30 frames.
  double end = engine::Time::time() + seconds;
  while (engine::Time::time() < end - 1e-6) engine::Scene::Current().Step(dt);
}

// The predicate is checked before each step and once after the last, so 3 frames allow 4 checks,
// and one that already holds steps nothing.
bool FrameDriver::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    engine::Scene::Current().Step(dt);
  }
  return pred();
}

bool FrameDriver::RunUntilReal(const std::function<bool()>& pred, double wallSeconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!pred()) {
    // Checked after the predicate, so a condition that holds succeeds even past the deadline.
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Scene::Current().Step(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Scripted values are returned as they are, even outside lo to hi. With 4 and 7 queued the draws
// give 4, 7, 7; a source never given a value returns lo.
int32_t ScriptedRandom::Range(int32_t lo, int32_t hi) {
  ++intCalls;
  order += 'i';
  if (!ints.empty()) {
    lastInt_ = ints.front();
    ints.pop_front();
    hasInt_ = true;
  }
  return hasInt_ ? lastInt_ : lo;
}

float ScriptedRandom::RangeF(float lo, float hi) {
  ++floatCalls;
  order += 'f';
  if (!floats.empty()) {
    lastFloat_ = floats.front();
    floats.pop_front();
    hasFloat_ = true;
  }
  return hasFloat_ ? lastFloat_ : lo;
}

// There is no lower bound to fall back on, so an unscripted draw gives 0.
double ScriptedRandom::NextDouble() {
  ++doubleCalls;
  order += 'd';
  if (!doubles.empty()) {
    lastDouble_ = doubles.front();
    doubles.pop_front();
    hasDouble_ = true;
  }
  return hasDouble_ ? lastDouble_ : 0.0;
}

ScriptedSeeded& UseScriptedSeeded() {
  // Never deleted, so the installed maker can use it at any time. Each call clears this same
  // object, which also empties what earlier references see.
  static auto* s = new ScriptedSeeded();
  *s = ScriptedSeeded();
  engine::Random::SetSeededMaker([](uint64_t seed) -> std::unique_ptr<engine::RandomSource> {
    s->seeds.push_back(seed);
    if (s->scripts.empty()) return std::make_unique<ScriptedRandom>();
    // A copy, so a script handed out again starts from its first value, and the draws are counted
    // in the copy, not in the stored script.
    auto r = std::make_unique<ScriptedRandom>(s->scripts.front());
    // The last script stays queued: with A and B the generators get A, B, B.
    if (s->scripts.size() > 1) s->scripts.pop_front();
    return r;
  });
  return *s;
}

ScriptedRandom& UseScriptedRandom() {
  auto r = std::make_unique<ScriptedRandom>();
  // Taken before ownership moves to the engine; it is valid only while this source stays
  // installed.
  ScriptedRandom& ref = *r;
  engine::Random::SetSource(std::move(r));
  return ref;
}

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    auto p = base / ("idlerpg-test-" + std::to_string(rd()));
    std::error_code ec;
    // False also when the folder already exists, so a folder in use is not shared and another
    // number is drawn.
    if (std::filesystem::create_directory(p, ec)) {
      path = p;
      return;
    }
  }
  path = base / "idlerpg-test-fallback";
  std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
  SaveWriter::Wait();  // no save of the test is written into the folder while it goes
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

engine::Node* FindUi(const std::string& path) {
  engine::Node* root = ScriptRunner::UiRoot();
  if (!root) return nullptr;
  if (path.find('*') == std::string::npos) return root->Find(path);
  engine::Node* hit = nullptr;
  // Depth first, parents before children, so the first match in tree order wins. The root itself
  // is not tried, and patterns are matched against paths below it.
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    if (hit) return;
    if (ScriptRunner::Glob(path, n->PathFrom(root))) {
      hit = n;
      return;
    }
    for (size_t i = 0; i < n->childCount(); ++i) walk(n->GetChild(i));
  };
  for (size_t i = 0; i < root->childCount(); ++i) walk(root->GetChild(i));
  return hit;
}

bool ClickUi(const std::string& path) {
  engine::Node* n = FindUi(path);
  auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
  // False when the node or its button is missing as well as when Click() reports false.
  return b && b->Click();
}

std::string TextAt(const std::string& path) {
  engine::Node* n = FindUi(path);
  auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
  // A missing node or text component gives the same empty string as an empty text.
  return t ? t->text : std::string();
}

void UseFixtureData(const std::string& relative) {
  engine::Files::SetDataDir(std::string(IDLERPG_TEST_DIR) + "/" + relative);
}

LogCapture::LogCapture() {
  // The earlier sink is kept for the destructor to restore, so nested captures must end in reverse
  // order.
  previous_ = engine::Log::SetSink([this](engine::LogLevel, const std::string& m) { lines.push_back(m); });
}

LogCapture::~LogCapture() { engine::Log::SetSink(std::move(previous_)); }

bool LogCapture::Has(const std::string& part) const {
  // Lines are searched one at a time, so a part that spans two of them is not found.
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

std::string LogCapture::All() const {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

void UseShippedData() { engine::Files::SetDataDir(IDLERPG_ASSET_DIR); }

void ResetProcessState() {
  engine::AdSdk::WaitCallbacks();
  engine::Scene::Reset();
  engine::ResetHooks::RunAll();
}

engine::Node* RectNode(const std::string& name, engine::Node* parent, engine::Vec2 size, engine::Vec2 pos) {
  engine::Node* n = engine::Node::Create(name, parent);
  n->isRect = true;
  n->size = size;
  n->localPosition = {pos.x, pos.y, 0};
  return n;
}

}  // namespace testsupport
