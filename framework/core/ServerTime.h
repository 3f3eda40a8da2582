#pragma once
#include <cstdint>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"

// The game clock: Unix seconds of the time server, fetched once and carried forward with the
// device's real time since start-up. Until the server answers it counts seconds from launch.
// The component polls the server from its Update; all its state is class-level.
//
// Setting "timeHost": the time server, as a base URL ("https://host") or a bare host name
// (https is then used). The request is a form POST to "/timestamp.php" with the field "uskey",
// the device key of the preference store (ConfigManager::UsKey).
class ServerTime : public engine::Behaviour {
 public:
  static constexpr int32_t ZT = 28800;

  static ServerTime* Ist() { return _instance; }

  static inline int32_t time = 0;  // server time at its answer; 0 until then
  static inline double localTime = 0;  // real time since start-up when `time` was taken
  static inline bool webTime = false;  // the server has answered
  static inline float ft = 1;  // seconds until the next request
  // Raised when a request fails (transport failure or error status).
  static inline JXEventType<>& Event_ServerError = *new JXEventType<>();
  // Raised once, with the server time, when it is first taken.
  static inline JXEventType<int32_t>& Event_ServerTime = *new JXEventType<int32_t>();

  static int32_t NowTime();
  // 00:00 UTC+8 of the current day.
  static int32_t Today();
  // Logs "GetTime" and sends one request to the time server.
  static void GetTime();
  // The per-frame look at the clock with the frame time: while the server has not answered and
  // no game is running or being read, one request about every second.
  static void UpdateClock(float dt);
  // The saved time stamp of a loaded save: when it is later than NowTime the clock is moved
  // forward to it and runs on from there; a later server answer is then ignored.
  static void ApplySavedTime(int64_t stamp);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void OnReply(const engine::HttpResponse& r);
  static inline ServerTime* _instance = nullptr;
  // Between tests (test support only): the static values of this class as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    time = 0;
    localTime = 0;
    webTime = false;
    ft = 1;
    Event_ServerError.Clear();
    Event_ServerTime.Clear();
    _instance = nullptr;
  });
};
