#pragma once
#include <array>
#include <string>

#include "engine/Node.h"
#include "engine/ResetHooks.h"

class HeroController;

// The scene root: holds the eight UI layers, bottom to top.
class Main : public engine::Behaviour {
 public:
  // With `boot`, the first frame starts every module and opens the login window.
  explicit Main(bool boot = false) : boot_(boot) {}
  static Main* Ist() { return ist_; }
  // Builds the scene the game runs in: the "Canvas" root carrying Main, the screen mask, its
  // eight layers in order and the main camera. Returns the scene root.
  static Main* BuildScene(bool boot = false);
  static constexpr std::array<const char*, 8> kLayerNames = {"sceneLayer", "menuLayer",  "playLayer", "winLayer",
                                                             "msgLayer",   "guideLayer", "tipLayer",  "topLayer"};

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

  static inline float wscale = 1;
  static inline float hscale = 1;
  float BannerY = 0;
  engine::Node* mask = nullptr;
  ::HeroController* heroController = nullptr;  // the hero figure placed in the scene
  ::HeroController* HeroController() const { return heroController; }
  float udate_time = 180;  // the upload countdown
  float update_count = 0;  // run-outs since the last save-copy upload

  // Fits the screen to the 720-unit reference; a screen taller than 16:9 scales the mask.
  void SetScreen();
  // After a pause or resume: the offline-reward check, and a new server check when the last one
  // is more than three hours of play old.
  void DelayReward();
  // The upload countdown, lowered once per frame by the fixed step while in game.
  void UpdatePlayer(float t);

  void Awake() override;
  void Start() override;
  // Every frame: the toast queue, every timer, then the upload countdown.
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  static inline Main* ist_ = nullptr;
  // Between tests (test support only): the static values of this class as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    wscale = hscale = 1;
    ist_ = nullptr;
  });
  bool boot_ = false;
};
