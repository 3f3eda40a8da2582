/*
 * Computes a mystery item's stats and raises its level and stars against ore from GoodsModel.
 * Config looks up the rows and Calculate rebuilds the whole stat block from them and the two
 * attribute lists. The upgrades keep one order: check, pay, change the item, Calculate, then
 * notify MysteryModel. The item must be owned by a shared_ptr for that notice to carry it, since
 * weak_from_this().lock() is null otherwise.
 */
#include "growth/mystery/MysteryVo.h"

#include <algorithm>
#include <limits>

#include "engine/Random.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EnchantModel.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/PowerUtil.h"
#include "growth/mystery/MysteryModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
constexpr int32_t kMithril = 18;
constexpr int32_t kTrueSilver = 19;
}  // namespace

MysteryVo::MysteryVo()
    : basic(std::make_shared<const Base_mystery>()), basic_lv(std::make_shared<const Base_mystery_lv>()) {}

MysteryVo::MysteryVo(int32_t type, int32_t qua, int32_t lv, int32_t sun, int32_t p) : pos(p) {
  Config(type, qua, lv, sun);
}

// Leaves both attribute lists as they are; whoever fills them afterwards has to call Calculate
// again.
void MysteryVo::Config(int32_t type, int32_t qua, int32_t lv, int32_t sun) {
  level = lv;
  star_up_num = sun;
  basic = MysteryModel::GetBasic(type, qua, true);
  basic_lv = MysteryModel::GetLvBasic(lv, true);
  Calculate();
}

void MysteryVo::Calculate() {
  // Starting from a cleared block makes repeated calls give the same stats instead of piling them
  // up.
  ResetValue();
  AddValue(*basic);
  const float r = static_cast<float>(basic->rate);
  const float p = basic_lv->pow;
  // These four assignments replace what the row put into the same fields, so they must stand after
  // AddValue(*basic) and before the attributes are added. With atk_x 2, rate 90 and pow 1, attack
  // is 180 / 1.8 = 100.
  atk = RoundToInt32(((basic->atk_x * r) * p) / 1.8f);
  def = RoundToInt32(((basic->def_x * r) * p) / 1.2f);
  mhp = RoundToInt64(((basic->mhp_x * r) * p) / 0.12f);
  hp_res = RoundToInt32(((basic->res_x * r) * p) / 0.6f);
  for (const Enchant& e : enchantList) AddValue(e);
  for (const Enchant& e : starEnchantList) AddValue(e);
  power = PowerUtil::Power(*this);
}

int32_t MysteryVo::ColorPrice(int32_t qua) {
  switch (qua) {
    case 1: return 100;
    case 2: return 200;
    case 3: return 600;
    case 4: return 2000;
    case 5: return 5000;
    default: return 0;
  }
}

int32_t MysteryVo::StoneNum() const {
  // Widened: a huge refund saturates instead of overflowing.
  const int64_t n = static_cast<int64_t>(basic_lv->exa) + ColorPrice(basic->qua);
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, std::numeric_limits<int32_t>::max()));
}

int32_t MysteryVo::MAX_LV() {
  // Cut toward zero: hero levels 55 and 69 give 0, 45 gives -10.
  const int64_t cap = ((static_cast<int64_t>(HeroModel::HeroLevel()) - LLV) / 10) * 10;
  return static_cast<int32_t>(cap);
}

int32_t MysteryVo::Check_Up() const {
  // The test for the largest int32 comes before level + 1, which would overflow. This refusal
  // shows no message.
  if (!basic || !basic_lv || level == std::numeric_limits<int32_t>::max() ||
      !MysteryModel::GetLvBasic(level + 1, false))
    return 1;
  if (GoodsModel::Ist().GetNum(kMithril) < basic_lv->exp) {
    MessageModel::Show("材料不足");
    return 2;
  }
  if (level < MAX_LV()) return 0;
  MessageModel::Show("等级已达上限，请先提升人物等级");
  return 3;
}

bool MysteryVo::UpLevel() {
  if (other || Check_Up() != 0) return false;
  const int32_t cost = basic_lv->exp;
  // The ore is taken from one stack: refused, and nothing changed, when no stack holds it all.
  if (cost > 0 && !GoodsModel::Ist().UseGoods(kMithril, cost)) {
    MessageModel::Show("材料不足");
    return false;
  }
  level += 1;
  // The row must follow the level before Calculate, which reads its pow; the next cost comes from
  // it too.
  basic_lv = MysteryModel::GetLvBasic(level, true);
  Calculate();
  MysteryModel::Ist().UpdateMysteryVo(weak_from_this().lock());
  return true;
}

int32_t MysteryVo::StarCost(int32_t n) {
  return star_lv[static_cast<size_t>(std::clamp<int32_t>(n, 0, MAX_STAR_NUM - 1))];
}

bool MysteryVo::StarAllowed() const {
  const int32_t n = Star();
  // One star per full 20 levels: level 59 gives 2, so a second star is allowed and a third
  // refused. The tenth needs level 200.
  if (n >= level / 20) {
    MessageModel::Show("等级不足，请提升20的倍数等级");
    return false;
  }
  // At or above the table's end (a save may hold more than ten): no further star.
  if (n >= MAX_STAR_NUM) {
    MessageModel::Show("升星已达上限");
    return false;
  }
  if (GoodsModel::Ist().GetNum(kTrueSilver) < StarCost(n)) {
    MessageModel::Show("材料不足");
    return false;
  }
  return true;
}

bool MysteryVo::UpStar() {
  if (other || !StarAllowed()) return false;
  // Without an extra attribute there is no stat type to repeat: refused before anything is taken.
  if (enchantList.empty()) return false;
  if (!GoodsModel::Ist().UseGoods(kTrueSilver, StarCost(Star()))) {
    MessageModel::Show("材料不足");
    return false;
  }
  const int32_t n = static_cast<int32_t>(enchantList.size());
  // The clamp keeps the index inside the list whichever end Range may return.
  const int32_t i = std::clamp(engine::Random::Range(0, n), 0, n - 1);
  starEnchantList.push_back(EnchantModel::OneData(enchantList[static_cast<size_t>(i)].type, basic->color, 100));
  Calculate();
  MysteryModel::Ist().UpdateMysteryVo(weak_from_this().lock());
  star_up_num = static_cast<int32_t>(std::min<int64_t>(int64_t{star_up_num} + 1, std::numeric_limits<int32_t>::max()));
  star_up_num_total =
      static_cast<int32_t>(std::min<int64_t>(int64_t{star_up_num_total} + 1, std::numeric_limits<int32_t>::max()));
  // Saved last, so the save includes the new star and both counters.
  SaveDataModel::SaveNow();
  return true;
}

bool MysteryVo::TurnGold(int32_t idx) {
  if (!StarAllowed()) return false;
  if (idx < 0 || idx >= static_cast<int32_t>(enchantList.size())) {
    MessageModel::Show("选择的词条不存在！");
    return false;
  }
  starEnchantList.push_back(EnchantModel::OneData(enchantList[static_cast<size_t>(idx)].type, basic->color, 100));
  Calculate();  // the new star counts at once, as with every attribute change
  MysteryModel::Ist().UpdateMysteryVo(weak_from_this().lock());
  star_up_num = 0;
  SaveDataModel::SaveNow();
  return true;
}

// The test is needed because StarCost clamps its index: ten stars would otherwise be quoted 200
// again.
int32_t MysteryVo::GetNextStarNum() const { return Star() >= MAX_STAR_NUM ? 0 : StarCost(Star()); }

// Three stars give star_lv[2] / 2 = 12.
int32_t MysteryVo::GetCurrentStarNum() const { return Star() == 0 ? 0 : StarCost(Star() - 1) / 2; }

int32_t MysteryVo::GetTotalStarNum() const {
  int32_t sum = 0;  // at most 844: the table is walked only as far as it goes
  // Three stars sum to 8 + 16 + 24 = 48.
  for (int32_t i = 0; i < std::min(Star(), MAX_STAR_NUM); ++i) sum += star_lv[static_cast<size_t>(i)];
  return sum;
}
