#pragma once

namespace engine {

// The application's own life: a request to quit, which the front ends honour after the frame.
class Application {
 public:
  static void Quit() { quit_ = true; }
  static bool QuitRequested() { return quit_; }

 private:
  static inline bool quit_ = false;
};

}  // namespace engine
