/*
 * Builds the scene and drives the game's frame loop. BuildScene makes the nodes and attaches Main,
 * whose Awake looks up the layers and the mask by name; with boot set, Start then initialises the
 * modules and opens the login window. From there Update advances toasts, timers and the upload
 * countdown, which calls GameService in a repeating cycle. A pause or resume during a game reaches
 * DelayReward through a timer.
 */
#include "framework/core/Main.h"

#include <cmath>

#include "combat/idle/GuajiManager.h"
#include "combat/views/HeroController.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Modules.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/MessageModel.h"
#include "persistence/login/TapSDKModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"
#include "persistence/tracking/LogService.h"

namespace {
const engine::TemplatePath kBattleTemplate("UI/UIGamePlay");
const engine::TemplatePath kMusicTemplate("Audio/Music");
const engine::TemplatePath kSoundTemplate("Audio/Sound");

constexpr float kRefWidth = 720, kRefHeight = 1280;
}  // namespace

Main* Main::BuildScene(bool boot) {
  using engine::Node;
  Node* cam = Node::Create("Main Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->isMain = true;

  Node* canvas = Node::Create("Canvas");
  canvas->isRect = true;
  canvas->size = {kRefWidth, kRefHeight};
  for (const char* name : kLayerNames) {
    Node* layer = Node::Create(name, canvas);
    layer->isRect = true;
    layer->size = canvas->size;
  }
  // The mask frames the play area on tall screens; it sits over nothing and holds no layer.
  Node* maskNode = Node::Create("mask");
  maskNode->isRect = true;
  maskNode->size = canvas->size;
  canvas->AddComponent<ServerTime>();
  canvas->AddComponent<GameService>();
  canvas->AddComponent<LogService>();
  // Awake fills the layer fields by name, so the layers and the mask have to exist before this;
  // the lines below already use sceneLayer.
  Main* m = canvas->AddComponent<Main>(boot);
  // The battle screen is part of the scene, at the bottom of the scene layer, hidden until a
  // game starts; the hero figure is the one in it.
  if (m->sceneLayer)
    if (Node* play = engine::Templates::Load(kBattleTemplate, m->sceneLayer))
      m->heroController = play->GetComponentInChildren<::HeroController>();
  // The background-music and sound-effect objects; each moves itself under the camera.
  engine::Templates::Load(kMusicTemplate, nullptr);
  engine::Templates::Load(kSoundTemplate, nullptr);
  return m;
}

void Main::Awake() {
  ist_ = this;
  engine::Node** fields[] = {&sceneLayer, &menuLayer,  &playLayer, &winLayer,
                             &msgLayer,   &guideLayer, &tipLayer,  &topLayer};
  // Index i pairs a name with a field, so the pointer list above must keep the order of
  // kLayerNames.
  for (size_t i = 0; i < kLayerNames.size(); ++i) *fields[i] = node()->Find(kLayerNames[i]);
  mask = engine::Scene::Current().FindRoot("mask");
  // Needs mask, looked up just above.
  SetScreen();
  TapSDKModel::Ist().Init();
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

void Main::SetScreen() {
  float width = static_cast<float>(engine::Screen::width());
  float height = static_cast<float>(engine::Screen::height());
  wscale = width / 720;
  hscale = height / 720;
  if (width > 0 && height / width > 1.7777778f) {
    // At 1080 x 2400, s is 1920 / 2400 = 0.8, and BannerY becomes 0.8 * 1280 * 0.2 * 0.5 = 102.4.
    float s = width * 16 / 9 / height;
    if (mask) mask->localScale = {s, s, s};
    BannerY = s * 1280 * (1 - s) * 0.5f;
  }
}

void Main::Start() {
  if (!boot_) return;
  Modules::InitModules();
  LoginManager::Ist().OpenUILogin();
}

void Main::Update() {
  float dt = engine::Time::deltaTime();
  MessageModel::Update(dt);
  TimerModel::Ist().Update(dt);
  UpdatePlayer(engine::Time::fixedDeltaTime());
}

void Main::UpdatePlayer(float t) {
  // Outside a running game or with autoSave off the countdown stands still and keeps its
  // remainder.
  if (GameModel::GameState != GAME_STATE::in_game || !SaveDataModel::autoSave) return;
  udate_time -= t;
  if (udate_time > 0) return;
  udate_time = 180;
  GameService::Player_data();
  update_count += 1;
  // Run-outs 3, 8, 13 and 18 of a cycle send the team; the 20th calls UpData and starts the count
  // again.
  if (std::fmod(update_count, 5.0f) == 3) GameService::UpTeam();
  if (update_count >= 20) {
    update_count = 0;
    GameService::UpData();
  }
}

void Main::OnApplicationPause(bool) {
  if (GameModel::GameState != GAME_STATE::in_game) return;
  // The paused flag is unused, so leaving and returning each start a delay of their own.
  auto delay = TimerModel::Ist().Delay(500);
  delay->Event_Time.Add(this, &Main::DelayReward);
}

void Main::DelayReward() {
  GuajiManager::Ist().CheckOffReward();
  if (engine::Time::time() - GameService::loginTime > 10800) GameService::Ser();
}

void Main::OnDestroy() {
  // A newer Main that has already registered itself in Awake stays registered.
  if (ist_ == this) ist_ = nullptr;
}
