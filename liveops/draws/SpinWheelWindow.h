#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/GoodsVo.h"

// One segment of the wheel: the goods' picture and, for goods, the count.
class SpinWheelItem : public engine::Behaviour, public engine::Bindable, public engine::Describable {
 public:
  engine::Image* pic = nullptr;
  engine::Text* amountTxt = nullptr;
  std::shared_ptr<MixVo> vo;

  void Bind(engine::Binder& b) override;
  void SetData(std::shared_ptr<MixVo> entry);
  std::string Describe() const override;
};

// The easing of a turn: a piecewise-linear curve through keys (time, value), times rising,
// held flat outside its first and last key; linear from (0, 0) to (1, 1) by default.
struct SpinCurve {
  std::vector<std::pair<float, float>> keys{{0.0f, 0.0f}, {1.0f, 1.0f}};
  float Evaluate(float t) const;
};

// The spin wheel: eight goods segments, one spin for 300 gems, ten for 3000, and one free spin
// by advert once the cooldown has passed. Prizes are drawn and granted before the wheel turns;
// the turn stops on the drawn segment and then the reward popup shows what was won.
class SpinWheelWindow : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t SPIN_PRICE = 300;
  static constexpr int32_t SPIN_TEN_PRICE = 3000;
  static constexpr float SPIN_DURATION = 2.0f;
  static constexpr float SKIP_DURATION = 0.5f;

  SpinCurve curve;
  engine::Node* wheel = nullptr;  // the turning image
  std::string uiRewardItem = "UI/Items/SpinWheelItem";  // the segment cell's template
  engine::Node* uiRewardContainer = nullptr;  // the cells' parent, on the wheel
  engine::Node* pointerLight = nullptr;  // optional: marks the segment under the pointer
  engine::Text* freeTxt = nullptr;
  engine::Node* adv = nullptr;
  engine::Toggle* skipToggle = nullptr;
  engine::Button* spinBtn = nullptr;
  engine::Button* spinTenBtn = nullptr;
  engine::Button* closeBtn = nullptr;
  float itemRadius = 190;  // distance of a segment cell from the wheel's centre
  int spinRound = 10;
  float spinDuration = SPIN_DURATION;
  float _endAngle = 0;
  float _halfIconAngle = 0;
  float _halfIconAngleWithPaddings = 0;
  float _iconAngle = 0;
  bool _isPlaying = false;
  float _spinTime = 0;
  float _startAngle = 0;
  MixList glist;  // the entries won by the last spin or ten-spin
  std::vector<SpinWheelItem*> items;  // the segment cells, in wheel order

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  // Hidden during a turn: the wheel stops where it was going, and the popup is not shown.
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void SetupWheel();
  void OnTimer();
  void OnClickSpin();
  void OnClickSpinTen();
  void OnClickAdvSpinWheel();
  void ChangeSkip();
  // One spin; returns the segment won (0 when nothing was).
  int32_t SingleDraw(bool default_free);
  void Spin(int32_t rewardIndex);
  float GetRandomAngles(int32_t rewardIndex) const;
  void ShowReward();
  // The segment under the pointer for a rotation of the wheel (degrees).
  int32_t SegmentAt(float angle) const;

 private:
  void SetWheelAngle(float angle);
  // Asks the question; on yes pays the price and spins that many draws.
  void AskPaidSpin(const std::string& question, int32_t price, int32_t draws);
  // A paid spin of n draws after the yes of its alert.
  void PaidSpin(int32_t price, int32_t draws);
};
