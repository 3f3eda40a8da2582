/*
 * Shows the boost texts and sells boost time for a watched advert. While enabled, the window
 * listens to the shared one-second timer, and each tick rebuilds both texts from the static state
 * of the status, server and tower models. A paid advert extends the boost in StatusModel and then
 * refreshes whichever window BuffManager holds.
 */
#include "growth/hero/BuffWindow.h"

#include "combat/challenges/TowerModel.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/TimerModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "growth/hero/BuffManager.h"
#include "growth/hero/StatusModel.h"
#include "persistence/server/GameService.h"

REGISTER_COMPONENT(BuffWindow);

void BuffWindow::Bind(engine::Binder& b) {
  b.Bind("exp", exp);
  b.Bind("wlvTxt", wlvTxt);
  b.Bind("expBtn", expBtn);
  b.Bind("closeBtn", closeBtn);
}

void BuffWindow::Awake() {
  expBtn->onClick.AddListener([this] { OnClic_ExpBuff(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void BuffWindow::OnEnable() {
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &BuffWindow::UpdateView);
  // Fills the texts at once instead of leaving old ones up until the next tick.
  UpdateView();
}

// Pairs with the Add in OnEnable, so a hidden window gets no ticks.
void BuffWindow::OnDisable() { TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &BuffWindow::UpdateView); }

void BuffWindow::OnDestroy() {
  // Clears the manager's pointer only if it is this window, leaving a newer one registered.
  if (BuffManager::Ist().buffWindow == this) BuffManager::Ist().buffWindow = nullptr;
}

std::string BuffWindow::ExpText() {
  int64_t left = int64_t{StatusModel::exp_rate_time} - TimerModel::NowTime();
  // A boost that has run out would give a negative time; it shows as zero.
  if (left < 0) left = 0;
  return "经验提高50%\n离线收益提高50%\n持续时间:" +
         ColorUtil::SetTextStrColor(TimerModel::TimeHHMM(left), COLOR_TYPE::green);
}

std::string BuffWindow::WlvText() {
  // The world-level rate is a fraction, 0.5 being 50%, while each tower level adds half a percent:
  // level 10 gives 5%.
  return "当前世界等级为" + std::to_string(GameService::wlv) + "\n" +
         "经验倍数为:" + StatusModel::Decimal(StatusModel::wlv_exp_rate * 100.0f) + "%\n" +
         "永恒之塔经验倍数为:" + StatusModel::Decimal(TowerModel::Ist().towerLevel * 0.5) + "%\n";
}

void BuffWindow::UpdateView() {
  exp->text = ExpText();
  wlvTxt->text = WlvText();
}

void BuffWindow::OnClic_ExpBuff() {
  if (int64_t{StatusModel::exp_rate_time} - TimerModel::NowTime() >= StatusModel::BUFF_TIME_MAX) {
    Alert::Show("BUFF时间已经叠加到上限");
    return;
  }
  // The window may be gone by the time the advert pays: the manager knows the live one.
  AdvertModel::Offer("观看广告增加4小时打怪经验+50%效果", "确定", "取消", AdvertType::exp, [] {
    StatusModel::Ist().Set_exp_rate(StatusModel::ADV_EXP_TIME);
    if (BuffWindow* w = BuffManager::Ist().buffWindow) w->UpdateView();
  });
}
