/*
 * Previews ten prizes and starts the ten-draw, either from the gem button or after an advert. Both
 * routes end in BoxModel::OpenPrizeBox10, whose result goes to the reward popup, so payment,
 * cooldown and bag are handled in the model and not here. While the window is enabled it listens
 * to the shared one-second timer and derives the free text and the advert button from
 * BoxModel::box10_cd.
 */
#include "liveops/draws/LootBoxWindow.h"

#include <memory>
#include <optional>
#include <string>

#include "framework/adverts/AdvertModel.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/MixItem.h"
#include "framework/economy/Reward.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipVo.h"
#include "growth/hero/HeroModel.h"
#include "liveops/draws/BoxManager.h"
#include "liveops/draws/BoxModel.h"

REGISTER_COMPONENT(LootBoxWindow);

namespace {
constexpr int32_t kEquipIdFloor = 100000;

// An empty result means the draw was refused, so no popup opens.
void ShowResult(const std::optional<MixList>& list) {
  if (list) Reward::Show("寻宝结果", *list, "确定", true);
}
}  // namespace

void LootBoxWindow::Bind(engine::Binder& b) {
  for (size_t i = 0; i < goodsList.size(); ++i) b.Bind("goods" + std::to_string(i), goodsList[i]);
  b.Bind("freeTxt", freeTxt);
  b.Bind("costTxt", costTxt);
  b.Bind("adv", adv);
  b.Bind("gemBtn", gemBtn);
  b.Bind("closeBtn", closeBtn);
}

void LootBoxWindow::Awake() {
  gemBtn->onClick.AddListener([this] { OnClickGem(); });
  adv->onClick.AddListener([this] { OnClickAdv(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void LootBoxWindow::OnEnable() {
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &LootBoxWindow::OnTimer);
  const int32_t level = HeroModel::HeroLevel();
  for (size_t i = 0; i < goodsList.size(); ++i) goodsList[i]->SetData(PreviewEntry(plist[i], level));
  costTxt->text = std::to_string(BoxModel::BOX10_PRICE) + "钻石";
  // Runs once by hand so the text and button are right at once instead of after the first tick.
  OnTimer();
}

void LootBoxWindow::OnDisable() { TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &LootBoxWindow::OnTimer); }

void LootBoxWindow::OnDestroy() {
  // Clears the manager's pointer only if it still names this window, so a newer one stays
  // registered.
  if (BoxManager::Exists() && BoxManager::Ist().lootBoxWindow == this) BoxManager::Ist().lootBoxWindow = nullptr;
}

std::shared_ptr<MixVo> LootBoxWindow::PreviewEntry(int32_t id, int32_t heroLevel) {
  if (id <= kEquipIdFloor) return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, 1));
  // Equipment ids are a base plus a level band in tens: level 57 gives 50, so 110000 becomes
  // 110050. Levels below 10 would give 0 and use 1 instead; from 200 on the band stays at 190.
  int32_t band = heroLevel - heroLevel % 10;
  if (band <= 0) band = 1;
  if (band >= 200) band = 190;
  // A preview takes no instance number: showing the window leaves the saved counter alone.
  auto item = std::make_shared<EquipVo>(id + band, EQUIP_POS::bag, EquipVo::PreviewTag{});
  item->color = 3;
  item->Calculate();
  return std::make_shared<MixVo>(std::move(item), nullptr);
}

void LootBoxWindow::OnTimer() {
  const int64_t remaining = int64_t{BoxModel::box10_cd} - TimerModel::NowTime();
  const bool free = remaining <= 0;
  freeTxt->text = free ? "免费" : TimerModel::TimeHHMM(remaining) + "后免费";
  adv->node()->SetActive(free);
}

void LootBoxWindow::OnClickGem() {
  // The gem check is skipped while a free draw waits, since OpenPrizeBox10 then takes no gems.
  if (GameModel::Ist().gem < BoxModel::BOX10_PRICE && BoxModel::free_state == 0) {
    MessageModel::Show("钻石不足");
    return;
  }
  ShowResult(BoxModel::Ist().OpenPrizeBox10(false));
}

void LootBoxWindow::OnClickAdv() {
  if (BoxModel::box10_cd >= TimerModel::NowTime()) return;
  // The draw runs when the advert has been watched: by then it may no longer be free, and an
  // advert never buys a paid draw.
  AdvertModel::Offer("观看广告可免费进行10连抽,是否观看?", "观看", "不看", AdvertType::gem,
                     [] { ShowResult(BoxModel::Ist().OpenPrizeBox10(false, true)); });
}
