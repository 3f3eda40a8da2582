#pragma once
#include "engine/ResetHooks.h"

namespace engine {

// The application's own life: a request to quit, which the front ends honour after the frame.
class Application {
 public:
  static void Quit() { quit_ = true; }
  static bool QuitRequested() { return quit_; }

 private:
  static inline bool quit_ = false;
  static inline const bool resetHooked_ = ResetHooks::Add([] { quit_ = false; });  // between tests
};

}  // namespace engine
