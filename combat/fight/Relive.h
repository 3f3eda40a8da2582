#pragma once
#include <cstdint>
#include <string>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The price of a revive.
class ReliveModel : public Singleton<ReliveModel> {
 public:
  static constexpr int32_t MIN_LV = 50;
  // (hero level − 40) / 10 × 10000 gold from level 50 on, else 0.
  static int64_t ReliveCost() { return Cost(10000); }
  // The same rule with 5000.
  static int64_t CureCost() { return Cost(5000); }

 private:
  friend class Singleton<ReliveModel>;
  ReliveModel() = default;
  static int64_t Cost(int64_t step);
};

// The revive window: the hero fell; it counts down five seconds and revives by itself, or at
// once on its button. A revive returns to the last normal map and charges its price when the
// player can pay it.
class Relive : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t TIME = 5;
  static inline Relive* ist = nullptr;
  static inline JXEventType<> event_relive;  // raised at every revive
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    ist = nullptr;
    event_relive.Clear();
  });

  engine::Text* msg = nullptr;
  engine::Text* cost = nullptr;
  engine::Text* btnLable1 = nullptr;
  engine::Button* yesBtn = nullptr;
  std::string content;  // shown above the countdown
  int32_t count = 0;  // seconds left

  // Fills and shows the window (created on first use on the window layer).
  static void Show(const std::string& text, const std::string& label);
  // Revives now: back to the last normal map, the price charged when it can be paid.
  void OnClickYes();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnTimer();
  void Refresh();
  int64_t price_ = 0;  // the price shown
};
