#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AppOptions {
  bool headless = false;
  std::string script;  // headless: the script file; empty reads standard input
  float fps = 60;
  std::string dataDir;
  std::string saveDir;
  std::vector<std::string> settingsFiles;  // --settings FILE, merged in order
  std::vector<std::string> settingsArgs;  // --set key=value
  bool verbose = false;  // the log lines also on standard error
  bool seeded = false;  // --seed N: the game's random draws repeat from run to run
  uint64_t seed = 0;
  bool help = false;
  bool checkData = false;
  std::string checkDataDir;  // --check-data DIR: the data folder whose tables are checked
  int webPort = -1;  // --web PORT: the browser view on 127.0.0.1:PORT (0: a free one); -1 off
};

namespace GameApp {

// The developer log in the save folder; the previous run's is kept as idlerpg.log.1.
inline constexpr const char* kLogFile = "idlerpg.log";

// Parses the command line; false with a message on a bad argument.
bool ParseArgs(int argc, char** argv, AppOptions& opts, std::string& error);
std::string Usage();
// Sets up the engine (the stop signals, folders, the log file, settings, fixed step), removes the temporary
// files of writes a killed process left unfinished, checks the game data (tables, references and
// templates, as --check-data does for what play relies on) and builds the game's scene. False
// with a message when a settings file or override is bad or cannot be read, or when the data has
// faults (each named).
bool Boot(const AppOptions& opts, std::string& error);
// The save of a game being closed (quit, the end of the input, a stop signal): in game, unless
// the hidden wipe turned saving off.
void SaveOnClose();
// Headless: the manual clock, as fast as it can, driven by the script; a stop signal ends the
// script where it is and saves. Returns the exit code (0 after a stop signal).
int RunHeadless(const AppOptions& opts);
// In the terminal: the real clock; commands typed on standard input.
int RunInteractive(const AppOptions& opts);

}  // namespace GameApp
