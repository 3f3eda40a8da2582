/*
 * Shows the day's online-time rewards, one DailyItem per row, and the final reward offered through
 * an advert. All progress lives in static values of GuajiModel: the rows send claims to it, and
 * its event_update makes the visible window redraw everything. The window listens only while
 * enabled, so OnEnable also refreshes once to catch up with changes made while hidden.
 */
#include "combat/idle/DailyWindow.h"

#include <string>

#include "combat/idle/GuajiManager.h"
#include "combat/idle/GuajiModel.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"

REGISTER_COMPONENT(DailyItem);
REGISTER_COMPONENT(DailyWindow);

void DailyItem::Bind(engine::Binder& b) {
  b.Bind("claimed", claimed);
  b.Bind("unclaimed", unclaimed);
  b.Bind("numTxt", numTxt);
  b.Bind("btn", btn);
  b.Value("index", index);
}

void DailyItem::Awake() {
  btn->onClick.AddListener([this] { OnClick(); });
}

void DailyItem::SetData(int32_t idx) {
  index = idx;
  // An index outside the reward table is stored but leaves the row's widgets as they were.
  if (idx < 0 || idx >= GuajiModel::ROWS) return;
  const OnlineReward& row = GuajiModel::onlineRewards[static_cast<size_t>(idx)];
  numTxt->text = GoodsModel::GetBasic(row.goods)->name + "×" + std::to_string(row.count) + "\n" +
                 TimerModel::TimeHHMM(row.seconds);
  // Rows are claimed in order and dailyreward is the next one. With dailyreward 2, rows 0 and 1
  // show as claimed, row 2 shows as ready once dailytime reaches its seconds, and later rows show
  // neither mark.
  if (idx < GuajiModel::dailyreward) {
    claimed->SetActive(true);
    unclaimed->SetActive(false);
  } else if (idx == GuajiModel::dailyreward) {
    claimed->SetActive(false);
    unclaimed->SetActive(GuajiModel::dailytime >= row.seconds);
  } else {
    claimed->SetActive(false);
    unclaimed->SetActive(false);
  }
}

void DailyItem::OnClick() { GuajiModel::Ist().RewarDaily(index); }

void DailyWindow::Bind(engine::Binder& b) {
  // The template must name its rows item0 to item5.
  for (size_t i = 0; i < items.size(); ++i) b.Bind("item" + std::to_string(i), items[i]);
  b.Bind("secondRewardBtn", secondRewardBtn);
  b.Bind("timeText", timeText);
  b.Bind("closeBtn", closeBtn);
}

void DailyWindow::Awake() {
  if (auto* btn = secondRewardBtn->GetComponent<engine::Button>())
    btn->onClick.AddListener([this] { OnClickSpecReward(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void DailyWindow::OnEnable() {
  GuajiModel::event_update.Add(this, &DailyWindow::Refresh);
  Refresh();
}

void DailyWindow::OnDisable() { GuajiModel::event_update.Remove(this, &DailyWindow::Refresh); }

void DailyWindow::OnDestroy() {
  // Clears the manager's pointer only if it still means this window, so a newer one is not lost.
  if (GuajiManager::Ist().dailyWindow == this) GuajiManager::Ist().dailyWindow = nullptr;
}

void DailyWindow::Refresh() {
  timeText->text = "今日在线时间：" + TimerModel::TimeHHMM(GuajiModel::dailytime);
  for (size_t i = 0; i < items.size(); ++i) items[i]->SetData(static_cast<int32_t>(i));
  // Appears once all rows are claimed.
  secondRewardBtn->SetActive(GuajiModel::dailyreward >= GuajiModel::ROWS);
}

void DailyWindow::OnClickSpecReward() {
  if (GuajiModel::dailyreward < GuajiModel::ROWS) {
    MessageModel::Show("请先完成本日在线全部奖励领取");
    return;
  }
  if (AdvertModel::daily_reward_num > 0) {
    MessageModel::Show("今日奖励已领取");
    return;
  }
  // Nothing is granted here; the claim is passed along as the advert's callback.
  AdvertModel::Offer("观看广告可领取本日终极大奖,是否观看?", "观看", "不看", AdvertType::daily_reward,
                     [] { GuajiModel::Ist().RewarDailySpec(); });
}
