#pragma once
#include <cstdint>

#include "framework/core/TimerModel.h"

// The day test of the daily features: a day stamp holds the start (00:00 UTC+8) of the day it
// was last stepped on. NewDay is true, and moves the stamp to today's start, when the stamp lies
// before today; however many days passed since, it steps once.
inline bool NewDay(int32_t& stamp) {
  const int32_t today = TimerModel::Today();
  if (stamp >= today) return false;
  stamp = today;
  return true;
}
