// One simulated hour of play headless at 60 frames per second: a new game on the shipped data,
// the battle screen shown and the fights running. Reports the wall time per simulated hour, the
// median and the 99th-percentile cost of one frame, and the peak memory of the process.
//
//   play_hour_bench [--data=DIR] [benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"

namespace {

std::string g_data = IDLERPG_ASSET_DIR;

void OneHour(benchmark::State& state) {
  auto save = std::filesystem::temp_directory_path() / "idlerpg-play-hour-bench";
  std::filesystem::remove_all(save);
  std::filesystem::create_directories(save);
  engine::Files::SetDataDir(g_data);
  engine::Files::SetPersistentDir(save.string());
  engine::Settings::LoadDefaults();
  engine::Settings::Set("timeHost", "");  // no network in a benchmark
  Main::BuildScene(true);
  constexpr float dt = 1.0f / 60;
  engine::Scene::Current().Step(dt);
  LoginManager::Ist().NewGame();
  constexpr int kFrames = 60 * 60 * 60;
  std::vector<double> frameMs;
  frameMs.reserve(kFrames);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
      auto a = std::chrono::steady_clock::now();
      engine::Scene::Current().Step(dt);
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(frameMs.begin(), frameMs.end());
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  state.counters["frames"] = static_cast<double>(frameMs.size());
  state.counters["median_frame_us"] = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2] * 1000;
  state.counters["p99_frame_us"] = frameMs.empty() ? 0 : frameMs[frameMs.size() * 99 / 100] * 1000;
  state.counters["peak_rss_MB"] = ru.ru_maxrss / 1024.0;
}
BENCHMARK(OneHour)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data=", 7) == 0) g_data = argv[i] + 7;
    else args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
