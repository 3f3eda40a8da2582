// Writing and reading a large save (full goods bag, long texts), against writing the same bytes
// with fsync and rename alone.
//
//   save_bench [--save-dir=DIR] [benchmark flags]
//
// The files go to DIR (default: a temporary folder); fsync costs depend on its file system.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/GoodsVo.h"
#include "persistence/save/SaveDataModel.h"

namespace {

constexpr int kGoodsStacks = 4000;

std::string g_dir;
std::string g_sealed;  // the file's bytes as SaveGame writes them

void LateGame() {
  engine::Settings::Set("save.randCode", "Vk7qR2pLx9Tm4WcZ");
  GameModel::GameState = GAME_STATE::in_game;
  ConfigManager::localKey = "ABCD1234";
  ConfigManager::pKey = "JX-ABCDE-FGHIJ";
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
    g_dir = (std::filesystem::temp_directory_path() / "idlerpg-save-bench").string();
    std::filesystem::create_directories(g_dir);
  }
  engine::Files::SetPersistentDir(g_dir);
  LateGame();
  SaveDataModel::SaveGame();
  g_sealed = *engine::Files::ReadText(SaveDataModel::FilePath(SaveDataModel::game_file));
}

void BM_SaveGame(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(SaveDataModel::SaveGame());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_sealed.size()));
  state.counters["file_bytes"] = static_cast<double>(g_sealed.size());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_WriteAtomicSameBytes(benchmark::State& state) {
  Setup();
  std::string path = SaveDataModel::FilePath("plain_write.json");
  for (auto _ : state) benchmark::DoNotOptimize(engine::Files::WriteAtomic(path, g_sealed));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_sealed.size()));
}
BENCHMARK(BM_WriteAtomicSameBytes)->Unit(benchmark::kMillisecond);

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
  std::string text = *SaveDataModel::RealTxtFile(SaveDataModel::game_file);
  for (auto _ : state) {
    if (!SaveDataModel::ReadGame(text)) state.SkipWithError("the save did not load");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadGame)->Unit(benchmark::kMillisecond);

void BM_ReadFileAndGame(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    std::optional<std::string> text = SaveDataModel::RealTxtFile(SaveDataModel::game_file);
    if (!text || !SaveDataModel::ReadGame(*text)) state.SkipWithError("the save did not load");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_sealed.size()));
}
BENCHMARK(BM_ReadFileAndGame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--save-dir=", 11) == 0) {
      g_dir = argv[i] + 11;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      --i;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
