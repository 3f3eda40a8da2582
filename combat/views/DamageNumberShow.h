#pragma once
#include <cstdint>
#include <deque>

#include "combat/fight/DemageVo.h"
#include "engine/Figures.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

// The damage-number queue of a view: at most 30 records wait, one is shown every 0.1 s, and a
// number that follows the previous one closely moves the container up so that they stack.
class DamageNumberShow : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr size_t MAX_LEN = 30;
  static constexpr float PLAY_TIME = 0.1f;

  std::deque<DemageVo> demageList;
  float time = 0;
  engine::Node* container = nullptr;  // may be absent
  engine::DamageNumber* numberPrefab = nullptr;
  engine::Node* rectParent = nullptr;

  void Bind(engine::Binder& b) override;
  // Queues a record; one beyond the 30 waiting is dropped.
  void AddHurt(const DemageVo& vo);
  void Update() override;
  // The colour of a hit's number by its kind.
  static engine::Color ColorOf(HurtType type);

 private:
  void Show(const DemageVo& vo);
};
