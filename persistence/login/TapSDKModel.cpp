/*
 * Signs the player in to the store and starts its analytics. Init starts the login unless loggedIn
 * is already set, and hangs TapDBInit on the shared timer. The login callbacks set loggedIn and
 * move on to FetchProfile, which fills name and openId.
 */
#include "persistence/login/TapSDKModel.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/StoreSdk.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"

TapSDKModel::TapSDKModel() : client_ID(engine::Settings::String("store.clientId")) {}

void TapSDKModel::Init() {
  client_ID = engine::Settings::String("store.clientId");
  if (!analyticsStarted) {
    // Removing before adding keeps a single subscription when Init runs again before the first
    // tick.
    auto& tick = TimerModel::Ist().Timer(360000)->Event_Time;
    tick.Remove(this, &TapSDKModel::TapDBInit);
    tick.Add(this, &TapSDKModel::TapDBInit);
  }
  if (!loggedIn) Login();
}

void TapSDKModel::Login() {
  engine::StoreSdk::Init(client_ID);
  engine::StoreSdk::GetCurrentAccessToken(
      [this](const engine::StoreAccessToken&) {
        engine::Log::Info("已登录");
        loggedIn = true;
        FetchProfile();
      },
      [this](const engine::StoreError&) {
        // A missing token is no failure yet: it leads to the interactive login, and an error there
        // ends in LoginFailed.
        engine::Log::Info("当前未登录");
        engine::StoreSdk::Login(
            [this](const engine::StoreAccessToken&) {
              engine::Log::Info("商店登录成功");
              loggedIn = true;
              FetchProfile();
            },
            [this](const engine::StoreError& e) { LoginFailed(e.code, e.message); });
      });
}

void TapSDKModel::LoginFailed(int32_t code, const std::string& message) {
  engine::Log::Warn("encounter exception:" + std::to_string(code) + " message:" + message);
  // The save has to come before Quit, and is made only while a game is running.
  if (GameModel::GameState == GAME_STATE::in_game) SaveDataModel::SaveGame();
  engine::Application::Quit();
}

void TapSDKModel::FetchProfile() {
  engine::StoreSdk::FetchProfile(
      [this](const engine::StoreProfile& p) {
        engine::Log::Info("商店资料 openid:" + p.openid);
        name = p.name;
        openId = p.openid;
      },
      [](const engine::StoreError& e) { engine::Log::Warn("商店资料读取失败:" + std::to_string(e.code)); });
}

void TapSDKModel::TapDBInit() {
  engine::StoreSdk::InitAnalytics(
      {client_ID, engine::Settings::String("store.channel"), std::to_string(SaveDataModel::version), true});
  // The handler takes itself off the timer, and analyticsStarted stops a later Init from adding it
  // again.
  TimerModel::Ist().Timer(360000)->Event_Time.Remove(this, &TapSDKModel::TapDBInit);
  analyticsStarted = true;
}
