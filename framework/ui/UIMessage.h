#pragma once
#include <string>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

// One toast: shows its text and removes itself when its animation is 90 % through.
class UIMessage : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Animator* anims = nullptr;
  engine::Text* msg = nullptr;
  void Bind(engine::Binder& b) override;
  void MessageShow(const std::string& str);
  void Update() override;
};

// The hint bubble next to a control; removes itself 10 s after it was shown.
class MiniTips : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr float defautW = 200;
  static constexpr float defautH = 140;
  static constexpr float LIFE = 10;
  engine::Text* msgL = nullptr;
  engine::Node* gridL = nullptr;
  engine::Text* msgR = nullptr;
  engine::Node* gridR = nullptr;
  void Bind(engine::Binder& b) override;
  void Show(const std::string& str, engine::Node* target, float w, float h);
  void Dispose();
  void OnDestroy() override;
};

// A plain notice panel on the message layer.
class UINotice : public engine::Behaviour, public engine::Bindable {
 public:
  static inline UINotice* ist = nullptr;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { ist = nullptr; });  // between tests
  engine::Text* msg = nullptr;
  void Bind(engine::Binder& b) override;
  static void Show(const std::string& str);
  void OnDestroy() override;
};
