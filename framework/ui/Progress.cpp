/*
 * Animates a fill bar from timestamps. SetChange stores the start and target and, if there is an
 * upper image, delays StartChange, which fixes the time span; Update then computes the fill each
 * frame until the span ends. SetBar and ResProgress cancel both stages.
 */
#include "framework/ui/Progress.h"

#include <cmath>

#include "engine/Time.h"

REGISTER_COMPONENT(Progress);

void Progress::Bind(engine::Binder& b) {
  b.Optional("topMask", topMask);
  b.Bind("mask", mask);
  b.Optional("numTxt", numTxt);
  b.Value("speed", speed);
  if (mask) mask->fillAmount = 1;
}

void Progress::SetBar(float value) {
  CancelInvoke();
  if (topMask) topMask->fillAmount = value;
  if (mask) mask->fillAmount = value;
  curValue = value;
  isChange = false;
}

void Progress::SetChange(float startValue, float endValue) {
  // Written as a negation so that NaN, too, takes the current fill.
  if (!(startValue >= 0)) startValue = mask ? mask->fillAmount : curValue;
  curValue = startValue;
  DesValue = endValue;
  isAdd = startValue < endValue;
  if (!topMask) {
    StartChange();
    return;
  }
  topMask->fillAmount = endValue;
  // A start already pending picks up these values when it runs.
  if (!IsInvoking()) Invoke(kStartDelay, [this] { StartChange(); });
}

void Progress::StartChange() {
  double now = engine::Time::realtimeSinceStartup();
  // Update measures from this fixed start, so frame steps don't accumulate rounding errors.
  basicValue = curValue;
  startTime = now;
  // From 0.75 to 0.25 at speed 2 takes 0.5 * 2 = 1 second; halfway, step is 0.5 / 2 = 0.25 and the
  // fill 0.5.
  targetTime = now + std::fabs(DesValue - curValue) * speed;
  isChange = true;
}

void Progress::Update() {
  if (!isChange) return;
  double now = engine::Time::realtimeSinceStartup();
  // A speed of 0 or less has no movement to show: the bar goes straight to the target.
  if (now <= targetTime && speed > 0) {
    float step = static_cast<float>((now - startTime) / speed);
    curValue = isAdd ? basicValue + step : basicValue - step;
    if (mask) mask->fillAmount = curValue;
    return;
  }
  // With a start pending, DesValue already belongs to the next change, so the image must not jump
  // there yet.
  if (!IsInvoking() && mask) mask->fillAmount = DesValue;
  isChange = false;
}

void Progress::ResProgress() {
  CancelInvoke();
  if (topMask) topMask->fillAmount = 0;
  if (mask) mask->fillAmount = 0;
  curValue = 0;
  isChange = false;
}

void Progress::SetText(const std::string& value) {
  if (numTxt) numTxt->text = value;
}

void Progress::SetEnable(bool value) {
  if (node()) node()->SetActive(value);
}
