// The save against writing the same bytes with fsync and rename alone, on a save of the real
// size (the text of a game after an hour of headless play), measured interleaved so that both
// see the same disk; the save's cost on the frame thread; and writing and reading a large save
// (a full goods bag, long texts).
//
//   save_bench [--data=DIR] [--save-dir=DIR] [benchmark flags]
//
// The files go to DIR (default: a fresh folder inside the game's default save folder, so the
// fsyncs are those of the disk the player's saves are on).
//
// Goal, printed as a ratio (at most 1 meets it): disk_ratio / 1.3, where disk_ratio is the
// total time of the save's writes (the backup kept, the new file synced and renamed, the folder
// synced) over the total of plain WriteAtomic calls of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/HeadlessGame.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/GoodsVo.h"
#include "persistence/save/SaveDataModel.h"

namespace {

constexpr int kGoodsStacks = 4000;

std::string g_data = IDLERPG_ASSET_DIR;
std::string g_dir;
bool g_ownDir = false;
std::string g_hourText;  // the save text after an hour of play, as SaveGame seals it
std::string g_sealed;  // the large save's file bytes

void PlayAnHour() {
  bench::StartHeadlessGame(g_data);
  for (int i = 0; i < 60 * 60 * 60; ++i) engine::Scene::Current().Step(bench::kFrameDt);
  SaveDataModel::SaveGame();
  SaveDataModel::WaitForSaves();
  g_hourText = SaveDataModel::last_sd;
}

void LateGame() {
  GameModel::GameState = GAME_STATE::in_game;
  std::string name;
  for (int i = 0; i < 40; ++i) name += "勇者";
  ConfigManager::nickname = name;
  ConfigManager::signature = name + "\n\"签名\"\xF0\x9F\x98\x80";
  auto& g = GameModel::Ist();
  g.gold = 999999999999;
  g.gem = 123456789;
  AdvertModel::adv_ts = 1700000000;
  GoodsVoList list;
  for (int i = 0; i < kGoodsStacks; ++i) list.push_back(std::make_shared<GoodsVo>(100 + i, int64_t{3000000000} + i));
  GoodsModel::Ist().SetData(list);
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  if (g_dir.empty()) {
    g_ownDir = true;
    g_dir = engine::Files::PersistentDir() + "/bench-save-" + std::to_string(::getpid());
  }
  std::filesystem::create_directories(g_dir);
  engine::Files::SetPersistentDir(g_dir);
  PlayAnHour();
  LateGame();
  SaveDataModel::SaveGame();
  SaveDataModel::WaitForSaves();
  g_sealed = *engine::Files::ReadText(SaveDataModel::FilePath(SaveDataModel::CurrentFile()));
}

double Since(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

// Each iteration writes the hour's save once as the save does and once with WriteAtomic alone,
// taking turns at going first; the reported time is the save's.
void BM_SaveDiskCostInterleaved(benchmark::State& state) {
  Setup();
  const std::string bytes = "\xEF\xBB\xBF" + g_hourText;
  const std::string plain = SaveDataModel::FilePath("plain_write.json");
  const std::string name = "interleaved_save.json";
  std::vector<double> saveMs, plainMs;
  bool ok = true;
  int64_t i = 0;
  for (auto _ : state) {
    double s = 0, p = 0;
    for (int turn = 0; turn < 2; ++turn) {
      auto a = std::chrono::steady_clock::now();
      if ((turn == 0) == (i % 2 == 0)) {
        ok = SaveDataModel::SaveTxtFile(name, g_hourText) && ok;
        s = Since(a);
      } else {
        ok = engine::Files::WriteAtomic(plain, bytes) && ok;
        p = Since(a);
      }
    }
    saveMs.push_back(s);
    plainMs.push_back(p);
    state.SetIterationTime(s / 1000);
    ++i;
  }
  if (!ok) state.SkipWithError("a write failed");
  double saveTotal = 0, plainTotal = 0;
  for (double v : saveMs) saveTotal += v;
  for (double v : plainMs) plainTotal += v;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  };
  const double ratio = plainTotal > 0 ? saveTotal / plainTotal : 0;
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.counters["save_ms"] = saveMs.empty() ? 0 : saveTotal / static_cast<double>(saveMs.size());
  state.counters["plain_ms"] = plainMs.empty() ? 0 : plainTotal / static_cast<double>(plainMs.size());
  state.counters["disk_ratio"] = ratio;
  state.counters["median_ratio"] = median(plainMs) > 0 ? median(saveMs) / median(plainMs) : 0;
  state.counters["goal_disk"] = ratio / 1.3;
}
BENCHMARK(BM_SaveDiskCostInterleaved)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a save costs the frame: making the text of the large save, sealing it and handing it
// over. The writer's work is waited for outside the timing.
void BM_SaveGameOnTheFrame(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveDataModel::SaveGame());
    state.PauseTiming();
    SaveDataModel::WaitForSaves();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_sealed.size()));
  state.counters["file_bytes"] = static_cast<double>(g_sealed.size());
}
BENCHMARK(BM_SaveGameOnTheFrame)->Unit(benchmark::kMillisecond);

// The parts of a save without the disk: building the text and sealing it.
void BM_GameDataAndCode(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    std::string text = SaveDataModel::GameData();
    benchmark::DoNotOptimize(SaveDataModel::EncryptCode(text));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_sealed.size()));
}
BENCHMARK(BM_GameDataAndCode)->Unit(benchmark::kMillisecond);

void BM_ReadGame(benchmark::State& state) {
  Setup();
  std::string text = *SaveDataModel::RealTxtFile(SaveDataModel::CurrentFile());
  for (auto _ : state) {
    if (!SaveDataModel::ReadGame(text)) state.SkipWithError("the save did not load");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadGame)->Unit(benchmark::kMillisecond);

void BM_ReadFileAndGame(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    std::optional<std::string> text = SaveDataModel::RealTxtFile(SaveDataModel::CurrentFile());
    if (!text || !SaveDataModel::ReadGame(*text)) state.SkipWithError("the save did not load");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_sealed.size()));
}
BENCHMARK(BM_ReadFileAndGame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data=", 7) == 0) g_data = argv[i] + 7;
    else if (std::strncmp(argv[i], "--save-dir=", 11) == 0) g_dir = argv[i] + 11;
    else args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_ownDir) std::filesystem::remove_all(g_dir);
  return 0;
}
