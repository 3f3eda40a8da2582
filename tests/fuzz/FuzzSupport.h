#pragma once
// Shared by the fuzz targets: a private persistent folder, the shipped data and settings, a
// quiet log, and the frame loop run until the requests it started have ended.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

namespace fuzzsupport {

// One folder per process, so that targets run side by side do not share save files; removed
// when the process exits.
inline void UsePrivateFolders(const std::string& name) {
  static std::filesystem::path dir;
  dir = std::filesystem::temp_directory_path() / ("idlerpg-fuzz-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
  engine::Files::SetPersistentDir(dir.string());
  engine::Files::SetDataDir(IDLERPG_ASSET_DIR);
  engine::Log::SetSink(nullptr);
}

// Frames until no request is under way (at most `frames`).
inline void SettleRequests(int frames = 16) {
  for (int i = 0; i < frames && engine::Http::Pending() > 0; ++i) engine::Scene::Current().Step(1.0f / 60);
}

// A file of tests/fixtures, whole; empty when it cannot be read.
inline std::string ReadFixture(const std::string& rel) {
  return engine::Files::ReadText(std::string(IDLERPG_TEST_DIR) + "/fixtures/" + rel).value_or(std::string());
}

inline std::string_view Trimmed(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace fuzzsupport
