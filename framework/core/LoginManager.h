#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

class UILogin;

// The game start: the login window, a new game, loading the saved game, and the login-success
// event that starts every feature.
class LoginManager : public BaseManager<LoginManager> {
 public:
  static inline JXEventType<> event_loginSuccess;
  // What a new game starts with: two white items in the bag, gems and a starter box.
  static constexpr std::array<int32_t, 2> START_EQUIPS = {110001, 160001};
  static constexpr int32_t START_GEM = 100;
  static constexpr int32_t START_PACK = 201;

  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_loginSuccess.Clear(); });
  UILogin* login = nullptr;
  std::string gamefile;  // the text of the save read by the last LoadGame

  void Init() {}
  void OpenUILogin();
  void NewGame();
  void NewGameInit();
  void LoadGame();
  void StartGame();
  // The chosen server's save file becomes the running game's ("default" keeps the default file).
  void UseServerSaveFile();
};
