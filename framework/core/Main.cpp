#include "framework/core/Main.h"

#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "framework/ui/MessageModel.h"

namespace {
constexpr float kRefWidth = 720, kRefHeight = 1280;
}

Main* Main::BuildScene() {
  using engine::Node;
  Node* cam = Node::Create("Main Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->isMain = true;

  Node* canvas = Node::Create("Canvas");
  canvas->isRect = true;
  canvas->size = {kRefWidth, kRefHeight};
  Node* layers[8];
  for (size_t i = 0; i < kLayerNames.size(); ++i) {
    layers[i] = Node::Create(kLayerNames[i], canvas);
    layers[i]->isRect = true;
    layers[i]->size = canvas->size;
  }
  canvas->AddComponent<ServerTime>();
  Main* m = canvas->AddComponent<Main>();
  m->sceneLayer = layers[0];
  m->menuLayer = layers[1];
  m->playLayer = layers[2];
  m->winLayer = layers[3];
  m->msgLayer = layers[4];
  m->guideLayer = layers[5];
  m->tipLayer = layers[6];
  m->topLayer = layers[7];
  // The background-music and sound-effect objects; each moves itself under the camera.
  engine::Templates::Load("Audio/Music", nullptr);
  engine::Templates::Load("Audio/Sound", nullptr);
  return m;
}

void Main::Awake() { ist_ = this; }

void Main::Update() {
  float dt = engine::Time::deltaTime();
  MessageModel::Update(dt);
  TimerModel::Ist().Update(dt);
}

void Main::OnDestroy() {
  if (ist_ == this) ist_ = nullptr;
}
