/*
 * Keeps the hero's talent records and the points and pages spent on them. Lists are built from the
 * table on first request, and an upgrade changes the shared record in place, so holders of the
 * pointer see the new level. After lv changes, Config must run to bring both level rows in line.
 * Upgrades and resets raise their event and then save.
 */
#include "growth/talents/TalentModel.h"

#include <limits>

#include "combat/fight/BuffVo.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/skills/GrowthText.h"
#include "persistence/save/SaveDataModel.h"

namespace {
// a + b for counts that only grow, held at the top of the int range.
int32_t Grow(int32_t a, int32_t b) {
  // Summed in 64 bits because a 32-bit sum would overflow before the test: 2147483647 + 1 is held
  // at 2147483647.
  const int64_t sum = int64_t{a} + b;
  return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(sum);
}
}  // namespace

TalentVo::TalentVo(int32_t id, int32_t lv) : id(id), lv(lv), basic(TalentModel::GetBasic(id)) { Config(); }

void TalentVo::Config() {
  // A missing current row becomes an empty one, while a missing next row stays null, which
  // CheckUpLv and UpPrice read as no further level.
  data = TalentModel::UpBasic(id, lv, true);
  next = lv < std::numeric_limits<int32_t>::max() ? TalentModel::UpBasic(id, lv + 1, false) : nullptr;
}

bool TalentVo::CheckUpLv() const {
  if (!next || lv >= MAX_LV || TalentModel::Ist().available <= 0) return false;
  if (GoodsModel::Ist().GetBigNum(TalentModel::PAGE_ID) < UpPrice()) return false;
  const int32_t heroLevel = HeroModel::HeroLevel();
  return heroLevel >= next->need && heroLevel >= basic->level;
}

// The step from level 0 costs the talent row's price; from level 1 on, the next level row's g is
// the cost.
int32_t TalentVo::UpPrice() const { return lv > 0 && next ? next->g : basic->price; }

std::string TalentVo::Describe() const {
  int64_t chance, turns;
  if (lv == 0 && next) {
    chance = basic->rand / 100;
    turns = basic->turn;
  } else {
    // Chances are stored as hundredths of a percent: rand 2500 with ur 500 gives 25 + 5 = 30.
    chance = basic->rand / 100 + data->ur / 100;
    turns = int64_t{basic->turn} + data->ut;
  }
  return FormatText(basic->des, {std::to_string(chance), std::to_string(turns)});
}

void TalentModel::Init() {
  // Removing first keeps a single registration when Init runs again.
  HeroModel::event_LevelUp.Remove(this, &TalentModel::HeroUpLv);
  HeroModel::event_LevelUp.Add(this, &TalentModel::HeroUpLv);
  if (common.empty() && effect.empty()) available = HeroModel::HeroLevel() / 10;
}

void TalentModel::HeroUpLv() {
  const int32_t level = HeroModel::HeroLevel();
  // Reaching level 20 gives a point, reaching 21 gives none.
  if (level > 0 && level % 10 == 0) available = Grow(available, 1);
}

const TalentList& TalentModel::LoadTalentList(int32_t type) {
  TalentList* list = type == EFFECT_TYPE ? &effect : type == COMMON_TYPE ? &common : &other_;
  if (list != &other_ && !list->empty()) return *list;
  list->clear();
  for (const auto& [id, row] : ConfigData::talentDic)
    if (row->type == type) list->push_back(std::make_shared<TalentVo>(id, 0));
  return *list;
}

UpResult TalentModel::UpLevel(const std::shared_ptr<TalentVo>& vo) {
  if (available <= 0) {
    MessageModel::Show("天赋点不足");
    return UpResult::toast;
  }
  if (!vo || !vo->CheckUpLv()) return UpResult::silent;
  const int32_t price = vo->UpPrice();
  // The level and the point first: taking the pages raises the bag's event, and the talent
  // window refreshes on it.
  const int32_t spent = snum;
  ++vo->lv;
  --available;
  // UpPrice was read before this call, because Config moves next on to the following level.
  vo->Config();
  if (price > 0) snum = Grow(snum, price);
  if (price > 0 && !GoodsModel::Ist().UseGoods(PAGE_ID, price)) {
    // Restored from the copy instead of by subtraction, since Grow may have capped the sum.
    snum = spent;
    ++available;
    --vo->lv;
    vo->Config();
    return UpResult::silent;
  }
  event_updateVo.Invoke(vo);
  SaveDataModel::SaveNow();
  return UpResult::done;
}

void TalentModel::ClearPoint() {
  // The fight holds these records: at level 0 they stop triggering at once.
  for (const auto* list : {&effect, &common})
    for (const auto& t : *list) {
      t->lv = 0;
      t->Config();
    }
  effect.clear();
  common.clear();
  // The records are already detached here, so a refresh caused by the refund builds new lists at
  // level 0.
  if (snum > 0) {
    GoodsModel::Ist().AddList(GoodsVoList{std::make_shared<GoodsVo>(PAGE_ID, snum)});
    snum = 0;
  }
  // Integer division: hero level 37 gives 3 points.
  available = HeroModel::HeroLevel() / 10;
  AdvertModel::talent_reset_num = Grow(AdvertModel::talent_reset_num, 1);
  // Raised after the points are recomputed, so listeners read the final numbers.
  event_updateList.Invoke();
  SaveDataModel::SaveNow();
}

std::shared_ptr<BuffVo> TalentModel::CoverBuffVo(const std::shared_ptr<TalentVo>& talent) {
  if (!talent) return nullptr;
  auto buff = std::make_shared<BuffVo>(0);
  buff->id = talent->id;
  buff->AddValue(talent->data.get());
  buff->icon = talent->basic ? talent->basic->icon : 0;
  const int32_t turn = talent->basic ? talent->basic->turn : 0;
  const int32_t ut = talent->data ? talent->data->ut : 0;
  // A 32-bit sum, wrapping as the data's own sums do.
  buff->turns = static_cast<int32_t>(static_cast<uint32_t>(turn) + static_cast<uint32_t>(ut));
  return buff;
}
