// Attacks of the one-on-one fight: a level-100 hero with trained skills and talents against the
// first monster of stage 200, both kept alive so that every attack is a full resolution.
//
//   fight_attack_bench [--data=DIR] [benchmark flags]
//
// DIR (or the environment variable IDLERPG_BENCH_DATA) is the data folder holding Config/; the
// engine's data folder (the shipped assets) by default.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "combat/fight/GamePlayModel.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/data/ConfigData.h"
#include "growth/hero/HeroModel.h"
#include "growth/talents/TalentModel.h"

namespace {

std::string g_dataDir;

void Setup() {
  engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
  if (g_dataDir.empty()) g_dataDir = engine::Files::DataDir();
  ConfigData::LoadConfig(g_dataDir);
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(20240601));
  auto hero = std::make_shared<HeroVo>(100);
  for (const auto& [id, row] : ConfigData::skillDic) hero->skills.push_back(std::make_shared<SkillVo>(id, 1));
  HeroModel::Ist().data = hero;
  TalentModel& talents = TalentModel::Ist();
  for (const auto& [id, row] : ConfigData::talentDic) talents.common.push_back(std::make_shared<TalentVo>(id, 1));
  HeroModel::Ist().UpdateHero();
}

std::shared_ptr<BattleUnit> MidGameMonster() {
  const Row<Base_map> map = ConfigData::GetBasic(ConfigData::mapDic, 200);
  const int32_t id = map->mons.empty() ? 0 : map->mons.front();
  return GamePlayModel::CreateUnit(MonVo(id));
}

constexpr int64_t kLife = int64_t{1} << 62;

// One side's attack with its turn end, as the battle screen runs it.
void BM_HeroAttack(benchmark::State& state) {
  GamePlayModel& fight = GamePlayModel::Ist();
  fight.mon = MidGameMonster();
  state.SetLabel(fight.mon->name);
  for (auto _ : state) {
    fight.mon->hp = kLife;
    benchmark::DoNotOptimize(fight.HeroAttack());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeroAttack);

// The screen's rhythm: hero and monster by turns.
void BM_AttackExchange(benchmark::State& state) {
  GamePlayModel& fight = GamePlayModel::Ist();
  fight.mon = MidGameMonster();
  for (auto _ : state) {
    fight.mon->hp = kLife;
    fight.hero->hp = kLife;
    benchmark::DoNotOptimize(fight.HeroAttack());
    benchmark::DoNotOptimize(fight.MonAttack());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_AttackExchange);

}  // namespace

int main(int argc, char** argv) {
  if (const char* env = std::getenv("IDLERPG_BENCH_DATA")) g_dataDir = env;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data=", 7) == 0) g_dataDir = argv[i] + 7;
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  Setup();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
