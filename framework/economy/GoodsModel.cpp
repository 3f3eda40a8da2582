/*
 * Keeps the bag as a list of shared stacks. Incoming goods pass through AddData, where
 * SpecialGoods diverts currencies and experience and Merge folds the rest into the list; UseGoods
 * takes goods out, and UseVoucher builds on it. AddList raises event_updateList once after the
 * whole batch, so a listener such as the goods tab rebuilds once and not per entry. GetData and
 * GetListByType hand out the bag's own stack objects, so changing a returned stack changes the
 * bag.
 */
#include "framework/economy/GoodsModel.h"

#include <algorithm>
#include <iterator>

#include "framework/economy/Amount.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/tasks/TaskModel.h"

bool GoodsModel::SpecialGoods(const GoodsVo& vo) {
  GameModel& wallet = GameModel::Ist();
  switch (vo.id) {
    case GEM_ID: wallet.AddGem(vo.num); return true;
    case GOLD_ID: wallet.AddGold(vo.num); return true;
    case CREDIT_ID: wallet.AddCredit(vo.num); return true;
    case VOUCHER: wallet.AddVoucher(vo.num); return true;
    case EXP_ID:
      // The id counts as handled even when there is no hero, so AddData makes no bag stack of
      // experience.
      if (const auto& hero = HeroModel::Ist().data) hero->AddExp(vo.num);
      return true;
    default: return false;
  }
}

void GoodsModel::Merge(int32_t id, int64_t num) {
  if (num < 0) return;
  for (const auto& stack : list) {
    if (stack->id == id) {
      stack->num = amount::Gain(stack->num, num);
      return;
    }
  }
  list.push_back(std::make_shared<GoodsVo>(id, num));
}

void GoodsModel::AddData(const std::shared_ptr<GoodsVo>& vo) {
  if (!vo || SpecialGoods(*vo)) return;
  Merge(vo->id, vo->num);
}

void GoodsModel::AddData(int32_t id, int32_t num) { AddData(std::make_shared<GoodsVo>(id, num)); }

void GoodsModel::AddData(const std::shared_ptr<MixVo>& vo) {
  if (vo && vo->gvo) AddData(vo->gvo);
}

void GoodsModel::AddList(const MixList& rewards) {
  if (rewards.empty()) return;
  for (const auto& entry : rewards) AddData(entry);
  event_updateList.Invoke();
}

void GoodsModel::AddList(const GoodsVoList& goods) {
  if (goods.empty()) return;
  for (const auto& vo : goods) AddData(vo);
  event_updateList.Invoke();
}

void GoodsModel::SetData(const std::shared_ptr<GoodsVo>& vo) {
  AddData(vo);
  event_updateList.Invoke();
}

void GoodsModel::SetData(GoodsVoList goods) {
  // The other methods dereference each stack unchecked, so null entries must go before the list
  // becomes the bag. Nothing is routed or merged here, so two stacks of one id stay separate.
  std::erase(goods, nullptr);
  list = std::move(goods);
  event_updateList.Invoke();
}

bool GoodsModel::UseGoods(int32_t id, int32_t num) {
  if (num <= 0) return false;
  // Walks from the back: with stacks of 9, 4 and 2 for one id, taking 3 skips the 2 and leaves 1
  // in the 4.
  auto it = std::find_if(list.rbegin(), list.rend(), [&](const auto& s) { return s->id == id && s->num >= num; });
  if (it == list.rend()) return false;
  auto& stack = *it;
  stack->num -= num;
  // std::next(it).base() is the forward iterator to the element found; it.base() alone would point
  // one past it. The reference named stack must not be used after the erase.
  if (stack->num < 1) list.erase(std::next(it).base());
  if (id == MQU_ID) TaskModel::Ist().TaskCond(TASK_COND_TYPE::mysteryzhang, num);
  else if (id == MMK_ID) TaskModel::Ist().TaskCond(TASK_COND_TYPE::xuantie, num);
  event_updateList.Invoke();
  return true;
}

int32_t GoodsModel::VoucherValue(int32_t id) {
  switch (id) {
    case VOUCHER_6: return 6;
    case VOUCHER_30: return 30;
    case VOUCHER_128: return 128;
    case 904: return 198;
    case VOUCHER_328: return 328;
    case VOUCHER_388: return 388;
    case VOUCHER_648: return 648;
    case VOUCHER_68: return 68;
    default: return 0;
  }
}

void GoodsModel::UseVoucher(int32_t id, int32_t num) {
  // The packs leave the bag before the wallet gains, so a refused take credits nothing. Three
  // packs of VOUCHER_30 add 3 * 30 = 90.
  if (!UseGoods(id, num)) {
    MessageModel::Show("数量不足");
    return;
  }
  // Computed in 64 bits: a large stack of packs would overflow 32 bits.
  if (int32_t value = VoucherValue(id)) GameModel::Ist().AddVoucher(amount::Product(num, value));
  MessageModel::Show("使用成功");
}

// A count beyond 32 bits wraps: 4294967301 reads as 5. GetBigNum gives the full count.
int32_t GoodsModel::GetNum(int32_t id) const {
  // The low 32 bits of the count.
  return static_cast<int32_t>(static_cast<uint32_t>(GetBigNum(id)));
}

int64_t GoodsModel::GetBigNum(int32_t id) const {
  auto vo = GetData(id);
  return vo ? vo->num : 0;
}

std::shared_ptr<GoodsVo> GoodsModel::GetData(int32_t id) const {
  for (const auto& stack : list)
    if (stack->id == id) return stack;
  return nullptr;
}

GoodsVoList GoodsModel::GetListByType(int32_t type) const {
  GoodsVoList out;
  for (const auto& stack : list)
    if (stack->basic && stack->basic->type == type) out.push_back(stack);
  // Sorts the result only, so the bag keeps its order; being stable, it leaves stacks that share
  // an id in bag order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->id > b->id; });
  return out;
}
