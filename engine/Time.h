#pragma once
#include <cstdint>

namespace engine {

// Engine time. In play it follows the real clock; tests and the headless runner advance it
// frame by frame. Nothing in the game reads the wall clock directly.
class Time {
 public:
  static float deltaTime() { return delta_; }
  static float fixedDeltaTime() { return fixed_; }
  static double time() { return time_; }  // game time since start-up
  static double realtimeSinceStartup() { return realtime_; }  // real time since start-up
  static int64_t frameCount() { return frames_; }

  static void SetFixedDeltaTime(float step) { fixed_ = step; }
  // Called by the frame loop at the start of a frame.
  static void BeginFrame(float dt, double realDt) {
    delta_ = dt;
    time_ += dt;
    realtime_ += realDt;
    ++frames_;
  }
  static void Reset() {
    delta_ = 0;
    time_ = 0;
    realtime_ = 0;
    frames_ = 0;
    fixed_ = 0.02f;
  }

 private:
  static inline float delta_ = 0;
  static inline float fixed_ = 0.02f;
  static inline double time_ = 0;
  static inline double realtime_ = 0;
  static inline int64_t frames_ = 0;
};

}  // namespace engine
