/*
 * Shows the revive window after the hero's fall and counts it down on the shared one-second timer.
 * Show fixes the text, the seconds and the price; the button and the end of the countdown both
 * lead to OnClickYes, which changes the map, charges, raises event_relive and hides the window.
 */
#include "combat/fight/Relive.h"

#include "combat/stages/MapModel.h"
#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/NumberUtil.h"
#include "growth/hero/HeroModel.h"

namespace {
const engine::TemplatePath kReliveTemplate("UI/Tip/Relive");
}  // namespace

REGISTER_COMPONENT(Relive);

int64_t ReliveModel::Cost(int64_t step) {
  const int64_t level = HeroModel::HeroLevel();
  // The division truncates before the multiplication: with a step of 10000, level 57 costs 1 ×
  // 10000 and level 60 costs 2 × 10000.
  return level >= MIN_LV ? (level - 40) / 10 * step : 0;
}

void Relive::Bind(engine::Binder& b) {
  b.Bind("msg", msg);
  b.Bind("cost", cost);
  b.Bind("btnLable1", btnLable1);
  b.Bind("yesBtn", yesBtn);
}

void Relive::Awake() {
  yesBtn->onClick.AddListener([this] { OnClickYes(); });
}

void Relive::OnEnable() {
  auto timer = TimerModel::Ist().Timer(1000);
  // Removed first, so that a repeated enable cannot subscribe twice and count two seconds per
  // tick.
  timer->Event_Time.Remove(this, &Relive::OnTimer);
  timer->Event_Time.Add(this, &Relive::OnTimer);
}

void Relive::OnDisable() { TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &Relive::OnTimer); }

void Relive::OnDestroy() {
  TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &Relive::OnTimer);
  if (ist == this) ist = nullptr;
}

void Relive::Show(const std::string& text, const std::string& label) {
  if (!ResourceManager::Ist().EnsureWindow(ist, kReliveTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr)) return;
  Relive& w = *ist;
  w.content = text;
  w.btnLable1->text = label;
  w.count = TIME;
  w.Refresh();
  // Kept from here on, so the amount charged is the amount shown even if the level changes
  // meanwhile.
  w.price_ = ReliveModel::ReliveCost();
  w.cost->text = w.price_ > 0 ? "复活需要消耗" + NumberUtil::Wan(w.price_) + "金币" : std::string();
  w.node()->SetActive(true);
  w.node()->SetAsLastSibling();
}

void Relive::Refresh() { msg->text = content + "\n" + std::to_string(count) + "秒后自动复活"; }

void Relive::OnTimer() {
  --count;
  if (count <= 0) OnClickYes();
  else Refresh();
}

void Relive::OnClickYes() {
  // Must come before event_relive, whose handler picks the next monster from the current map.
  MapModel::Ist().ReliveToMap();
  GameModel::Ist().CostGold(price_);  // a player who cannot pay is revived without charge
  event_relive.Invoke();
  node()->SetActive(false);
}
