#include "growth/forge/ForgeModel.h"

#include <utility>

namespace {
// An empty row that still names its slot type, for a level without a row.
template <class R>
Row<R> EmptyOfType(int32_t type) {
  auto row = std::make_shared<R>();
  row->type = type;
  return row;
}
// 32-bit sums wrap as the stat block's own additions do.
int32_t Sum3(int32_t a, int32_t b, int32_t c) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b) + static_cast<uint32_t>(c));
}
}  // namespace

ForgeVo::ForgeVo()
    : base_stren(std::make_shared<const Base_stren>()),
      base_gem(std::make_shared<const Base_gem>()),
      base_soul(std::make_shared<const Base_soul>()),
      base_refine(std::make_shared<const Base_refine>()) {}

void ForgeVo::Config() {
  base_stren = ForgeModel::StrenBasic(type, stren, false);
  if (!base_stren) base_stren = EmptyOfType<Base_stren>(type);
  base_gem = ForgeModel::GemBasic(type, gem, false);
  if (!base_gem) base_gem = EmptyOfType<Base_gem>(type);
  base_soul = ForgeModel::SoulBasic(type, soul, false);
  if (!base_soul) base_soul = EmptyOfType<Base_soul>(type);
  base_refine = ForgeModel::RefineBasic(type, refine, false);
  if (!base_refine) base_refine = EmptyOfType<Base_refine>(type);
  Calculate();
}

void ForgeVo::Calculate() {
  ResetValue();
  atk = Sum3(base_stren->atk, base_gem->atk, base_refine->atk);
  def = Sum3(base_stren->def, base_gem->def, base_refine->def);
  mhp = Sum3(base_stren->mhp, base_gem->mhp, base_refine->mhp);
  AddValue(*base_soul);
}

std::shared_ptr<ForgeVo> ForgeVo::CopyData(const ForgeVo& vo) {
  auto copy = std::make_shared<ForgeVo>();
  copy->type = vo.type;
  copy->stren = vo.stren;
  copy->soul = vo.soul;
  copy->gem = vo.gem;
  copy->refine = vo.refine;
  copy->Config();
  return copy;
}

std::shared_ptr<ForgeVo> ForgeModel::GetData(int32_t type) const {
  for (const auto& vo : list)
    if (vo && vo->type == type) return vo;
  return std::make_shared<ForgeVo>();
}

std::shared_ptr<ForgeVo> ForgeModel::PrevData(int32_t type) const {
  if (prevVo && prevVo->type == type) return prevVo;
  return GetData(type);
}

void ForgeModel::SetData(ForgeList _list) {
  list = std::move(_list);
  const ForgeList snapshot = list;  // handlers may change the list
  for (const auto& vo : snapshot)
    if (vo) event_updateVo.Invoke(vo);
  event_updateList.Invoke();
}

void ForgeModel::SetData(const std::shared_ptr<ForgeVo>& vo) {
  if (!vo) return;
  AddData(vo);
  event_updateVo.Invoke(vo);
}

void ForgeModel::AddData(const std::shared_ptr<ForgeVo>& vo) {
  if (!vo) return;
  for (auto& slot : list) {
    if (slot && slot->type == vo->type) {
      slot = vo;
      return;
    }
  }
  list.push_back(vo);
}

Row<Base_stren> ForgeModel::StrenBasic(int32_t type, int32_t stren, bool default_data) {
  return ConfigData::GetBasic(ConfigData::strenDic, PairKey{type, stren}, default_data);
}
Row<Base_gem> ForgeModel::GemBasic(int32_t type, int32_t gem, bool default_data) {
  return ConfigData::GetBasic(ConfigData::gemDic, PairKey{type, gem}, default_data);
}
Row<Base_refine> ForgeModel::RefineBasic(int32_t type, int32_t lv, bool default_data) {
  return ConfigData::GetBasic(ConfigData::refineDic, PairKey{type, lv}, default_data);
}
Row<Base_soul> ForgeModel::SoulBasic(int32_t type, int32_t soul, bool default_data) {
  return ConfigData::GetBasic(ConfigData::soulDic, PairKey{soul, type}, default_data);
}
