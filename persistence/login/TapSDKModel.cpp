#include "persistence/login/TapSDKModel.h"

#include "framework/core/TimerModel.h"

void TapSDKModel::Init() {
  auto& tick = TimerModel::Ist().Timer(360000)->Event_Time;
  tick.Remove(this, &TapSDKModel::StartAnalytics);
  tick.Add(this, &TapSDKModel::StartAnalytics);
}

void TapSDKModel::StartAnalytics() {
  TimerModel::Ist().Timer(360000)->Event_Time.Remove(this, &TapSDKModel::StartAnalytics);
  analyticsStarted = true;
}
