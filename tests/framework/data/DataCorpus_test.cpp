/*
 * Runs the data check over damaged copies of the shipped data. For each corpus case the test
 * copies the assets into a fresh temporary folder, applies the case's damage list in order, runs
 * the check at its default scope and at start-up scope, and looks for the expected texts in both
 * reports. Cases are plain JSON, so a new one needs no code as long as its damage uses keys that
 * Damage reads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/data/DataCheck.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Applies one damage of a corpus case to the data folder.
void Damage(const fs::path& data, const ordered_json& d) {
  const fs::path file = data / d.at("file").get<std::string>();
  // These keys replace the whole file. The old one goes first because mkfifo and create_symlink
  // fail on an existing path; with "delete" alone nothing is put back.
  if (d.contains("text") || d.contains("delete") || d.contains("fifo") || d.contains("link")) {
    fs::remove(file);
    if (d.contains("text")) std::ofstream(file, std::ios::binary) << d["text"].get<std::string>();
    if (d.contains("fifo")) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    }
    if (d.contains("link")) fs::create_symlink(d["link"].get<std::string>(), file);
    return;
  }
  ordered_json rows = ordered_json::parse(testsupport::ReadBytes(file));
  // Erases from the back so that the remaining indexes stay valid, which needs the list in
  // ascending order: for [1, 3], row 3 goes first and row 1 keeps its place.
  if (d.contains("remove_rows"))
    for (auto it = d["remove_rows"].rbegin(); it != d["remove_rows"].rend(); ++it) rows.erase(it->get<size_t>());
  if (d.contains("remove_column"))
    for (auto& row : rows) row.erase(d["remove_column"].get<std::string>());
  if (d.contains("row")) {
    // The index counts rows left after remove_rows, and at() throws past the end. "remove" runs
    // before "set", so a key named in both ends up last in the row.
    ordered_json& row = rows.at(d["row"].get<size_t>());
    if (d.contains("remove")) row.erase(d["remove"].get<std::string>());
    if (d.contains("set"))
      for (auto& [k, v] : d["set"].items()) row[k] = v;
  }
  std::ofstream(file, std::ios::binary) << rows.dump();
}

// The damaged data folders of corpus/: each is the shipped data with one damage, and each must
// be named by the data check, and refused by the game's start, with the lines the case expects.
TEST(DataCorpus, EveryDamageIsNamedAndRefused) {
  const fs::path corpus = fs::path(IDLERPG_TEST_DIR) / "framework/data/corpus";
  int cases = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const ordered_json c = ordered_json::parse(testsupport::ReadBytes(entry.path()));
    SCOPED_TRACE(entry.path().filename().string() + ": " + c.value("what", ""));
    testsupport::TempDir data;
    fs::copy(IDLERPG_ASSET_DIR, data.path, fs::copy_options::recursive);
    for (const auto& d : c.at("damage")) Damage(data.path, d);
    auto start = std::chrono::steady_clock::now();
    std::ostringstream full, startUp;
    EXPECT_EQ(DataCheck(data.str(), full), 1);
    EXPECT_EQ(DataCheck(data.str(), startUp, DataCheckScope::StartUp), 1);
    // Opening a FIFO for reading can wait for a writer, hence the bound on both checks together;
    // it is compared only once both have returned.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "nothing blocks";
    for (const auto& e : c.at("expect")) {
      EXPECT_NE(full.str().find(e.get<std::string>()), std::string::npos) << e << "\n" << full.str();
      EXPECT_NE(startUp.str().find(e.get<std::string>()), std::string::npos) << e << "\n" << startUp.str();
    }
    ++cases;
  }
  // Keeps an empty or shrunken corpus from passing with little or nothing tested.
  EXPECT_GE(cases, 14);
}

}  // namespace
