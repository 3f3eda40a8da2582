/*
 * Builds a buff from its talent's id, or copies one into a separate object whose turns then run on
 * their own.
 */
#include "combat/fight/BuffVo.h"

#include "growth/talents/TalentModel.h"

BuffVo::BuffVo(int32_t id) : id(id), basic(TalentModel::GetBasic(id)) {}

std::shared_ptr<BuffVo> BuffVo::Copy(const BuffVo& vo) {
  auto copy = std::make_shared<BuffVo>(vo.id);
  copy->AddValue(vo);
  copy->name = vo.name;
  copy->describe = vo.describe;
  copy->icon = vo.icon;
  copy->buffType = vo.buffType;
  copy->turns = vo.turns;
  return copy;
}
