/*
 * Parses the command line and runs one mode: help and the data check finish without booting the
 * game, while bad arguments or a failed boot print the reason and exit with 2.
 */
#include <iostream>

#include "app/lib/GameApp.h"
#include "framework/data/DataCheck.h"

int main(int argc, char** argv) {
  AppOptions opts;
  std::string error;
  if (!GameApp::ParseArgs(argc, argv, opts, error)) {
    std::cerr << "idlerpg: " << error << "\n" << GameApp::Usage();
    return 2;
  }
  if (opts.help) {
    std::cout << GameApp::Usage();
    return 0;
  }
  if (opts.checkData) return DataCheck(opts.checkDataDir, std::cout);
  if (!GameApp::Boot(opts, error)) {
    std::cerr << "idlerpg: " << error << "\n";
    return 2;
  }
  return opts.headless ? GameApp::RunHeadless(opts) : GameApp::RunInteractive(opts);
}
