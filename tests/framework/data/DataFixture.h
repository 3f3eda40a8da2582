/*
 * Supplies helpers that redirect engine-wide state for one test: where data and saves are found,
 * and where log lines go. Both switch that state in the constructor and act on it again in the
 * destructor, so they are meant as local objects or fixture members.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/data/ConfigData.h"
#include "tests/support/TestSupport.h"

namespace datatest {

// A data folder and a persistent folder of their own, with tables written per test.
struct DataDirs {
  testsupport::TempDir data;
  testsupport::TempDir save;
  DataDirs() {
    std::filesystem::create_directories(ConfigData::ConfigDir(data.str()));
    engine::Files::SetDataDir(data.str());
    engine::Files::SetPersistentDir(save.str());
    // Comes after SetPersistentDir, so the reload happens with the new save folder in place.
    engine::Preferences::Reload();
  }
  // Runs before the members are destroyed, so both TempDir objects still exist during this reload.
  ~DataDirs() { engine::Preferences::Reload(); }
  void Write(const std::string& file, const std::string& text) const {
    std::ofstream(ConfigData::ConfigPath(data.str(), file), std::ios::binary) << text;
  }
};

// Collects the developer log while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  engine::Log::Sink previous;
  LogCapture() {
    // The sink captures this, so the object must keep its address while installed; a copy would
    // not receive the lines.
    previous = engine::Log::SetSink([this](engine::LogLevel, const std::string& m) { lines.push_back(m); });
  }
  // Puts back the sink that was active before, so nested captures must end in reverse order.
  ~LogCapture() { engine::Log::SetSink(std::move(previous)); }
  bool Has(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::string All() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

}  // namespace datatest
