#include "growth/talents/TalentModel.h"

#include "combat/fight/BuffVo.h"

TalentVo::TalentVo(int32_t id, int32_t lv)
    : id(id), lv(lv), basic(TalentModel::GetBasic(id)), data(TalentModel::GetLevelBasic(id, lv)) {}

std::shared_ptr<BuffVo> TalentModel::CoverBuffVo(const std::shared_ptr<TalentVo>& talent) {
  if (!talent) return nullptr;
  auto buff = std::make_shared<BuffVo>(talent->id);
  buff->AddValue(talent->data.get());
  buff->icon = talent->basic ? talent->basic->icon : 0;
  const int32_t turn = talent->basic ? talent->basic->turn : 0;
  const int32_t ut = talent->data ? talent->data->ut : 0;
  // A 32-bit sum, wrapping as the data's own sums do.
  buff->turns = static_cast<int32_t>(static_cast<uint32_t>(turn) + static_cast<uint32_t>(ut));
  return buff;
}
