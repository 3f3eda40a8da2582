/*
 * Turns the command line into options, brings the engine up to a built scene, then plays the game
 * from a script or in the terminal. Parsing fills the options once; Boot and the run function that
 * follows read them as const. Boot has to succeed before either run, because it sets the folders,
 * the log, the settings, the fixed step and the random source in the engine's static classes and
 * builds the scene both runs work on. Trouble before play comes back as false with a message in
 * the caller's string, while the run functions return an exit code.
 */
#include "app/lib/GameApp.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/lib/ScriptRunner.h"
#include "app/lib/Terminal.h"
#include "app/lib/WebServer.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/StopSignals.h"
#include "engine/Time.h"
#include "framework/core/Main.h"
#include "framework/data/DataCheck.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"

namespace GameApp {

// This text is separate from ParseArgs, so a new option needs an entry in both.
std::string Usage() {
  return "usage: idlerpg [--headless] [--script FILE] [--fps N] [--data DIR] [--save-dir DIR] [--verbose]\n"
         "              [--seed N] [--web PORT]\n"
         "       idlerpg --check-data DIR\n"
         "  --headless      run on the manual clock, driven by a script (standard input without --script)\n"
         "  --script FILE   the script of steps: frames N, wait S, click PATH, dump, expect TEXT, absent TEXT\n"
         "  --fps N         frames per second of game time (default 60)\n"
         "  --data DIR      the read-only data folder (default assets)\n"
         "  --save-dir DIR  the folder for saves, preferences and the log file idlerpg.log\n"
         "  --verbose       write the log lines to standard error as well as to the log file\n"
         "  --seed N        repeatable random draws (the same N, the same game); keys stay random\n"
         "  --settings FILE settings merged over assets/settings.json\n"
         "  --set KEY=VALUE one setting (dotted keys reach into objects)\n"
         "  --web PORT      also show the game as a page at http://127.0.0.1:PORT/ (0: a free port,\n"
         "                  printed on standard error); off in --headless\n"
         "  --check-data DIR load the static-data tables of DIR/Config, print each file's rows and\n"
         "                  faults, and exit (0 when every table is present and sound)\n";
}

// Options take effect from left to right: a repeated single-value option keeps the last value,
// while --settings and --set add up. On failure `o` may already be partly filled.
bool ParseArgs(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves the shared `i` past it, so the loop
    // does not read it as an option: `--script --verbose` names a script "--verbose".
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
    } else if (a == "--seed") {
      if (!value(v)) return false;
      try {
        size_t used = 0;
        o.seed = std::stoull(v, &used);
        // stoull stops at the first character it cannot use, so "12x" gives used 2 of 3 and is
        // refused here. A leading '-' needs its own test, as stoull would turn -1 into
        // 18446744073709551615. A number too large for 64 bits throws by itself into the same
        // handler.
        if (used != v.size() || v.empty() || v[0] == '-' || v[0] == '+') throw std::invalid_argument(v);
        o.seeded = true;
      } catch (const std::exception&) {
        error = "--seed: expected a whole number from 0 to 18446744073709551615, got '" + v + "'";
        return false;
      }
    } else if (a == "--web") {
      if (!value(v)) return false;
      try {
        size_t used = 0;
        int port = std::stoi(v, &used);
        // Port 0 passes, 65536 fails here, and a number beyond int already threw in stoi. webPort
        // is assigned after the test, so a bad value never reaches it.
        if (used != v.size() || v[0] == '-' || v[0] == '+' || port > 65535) throw std::invalid_argument(v);
        o.webPort = port;
      } catch (const std::exception&) {
        error = "--web: expected a port from 0 to 65535, got '" + v + "'";
        return false;
      }
    } else if (a == "--fps") {
      if (!value(v)) return false;
      try {
        size_t used = 0;
        float f = std::stof(v, &used);
        // stof also reads "nan" and "inf". NaN would slip through both range comparisons, hence
        // isfinite.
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
  engine::StopSignals::Install();
  // The terminal shows the game: log lines go to the file, and to standard error only on request.
  engine::Log::SetEcho(opts.verbose);
  // The folders come first: the log path below is built from the save folder, and the settings and
  // the data check read the data folder. An empty option leaves the engine's own choice.
  if (!opts.dataDir.empty()) engine::Files::SetDataDir(opts.dataDir);
  if (!opts.saveDir.empty()) engine::Files::SetPersistentDir(opts.saveDir);
  const std::string logPath = engine::Files::PersistentDir() + "/" + kLogFile;
  // A log that cannot be opened does not stop the start; the notice goes straight to standard
  // error because the log is what failed.
  if (!engine::Log::OpenFile(logPath)) std::cerr << "idlerpg: cannot write the log file " << logPath << "\n";
  engine::Files::RemoveLeftoverTemps();
  // Settings are applied in layers: the defaults, each --settings file in the order given, then
  // each --set. fixedStep is read after all three, so that an override of it counts.
  if (!engine::Settings::LoadDefaults()) {
    error = "cannot read the settings file " + engine::Files::DataDir() + "/settings.json (see " + logPath + ")";
    return false;
  }
  for (auto& f : opts.settingsFiles)
    if (!engine::Settings::LoadOverride(f, error)) return false;
  for (auto& a : opts.settingsArgs)
    if (!engine::Settings::SetFromArg(a, error)) return false;
  double step = engine::Settings::Number("fixedStep", 0.02);
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
  // default 0.02 makes 50 fixed steps per second of game time.
  if (!(step > 0 && step <= 1)) {
    error = "fixedStep must be above 0 and at most 1";
    return false;
  }
  engine::Time::SetFixedDeltaTime(static_cast<float>(step));
  // Data the game cannot rely on stops it before any screen: every fault named (file, row,
  // column; template).
  std::ostringstream faults;
  if (DataCheck(engine::Files::DataDir(), faults, DataCheckScope::StartUp) != 0) {
    error = "the game data in " + engine::Files::DataDir() + " cannot be used:\n" + faults.str();
    // Drops the newline after the last fault, so the message ends with its text.
    if (!error.empty() && error.back() == '\n') error.pop_back();
    engine::Log::Error(error);
    return false;
  }
  // Keys for the server and the save come from the secure source and stay random.
  if (opts.seeded) engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(opts.seed));
  // Comes last, so that anything the scene reads or draws while it is built meets the final
  // settings, fixed step and random source.
  Main::BuildScene(true);
  return true;
}

void SaveOnClose() {
  if (GameModel::GameState == GAME_STATE::in_game && SaveDataModel::autoSave) SaveDataModel::SaveGame();
}

int RunHeadless(const AppOptions& opts) {
  // The unset value is -1, so a request for port 0 gets this notice as well. The run goes on
  // without the page.
  if (opts.webPort >= 0) std::cerr << "idlerpg: --web is off in --headless\n";
  ScriptRunner runner(opts.fps);
  int code = 0;
  if (opts.script.empty()) {
    code = runner.Run(std::cin, std::cout, std::cerr, "stdin");
  } else {
    std::ifstream in(opts.script);
    if (!in) {
      std::cerr << "cannot read script " << opts.script << "\n";
      // Exit code 2 tells a script that cannot be opened from one with a failing step, for which
      // the runner returns 1.
      return 2;
    }
    // For "tests/a.txt" the base is "tests"; a bare "a.txt" has an empty parent, which leaves
    // relative names to the working folder.
    runner.SetBaseDir(std::filesystem::path(opts.script).parent_path().string());
    code = runner.Run(in, std::cout, std::cerr, opts.script);
  }
  engine::Log::Info("script: ended after " + std::to_string(static_cast<int64_t>(engine::Time::time())) +
                    " s of game time; " + std::to_string(runner.triesFailed()) + " try steps failed");
  // Looked at after the runner has returned, so no step is half done when the save is written. A
  // script that ends by itself is not saved here.
  if (int sig = engine::StopSignals::Pending()) {
    engine::Log::Info(std::string("stopped by ") + engine::StopSignals::Name(sig) + "; saving");
    SaveOnClose();
  }
  return code;
}

int RunInteractive(const AppOptions& opts) {
  if (opts.webPort >= 0) {
    std::string error;
    // The page is optional: if it cannot start, the terminal game still runs. The address is
    // printed from the returned port, since with 0 the requested number is not the real one.
    int port = WebServer::Start(opts.webPort, error);
    if (port < 0) {
      engine::Log::Warn("web: no page: " + error);
      std::cerr << "idlerpg: no page: " << error << "\n";
    } else std::cerr << "idlerpg: the page is at http://127.0.0.1:" << port << "/\n";
  }
  int code = Terminal::Run(opts.fps);
  // Reached also when no page was asked for or its start failed.
  WebServer::Stop();
  return code;
}

}  // namespace GameApp
