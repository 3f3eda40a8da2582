#pragma once
#include <string>

struct AppOptions {
  bool headless = false;
  std::string script;  // headless: the script file; empty reads standard input
  float fps = 60;
  std::string dataDir;
  std::string saveDir;
  bool help = false;
};

namespace GameApp {

// Parses the command line; false with a message on a bad argument.
bool ParseArgs(int argc, char** argv, AppOptions& opts, std::string& error);
std::string Usage();
// Sets up the engine and builds the game's scene.
void Boot(const AppOptions& opts);
// Headless: the manual clock, as fast as it can, driven by the script. Returns the exit code.
int RunHeadless(const AppOptions& opts);
// In the terminal: the real clock; commands typed on standard input.
int RunInteractive(const AppOptions& opts);

}  // namespace GameApp
