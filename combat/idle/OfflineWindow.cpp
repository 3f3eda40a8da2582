/*
 * Shows the rewards waiting in GuajiModel::offlinelist and offers the claim or an advert-paid
 * quick battle. OnEnable rebuilds the text and cells from the model, so the model has to be filled
 * before the window is shown; the buttons then act through GuajiModel and GuajiManager.
 */
#include "combat/idle/OfflineWindow.h"

#include <string>

#include "combat/idle/GuajiManager.h"
#include "combat/idle/GuajiModel.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/TimerModel.h"
#include "framework/ui/MessageModel.h"

REGISTER_COMPONENT(OfflineWindow);

// Fills the pointers that Awake and OnEnable use without a null test, so it has to run first.
void OfflineWindow::Bind(engine::Binder& b) {
  b.Bind("numTxt", numTxt);
  b.Bind("msg", msg);
  b.Bind("layout", layout);
  b.Bind("rewardBtn", rewardBtn);
  b.Bind("advBtn", advBtn);
  b.Bind("closeBtn", closeBtn);
}

void OfflineWindow::Awake() {
  rewardBtn->onClick.AddListener([this] { OnClickReward(); });
  advBtn->onClick.AddListener([this] { OnClickAdvReward(); });
  closeBtn->onClick.AddListener([] { GuajiManager::Ist().CloseOfflineWindow(); });
}

void OfflineWindow::OnEnable() {
  msg->text = "挂机时间：" + TimerModel::TimeHHMM(GuajiModel::totaltime) + "\n";
  cellList.Clear();
  for (const auto& e : GuajiModel::Ist().offlinelist)
    if (MixItem* cell = cellList.CreateItem(layout)) cell->SetData(e);
  UpdateNum();
}

void OfflineWindow::OnDisable() { cellList.Clear(); }

void OfflineWindow::OnDestroy() {
  cellList.Dispose();
  // Clears the manager's pointer only while it still names this window, so a successor stays
  // registered.
  if (GuajiManager::Ist().offlineWindow == this) GuajiManager::Ist().offlineWindow = nullptr;
}

void OfflineWindow::UpdateNum() {
  numTxt->text = "剩余刷新次数(" + std::to_string(AdvertModel::MAX_OFFLINE_NUM - AdvertModel::offline_num) + "/" +
                 std::to_string(AdvertModel::MAX_OFFLINE_NUM) + ")";
}

void OfflineWindow::OnClickReward() {
  GuajiModel::Ist().GetReward(1);
  GuajiManager::Ist().CloseOfflineWindow();
}

void OfflineWindow::OnClickAdvReward() {
  if (AdvertModel::offline_num > 2) {
    MessageModel::Show("今天广告快速战斗次数已用完");
    return;
  }
  // The callback does not capture this, because the window may be gone by the time the advert
  // ends; it looks up the open one through the manager.
  AdvertModel::Offer("观看广告立即领取挂机两小时产出", "确定", "取消", AdvertType::exp, [] {
    // The day's limit holds even if the count moved on while the advert played.
    if (AdvertModel::offline_num > 2) return;
    AdvertModel::offline_num += 1;
    GuajiModel::Ist().QuickBattle();
    if (OfflineWindow* w = GuajiManager::Ist().offlineWindow) w->UpdateNum();
  });
}
