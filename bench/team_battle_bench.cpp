// The worst team battle: three heroes against three monsters that can never hit each other, so
// all 9,999 turns are fought (59,994 actions), computed at once as the battle does when it
// starts. Reports the time per battle, the number of reports, the report store's bytes and the
// peak of the heap while a battle is computed from a cold start, and the goals as ratios.
//
//   team_battle_bench [benchmark flags]
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "combat/team_battle/DungeonBattleModel.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/data/ConfigData.h"
#include "growth/hero/HeroVo.h"

namespace {

// Heap use of the process, counted by the allocation functions below.
std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};

void Count(void* p) {
  if (!p) return;
  const int64_t now = g_live += static_cast<int64_t>(malloc_usable_size(p));
  int64_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
}
void Uncount(void* p) {
  if (p) g_live -= static_cast<int64_t>(malloc_usable_size(p));
}

std::vector<std::shared_ptr<HeroVo>> Heroes() {
  std::vector<std::shared_ptr<HeroVo>> heroes;
  for (int i = 0; i < 3; ++i) {
    auto h = std::make_shared<HeroVo>(100);
    h->name = "英雄" + std::to_string(i + 1);
    h->blind = 1;
    h->hp_res = 50;  // every action regenerates (recorded, never above the maximum)
    heroes.push_back(h);
  }
  return heroes;
}

std::vector<std::shared_ptr<MonVo>> Monsters() {
  std::vector<std::shared_ptr<MonVo>> mons;
  for (int32_t id = 1; id <= 3; ++id) {
    Base_mon row;
    row.id = id;
    row.type = 2;
    row.name = "怪物" + std::to_string(id);
    row.atk = 1000;
    row.mhp = 1000000;
    row.blind = 1;
    ConfigData::monDic.Add(id, std::make_shared<const Base_mon>(row));
    mons.push_back(std::make_shared<MonVo>(id));
  }
  return mons;
}

void BM_WorstTeamBattle(benchmark::State& state) {
  engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(20240601));
  const auto heroes = Heroes();
  const auto mons = Monsters();
  DungeonBattleModel& model = DungeonBattleModel::Ist();
  size_t reports = 0, bytes = 0;
  // The peak of the heap is that of a battle from a cold start: later ones write into the
  // blocks the last store left behind.
  model.reports.reset();
  BattleReports::DropSpare();
  auto first = DungeonBattleModel::InitBattleData(heroes, mons);
  const int64_t base = g_live.load();
  g_peak = base;
  model.BeginFight(std::move(first));
  const int64_t peak = g_peak.load() - base;
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    model.reports.reset();
    model.unitList.reset();
    auto list = DungeonBattleModel::InitBattleData(heroes, mons);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    model.BeginFight(std::move(list));
    const auto end = std::chrono::steady_clock::now();
    state.PauseTiming();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    reports = model.reports->size();
    bytes = model.reports->Bytes();
    state.ResumeTiming();
  }
  std::sort(ms.begin(), ms.end());
  state.counters["reports"] = static_cast<double>(reports);
  state.counters["store_bytes"] = static_cast<double>(bytes);
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  // The goals: the median battle under 10 ms, the peak under 5 MB; at most 1 meets them.
  state.counters["goal_time"] = ms.empty() ? 0 : ms[ms.size() / 2] / 10;
  state.counters["goal_memory"] = static_cast<double>(peak) / 5e6;
}
BENCHMARK(BM_WorstTeamBattle)->Unit(benchmark::kMillisecond);

}  // namespace

// The replaced allocation functions pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  Count(p);
  return p;
}
void operator delete(void* p) noexcept {
  Uncount(p);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  Uncount(p);
  std::free(p);
}

BENCHMARK_MAIN();
