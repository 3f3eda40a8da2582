#include "combat/challenges/BossModel.h"

#include "framework/core/TimerModel.h"

namespace {
// Rates by band of ten levels from 30 to 199; 200 and above take the last band's cap.
constexpr int32_t kVoucher[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 250, 300, 350, 400, 450};
constexpr int32_t kGem[] = {0, 0, 0, 500, 600, 750, 900, 1200, 1500, 2000, 2500, 3000, 4000, 5000, 6000, 8000, 10000};
constexpr int32_t kBands = static_cast<int32_t>(sizeof(kVoucher) / sizeof(kVoucher[0]));

// The band of a level from 30 on; -1 below 30, kBands from 200 on.
int32_t Band(int32_t level) {
  if (level < 30) return -1;
  if (level >= 200) return kBands;
  return (level - 30) / 10;
}
}  // namespace

void BossModel::Init() {
  auto timer = TimerModel::Ist().Timer(1000);
  timer->Event_Time.Remove(this, &BossModel::OnTimer);
  timer->Event_Time.Add(this, &BossModel::OnTimer);
}

void BossModel::KillBoss() {
  if (num > 0) --num;
  event_update.Invoke();
}

void BossModel::OnTimer() {
  const int32_t today = TimerModel::Today();
  if (ts >= today) return;
  ts = today;
  num = MAX_BOSS_NUM;
  event_update.Invoke();
}

int32_t BossModel::BossVoucherRate(int32_t level) {
  const int32_t band = Band(level);
  if (band < 0) return 0;
  return band >= kBands ? 500 : kVoucher[band];
}

int32_t BossModel::BossGemRate(int32_t level) {
  const int32_t band = Band(level);
  if (band < 0) return 0;
  return band >= kBands ? 10000 : kGem[band];
}
