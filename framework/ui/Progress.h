#pragma once
#include <string>

#include "engine/Template.h"
#include "engine/Widgets.h"

// A fill bar of two images. A change shows first as a jump of the upper image and then, half a
// second later, as a steady movement of the main image. Fills run from 0 to 1.
class Progress : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr float kStartDelay = 0.5f;

  engine::Image* topMask = nullptr;  // may be absent
  engine::Image* mask = nullptr;
  engine::Text* numTxt = nullptr;  // may be absent
  float speed = 1;  // seconds for a movement over the whole bar
  float curValue = 1;
  float DesValue = 1;
  float basicValue = 0;
  double startTime = 0;  // real time since start-up
  double targetTime = 0;
  bool isChange = false;
  bool isAdd = true;

  void Bind(engine::Binder& b) override;
  void Update() override;

  // Both images show the value at once; any movement or pending start stops.
  void SetBar(float value);
  // Animated change; a negative start stands for the main image's current fill.
  void SetChange(float startValue, float endValue);
  void ResProgress();
  void SetSpeed(float time) { speed = time; }
  void SetText(const std::string& value);
  void SetEnable(bool value);
  bool IsDoing() const { return isChange; }

 private:
  void StartChange();
};
