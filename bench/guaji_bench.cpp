// The twelve-hour offline grant and its claim on the last stage: time, the entries waiting in
// the offline list (one per goods id) against the loot rolls that hit; and the whole claim as
// a player makes it after twelve hours away (the grant counted, the reward taken, the save
// written to disk), with the size of that save.
//
//   guaji_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "combat/idle/GuajiModel.h"
#include "combat/stages/MapModel.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "framework/core/ServerTime.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {

constexpr int32_t kNow = 1700000000;

// The last stage's row as shipped: experience 6272415, gold 67482, level 200, ten loot rows.
void LastStage() {
  Base_map row;
  row.id = 300;
  row.type = 1;
  row.level = 200;
  row.exp = 6272415;
  row.gold = 67482;
  row.items = {{700, 14, 923, 1715}, {400, 22, 92, 171}, {400, 12, 92, 171}, {200, 23, 5, 10}, {150, 101, 1, 1},
               {300, 15, 61, 114},   {300, 16, 61, 114}, {300, 20, 61, 114}, {200, 17, 5, 10}, {60, 13, 1, 1}};
  ConfigData::mapDic.Clear();
  ConfigData::mapDic.Add(300, std::make_shared<const Base_map>(row));
  MapModel::auto_id = 300;
}

void Away12h() {
  GuajiModel::lastTime = kNow - 43200;
  GuajiModel::totaltime = 0;
  GuajiModel::Ist().offlinelist.clear();
}

void BM_OfflineGrant12h(benchmark::State& state) {
  LastStage();
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(7));
  size_t entries = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    Away12h();
    benchmark::DoNotOptimize(GuajiModel::Ist().CountTime());
    entries = GuajiModel::Ist().offlinelist.size();
  }
  // The rolls that give an entry, as many as an unmerged list would hold.
  const Base_map& r = *MapModel::GetBasic(300);
  for (int i = 0; i < 43200 / 5; ++i)
    if (GuajiModel::BattleReward(r)) ++hits;
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["roll_hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_OfflineGrant12h)->Unit(benchmark::kMicrosecond);

void BM_OfflineClaim12h(benchmark::State& state) {
  LastStage();
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(7));
  HeroModel::Ist().data = std::make_shared<HeroVo>(200);
  GameModel::GameState = GAME_STATE::in_game;
  int32_t saved = 0;
  for (auto _ : state) {
    Away12h();
    GuajiModel::Ist().CountTime();
    GuajiModel::Ist().GetReward(1);
    saved = SaveDataModel::SaveGame();
    if (!SaveDataModel::WaitForSaves() || saved == 0) state.SkipWithError("the save was not written");
  }
  state.counters["goods_stacks"] = static_cast<double>(GoodsModel::Ist().list.size());
  state.counters["save_bytes"] = saved;
}
BENCHMARK(BM_OfflineClaim12h)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ServerTime::time = kNow;
  ServerTime::webTime = true;
  auto dir = std::filesystem::temp_directory_path() / "guaji_bench";
  std::filesystem::create_directories(dir);
  engine::Files::SetPersistentDir(dir.string());
  engine::Settings::LoadDefaults();  // the save's placeholder among them
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
