// Loading the 38 static-data tables, against a plain JSON parse of the same bytes.
//
//   config_load_bench [--data=DIR | --synthetic] [benchmark flags]
//
// By default the tables the game ships (assets/Config); DIR (or the environment variable
// IDLERPG_BENCH_DATA) is another data folder holding Config/; --synthetic writes a set of all 38
// tables of 1000 rows each to a temporary folder and uses it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "framework/data/ConfigData.h"

namespace {

std::string g_dataDir;
std::vector<std::string> g_texts;  // the files' bytes, in load order
int64_t g_bytes = 0;

// A synthetic table: rows with every declared column, unique keys, and a few stat columns on
// stat-block rows.
nlohmann::ordered_json SyntheticTable(const TableInfo& t, int rows) {
  nlohmann::ordered_json table = nlohmann::ordered_json::array();
  for (int i = 0; i < rows; ++i) {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (const ColumnDesc& c : t.schema->Columns()) {
      bool stat =
          std::find(BasePro::kFieldNames.begin(), BasePro::kFieldNames.end(), c.name) != BasePro::kFieldNames.end();
      bool ownColumn = !t.schema->IsStatBlock() || !stat;
      bool someStat = c.name == "atk" || c.name == "def" || c.name == "mhp" || c.name == "crit" || c.name == "hit";
      if (!ownColumn && !someStat) continue;
      switch (c.kind) {
        case ColKind::Int: row[std::string(c.name)] = (i * 37 + 11) % 100000; break;
        case ColKind::Int64: row[std::string(c.name)] = int64_t{1000000} * (i + 1); break;
        case ColKind::Float: row[std::string(c.name)] = 0.25 * (i % 17); break;
        case ColKind::Text: row[std::string(c.name)] = "名称文本" + std::to_string(i); break;
        case ColKind::IntList: row[std::string(c.name)] = {i, i + 1, 3, 4, 5, 6}; break;
        case ColKind::IntLists: row[std::string(c.name)] = {{100, i, 1, 5}, {50, i + 1, 2, 9}, {10, 3, 1, 1}}; break;
      }
    }
    switch (t.shape) {
      case KeyShape::Single: row[std::string(t.keyColumns[0])] = i + 1; break;
      case KeyShape::Pair:
        row[std::string(t.keyColumns[0])] = i / 100;
        row[std::string(t.keyColumns[1])] = i % 100;
        break;
      case KeyShape::Grouped: row[std::string(t.keyColumns[0])] = i / 4; break;
      case KeyShape::Text: row[std::string(t.keyColumns[0])] = "GIFT" + std::to_string(i); break;
    }
    table.push_back(std::move(row));
  }
  return table;
}

std::string WriteSyntheticSet(int rowsPerTable) {
  auto dir = std::filesystem::temp_directory_path() / ("idlerpg-config-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(ConfigData::ConfigDir(dir.string()));
  for (const TableInfo& t : ConfigData::Tables())
    std::ofstream(ConfigData::ConfigPath(dir.string(), t.file), std::ios::binary)
        << SyntheticTable(t, rowsPerTable).dump();
  return dir.string();
}

void ReadTexts() {
  for (const TableInfo& t : ConfigData::Tables()) {
    auto text = engine::Files::ReadText(ConfigData::ConfigPath(g_dataDir, t.file));
    g_texts.push_back(text.value_or(""));
    g_bytes += static_cast<int64_t>(g_texts.back().size());
  }
}

void SetRates(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * g_bytes);
  state.counters["s_per_MB"] = benchmark::Counter(
      static_cast<double>(g_bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole load as the game does it: read each file, build its rows, fill its dictionary.
void BM_LoadConfig(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ConfigData::LoadConfig(g_dataDir));
  SetRates(state);
}
BENCHMARK(BM_LoadConfig)->Unit(benchmark::kMillisecond);

// Read each file and parse it into a JSON value, building no rows.
void BM_JsonParse(benchmark::State& state) {
  for (auto _ : state) {
    for (const TableInfo& t : ConfigData::Tables()) {
      auto text = engine::Files::ReadText(ConfigData::ConfigPath(g_dataDir, t.file));
      if (!text) continue;
      benchmark::DoNotOptimize(nlohmann::json::parse(*text, nullptr, false));
    }
  }
  SetRates(state);
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

// The same two without file reads: rows built from texts in memory against a parse of them.
void BM_BuildRowsInMemory(benchmark::State& state) {
  const auto& tables = ConfigData::Tables();
  for (auto _ : state) {
    for (size_t i = 0; i < tables.size(); ++i) {
      tables[i].clear();
      DataReport r;
      tables[i].fill(g_texts[i], r);
      benchmark::DoNotOptimize(r.rows);
    }
  }
  SetRates(state);
}
BENCHMARK(BM_BuildRowsInMemory)->Unit(benchmark::kMillisecond);

void BM_JsonParseInMemory(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& text : g_texts) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
  SetRates(state);
}
BENCHMARK(BM_JsonParseInMemory)->Unit(benchmark::kMillisecond);

// The console report, then the ratios of row building to plain parsing.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        realMs_[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
  void PrintRatios() const {
    auto ratio = [&](const char* rows, const char* parse) {
      auto a = realMs_.find(rows), b = realMs_.find(parse);
      if (a == realMs_.end() || b == realMs_.end() || b->second <= 0) return;
      double mb = static_cast<double>(g_bytes) / 1e6;
      std::printf("%s / %s = %.2f  (%.2f ms/MB against %.2f ms/MB)\n", rows, parse, a->second / b->second,
                  a->second / mb, b->second / mb);
    };
    std::printf("\n%.2f MB in 38 tables from %s\n", static_cast<double>(g_bytes) / 1e6, g_dataDir.c_str());
    ratio("BM_LoadConfig", "BM_JsonParse");
    ratio("BM_BuildRowsInMemory", "BM_JsonParseInMemory");
  }

 private:
  std::map<std::string, double> realMs_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  bool synthetic = false;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--data=", 0) == 0) g_dataDir = a.substr(7);
    else if (a == "--synthetic") synthetic = true;
    else args.push_back(argv[i]);
  }
  if (g_dataDir.empty())
    if (const char* env = std::getenv("IDLERPG_BENCH_DATA")) g_dataDir = env;
  std::string generated;
  if (synthetic) g_dataDir = generated = WriteSyntheticSet(1000);
  else if (g_dataDir.empty()) g_dataDir = IDLERPG_ASSET_DIR;
  engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
  ReadTexts();

  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  if (!generated.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(generated, ec);
  }
  return 0;
}
