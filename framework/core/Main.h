#pragma once
#include <array>
#include <string>

#include "engine/Node.h"

// The scene root: holds the eight UI layers, bottom to top.
class Main : public engine::Behaviour {
 public:
  static Main* Ist() { return ist_; }
  // Builds the scene the game runs in: the "Canvas" root carrying Main, its eight layers in
  // order and the main camera. Returns the scene root.
  static Main* BuildScene();
  static constexpr std::array<const char*, 8> kLayerNames = {"sceneLayer", "menuLayer", "playLayer", "winLayer",
                                                             "msgLayer",   "guideLayer", "tipLayer", "topLayer"};

  engine::Node* sceneLayer = nullptr;
  engine::Node* menuLayer = nullptr;
  engine::Node* playLayer = nullptr;
  engine::Node* winLayer = nullptr;
  engine::Node* msgLayer = nullptr;
  engine::Node* guideLayer = nullptr;
  engine::Node* tipLayer = nullptr;
  engine::Node* topLayer = nullptr;
  // The layers in drawing order.
  std::array<engine::Node*, 8> Layers() const {
    return {sceneLayer, menuLayer, playLayer, winLayer, msgLayer, guideLayer, tipLayer, topLayer};
  }

  void Awake() override;
  // Every frame: the toast queue, then every timer.
  void Update() override;
  void OnDestroy() override;

 private:
  static inline Main* ist_ = nullptr;
};
