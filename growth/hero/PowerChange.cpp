#include "growth/hero/PowerChange.h"

#include <limits>

#include "engine/Time.h"
#include "framework/ui/NumContainer.h"

REGISTER_COMPONENT(PowerChange);

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t SatSub(int64_t a, int64_t b) {
  int64_t r;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? kMax : kMin;
}
}  // namespace

void PowerChange::Bind(engine::Binder& b) {
  b.Bind("numPic", numPic);
  b.Bind("addNum", addNum);
  b.Bind("addObj", addObj);
}

void PowerChange::Awake() {
  MessageModel::Event_PowerChange.Add(this, &PowerChange::Change);
  Hide();
}

void PowerChange::OnDestroy() { MessageModel::Event_PowerChange.Remove(this, &PowerChange::Change); }

void PowerChange::Change(PowerChangeVo vo) {
  if (vo.oldPower >= vo.newPower) return;
  CancelInvoke();
  node()->SetActive(true);
  // A count still running restarts from where it started, so the gain covers both increases.
  curPower = SatSub(vo.oldPower, speed);
  targetPower = vo.newPower;
  speed = SatSub(targetPower, curPower);
  numPic->SetNumber(curPower, NumberType::Power);
  addNum->SetNumber(speed, NumberType::Green);
  addObj->SetActive(false);
}

void PowerChange::Hide() { node()->SetActive(false); }

void PowerChange::Update() {
  if (curPower >= targetPower) {
    // Shown with no count to run (the login shows it): an empty box would stay over the screen.
    if (!IsInvoking()) Hide();
    return;
  }
  // The whole part of frame time × speed, at most the largest 32-bit value, plus 1.
  const float part = engine::Time::deltaTime() * static_cast<float>(speed);
  int64_t step = 1;
  if (part >= 2147483648.0f) step += std::numeric_limits<int32_t>::max();
  else if (part >= 1.0f) step += static_cast<int32_t>(part);
  curPower = SatSub(targetPower, curPower) <= step ? targetPower : curPower + step;
  numPic->SetNumber(curPower, NumberType::Power);
  if (curPower >= targetPower) {
    curPower = targetPower;
    speed = 0;
    Invoke(HIDE_DELAY, [this] { Hide(); });
    // Beside the digits now shown.
    addObj->SetActive(true);
    const engine::Node* digits = numPic->node();
    addObj->localPosition.x = digits->localPosition.x + numPic->Width();
    addObj->localPosition.y = 24;
  }
}
