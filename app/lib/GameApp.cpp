#include "app/lib/GameApp.h"

#include <unistd.h>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "app/lib/ScriptRunner.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/core/Main.h"
#include "persistence/save/SaveDataModel.h"
#include "framework/economy/GameModel.h"
#include "engine/Widgets.h"

namespace GameApp {

std::string Usage() {
  return "usage: idlerpg [--headless] [--script FILE] [--fps N] [--data DIR] [--save-dir DIR] [--verbose]\n"
         "       idlerpg --check-data DIR\n"
         "  --headless      run on the manual clock, driven by a script (standard input without --script)\n"
         "  --script FILE   the script of steps: frames N, wait S, click PATH, dump, expect TEXT, absent TEXT\n"
         "  --fps N         frames per second of game time (default 60)\n"
         "  --data DIR      the read-only data folder (default assets)\n"
         "  --save-dir DIR  the folder for saves, preferences and the log file idlerpg.log\n"
         "  --verbose       write the log lines to standard error as well as to the log file\n"
         "  --settings FILE settings merged over assets/settings.json\n"
         "  --set KEY=VALUE one setting (dotted keys reach into objects)\n"
         "  --check-data DIR load the static-data tables of DIR/Config, print each file's rows and\n"
         "                  faults, and exit (0 when every table is present and sound)\n";
}

bool ParseArgs(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--check-data") {
      if (!value(o.checkDataDir)) return false;
      o.checkData = true;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return false;
    } else if (a == "--settings") {
      if (!value(v)) return false;
      o.settingsFiles.push_back(v);
    } else if (a == "--set") {
      if (!value(v)) return false;
      o.settingsArgs.push_back(v);
    } else if (a == "--fps") {
      if (!value(v)) return false;
      try {
        size_t used = 0;
        float f = std::stof(v, &used);
        if (used != v.size() || !std::isfinite(f) || f < 1 || f > 1000) throw std::invalid_argument(v);
        o.fps = f;
      } catch (const std::exception&) {
        error = "--fps: expected a number from 1 to 1000, got '" + v + "'";
        return false;
      }
    } else {
      error = "unknown argument '" + a + "'";
      return false;
    }
  }
  return true;
}

bool Boot(const AppOptions& opts, std::string& error) {
  // The terminal shows the game: log lines go to the file, and to standard error only on request.
  engine::Log::SetEcho(opts.verbose);
  if (!opts.dataDir.empty()) engine::Files::SetDataDir(opts.dataDir);
  if (!opts.saveDir.empty()) engine::Files::SetPersistentDir(opts.saveDir);
  const std::string logPath = engine::Files::PersistentDir() + "/" + kLogFile;
  if (!engine::Log::OpenFile(logPath)) std::cerr << "idlerpg: cannot write the log file " << logPath << "\n";
  engine::Files::RemoveLeftoverTemps();
  engine::Settings::LoadDefaults();
  for (auto& f : opts.settingsFiles)
    if (!engine::Settings::LoadOverride(f, error)) return false;
  for (auto& a : opts.settingsArgs)
    if (!engine::Settings::SetFromArg(a, error)) return false;
  double step = engine::Settings::Number("fixedStep", 0.02);
  if (!(step > 0 && step <= 1)) {
    error = "fixedStep must be above 0 and at most 1";
    return false;
  }
  engine::Time::SetFixedDeltaTime(static_cast<float>(step));
  Main::BuildScene(true);
  return true;
}

int RunHeadless(const AppOptions& opts) {
  ScriptRunner runner(opts.fps);
  if (opts.script.empty()) return runner.Run(std::cin, std::cout, std::cerr, "stdin");
  std::ifstream in(opts.script);
  if (!in) {
    std::cerr << "cannot read script " << opts.script << "\n";
    return 2;
  }
  return runner.Run(in, std::cout, std::cerr, opts.script);
}

namespace {
// The dump lines with their paths padded to one column, by display width (a Chinese character
// takes two columns), so that the texts line up.
std::vector<std::string> Aligned(const std::vector<std::string>& lines) {
  constexpr int kMaxPath = 56;
  int width = 0;
  std::vector<std::pair<std::string, std::string>> split;
  for (const auto& l : lines) {
    size_t colon = l.find(": ");
    size_t button = l.rfind(" [button]");
    std::string path = colon != std::string::npos ? l.substr(0, colon) : button != std::string::npos ? l.substr(0, button) : l;
    std::string rest = colon != std::string::npos ? l.substr(colon + 2) : button != std::string::npos ? "[按钮]" : "";
    width = std::max(width, std::min(kMaxPath, engine::Text::DisplayWidth(path)));
    split.emplace_back(path, rest);
  }
  std::vector<std::string> out;
  for (auto& [path, rest] : split) {
    int pad = std::max(1, width + 2 - engine::Text::DisplayWidth(path));
    out.push_back(path + std::string(pad, ' ') + rest);
  }
  return out;
}
}  // namespace

int RunInteractive(const AppOptions& opts) {
  ScriptRunner runner(opts.fps);
  std::mutex m;
  std::vector<std::string> commands;
  std::atomic<bool> eof{false};
  std::thread reader([&] {
    std::string line;
    while (std::getline(std::cin, line)) {
      std::lock_guard<std::mutex> lk(m);
      commands.push_back(line);
    }
    eof = true;
  });
  reader.detach();
  const bool tty = ::isatty(STDOUT_FILENO) != 0;
  const char* rowsEnv = std::getenv("LINES");
  const int page = std::max(10, rowsEnv ? std::atoi(rowsEnv) - 4 : 40);
  const std::string help =
      "commands: click PATH | toggle PATH | choose PATH N | type PATH TEXT | up | down | dump | "
      "expect TEXT | frames N | wait S | quit    ('*' in PATH matches anything)";
  std::cout << help << "\n";
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  auto lastDraw = last - std::chrono::seconds(1);
  std::vector<std::string> shown;
  int offset = 0;
  bool redraw = true;
  const auto frame = std::chrono::duration<double>(1.0 / opts.fps);
  // Quitting saves the game as closing it does.
  auto quit = [] {
    if (GameModel::GameState == GAME_STATE::in_game) SaveDataModel::SaveGame();
    return 0;
  };
  while (true) {
    std::vector<std::string> todo;
    {
      std::lock_guard<std::mutex> lk(m);
      todo.swap(commands);
    }
    for (auto& c : todo) {
      if (c == "quit" || c == "exit" || c == "q") return quit();
      if (c == "up" || c == "down") {
        offset = std::max(0, offset + (c == "down" ? page : -page));
        redraw = true;
        continue;
      }
      if (c == "help") {
        std::cout << help << "\n";
        continue;
      }
      std::string error;
      if (!runner.RunLine(c, std::cout, error)) std::cout << "! " << error << "\n";
      redraw = true;
    }
    auto now = clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine::Scene::Current().Step(static_cast<float>(std::min(dt, 0.25)), dt);
    if (engine::Application::QuitRequested()) return 0;
    // The screen changes every frame in a fight: redraw at most twice a second.
    if (redraw || now - lastDraw >= std::chrono::milliseconds(500)) {
      auto lines = Aligned(runner.DumpLines());
      if (redraw || lines != shown) {
        shown = lines;
        offset = std::min(offset, std::max(0, static_cast<int>(lines.size()) - 1));
        if (tty) std::cout << "\x1b[H\x1b[2J";
        std::cout << "---- " << lines.size() << " lines, from " << offset + 1 << " (up/down to scroll)\n";
        for (int i = offset; i < static_cast<int>(lines.size()) && i < offset + page; ++i) std::cout << lines[i] << "\n";
        std::cout.flush();
      }
      lastDraw = now;
      redraw = false;
    }
    if (eof && todo.empty()) {
      std::lock_guard<std::mutex> lk(m);
      if (commands.empty()) return quit();
    }
    std::this_thread::sleep_until(now + frame);
  }
}

}  // namespace GameApp
