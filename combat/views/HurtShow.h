#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "combat/fight/DemageVo.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/ResourceManager.h"

class NumContainer;

// A damage-number queue like DamageNumberShow that shows each record as picture digits
// ("Num/HpNumContainer" loaded under itself). Nothing in play feeds it.
class HurtShow : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr size_t MAX_LEN = 30;
  static constexpr float PLAY_TIME = 0.1f;

  std::deque<DemageVo> demageList;
  float time = 0;
  engine::NodeRef container;  // the last number shown; it removes itself

  void Bind(engine::Binder& b) override {}
  void AddHurt(const DemageVo& vo);
  void Update() override;
};

// One number of picture digits; removes itself 1.2 s after it was given its number.
class HpNum : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr float LIFE = 1.2f;
  NumContainer* numContainer = nullptr;

  void Bind(engine::Binder& b) override;
  void SetShowNum(int64_t num, HurtType type);
  // A template by folder kind and name under this number, at local (x, y, 0).
  engine::Node* CreatePic(const std::string& name, ResourceType type, float x, float y);
  void Dispose();
};
