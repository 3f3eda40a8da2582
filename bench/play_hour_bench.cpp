// Simulated play headless at 60 frames per second: a new game on the shipped data, the main
// screen shown and the fights running, saving into a real save folder. The first hour gives the
// frame figures and the hour's wall time (its saves on disk included); play then goes on to the
// end of the day for the memory figure.
//
//   play_hour_bench [--data=DIR] [--save-dir=DIR] [--hours=N] [benchmark flags]
//
// DIR of --save-dir: where the saves go (default: a fresh folder inside the game's default save
// folder, so the fsyncs are those of the disk the player's saves are on); N: hours of play, 24
// by default (at least 1).
//
// Goals, each printed as a ratio (at most 1 meets it):
//   median_frame_us / 5 us; max_frame_us / 2000 us (every frame of the day, autosave frames
//   included); hour_s / 0.72 s; (peak_rss_end_MB - peak_rss_1h_MB) / 2 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/HeadlessGame.h"
#include "combat/fight/GamePlayModel.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "persistence/save/SaveDataModel.h"

namespace {

std::string g_data = IDLERPG_ASSET_DIR;
std::string g_saveDir;
int g_hours = 24;

double PeakRssMB() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void PlayDay(benchmark::State& state) {
  namespace fs = std::filesystem;
  bool ownFolder = g_saveDir.empty();
  fs::path save = ownFolder ? fs::path(engine::Files::PersistentDir()) / ("bench-play-" + std::to_string(::getpid()))
                            : fs::path(g_saveDir);
  fs::remove_all(save);
  fs::create_directories(save);
  engine::Log::SetMinLevel(engine::LogLevel::Warn);
  engine::Files::SetPersistentDir(save.string());
  bench::StartHeadlessGame(g_data);
  constexpr float dt = bench::kFrameDt;
  int64_t kills = 0;
  GamePlayModel::event_kill_mon.Add([&kills](const GamePlayModel::Unit&) { ++kills; });

  constexpr int kFramesPerHour = 60 * 60 * 60;
  std::vector<double> hourUs(kFramesPerHour);  // made before the clock starts
  double hourSeconds = 0, maxUs = 0, maxSaveUs = 0, peakHour = 0;
  int64_t overBudget = 0, killsHour = 0;
  int32_t savesHour = 0;
  for (auto _ : state) {
    const int32_t saves0 = SaveDataModel::saveCount;
    auto start = std::chrono::steady_clock::now();
    for (int h = 0; h < g_hours; ++h) {
      for (int i = 0; i < kFramesPerHour; ++i) {
        const int32_t before = SaveDataModel::saveCount;
        auto a = std::chrono::steady_clock::now();
        engine::Scene::Current().Step(dt);
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count();
        if (h == 0) hourUs[i] = us;
        maxUs = std::max(maxUs, us);
        if (SaveDataModel::saveCount != before) maxSaveUs = std::max(maxSaveUs, us);
        if (us > 2000) ++overBudget;
      }
      if (h == 0) {
        SaveDataModel::WaitForSaves();  // the hour's saves are on disk
        hourSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peakHour = PeakRssMB();
        savesHour = SaveDataModel::saveCount - saves0;
        killsHour = kills;
      }
    }
    SaveDataModel::WaitForSaves();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  double peakEnd = PeakRssMB();
  std::vector<double> sorted = hourUs;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const auto size = fs::file_size(save / SaveDataModel::CurrentFile());

  state.counters["hours"] = g_hours;
  state.counters["kills_1h"] = static_cast<double>(killsHour);
  state.counters["saves_1h"] = savesHour;
  state.counters["save_bytes"] = static_cast<double>(size);
  state.counters["median_frame_us"] = median;
  state.counters["p99_frame_us"] = sorted[sorted.size() * 99 / 100];
  state.counters["max_frame_us"] = maxUs;
  state.counters["max_save_frame_us"] = maxSaveUs;
  state.counters["frames_over_2ms"] = static_cast<double>(overBudget);
  state.counters["hour_s"] = hourSeconds;
  state.counters["x_real_time"] = 3600 / hourSeconds;
  state.counters["peak_rss_1h_MB"] = peakHour;
  state.counters["peak_rss_end_MB"] = peakEnd;
  state.counters["goal_median"] = median / 5;
  state.counters["goal_max_frame"] = maxUs / 2000;
  state.counters["goal_hour"] = hourSeconds / 0.72;
  state.counters["goal_memory"] = (peakEnd - peakHour) / 2;
  if (ownFolder) fs::remove_all(save);
}
BENCHMARK(PlayDay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data=", 7) == 0) g_data = argv[i] + 7;
    else if (std::strncmp(argv[i], "--save-dir=", 11) == 0) g_saveDir = argv[i] + 11;
    else if (std::strncmp(argv[i], "--hours=", 8) == 0) g_hours = std::max(1, std::atoi(argv[i] + 8));
    else args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
