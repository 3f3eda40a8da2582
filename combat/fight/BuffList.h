#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/fight/BuffVo.h"
#include "combat/views/BuffIconVo.h"
#include "framework/data/BasePro.h"

class TalentVo;

// A fighter's active buffs, in the order they were added. Its own stat block is the sum of
// theirs, as of the last Calculate.
class BuffList : public BasePro {
 public:
  std::vector<std::shared_ptr<BuffVo>> list;

  // Resets the block and adds every buff's block, in list order.
  void Calculate();
  // The talent's buff: a buff of the same id already in the list only has its turns set to the
  // new count (its stats stay); otherwise the buff is appended. Then Calculate.
  void AddBuff(const std::shared_ptr<TalentVo>& talent);
  // One turn passes: from the last buff to the first, each loses a turn and goes at 0 or less.
  // Then Calculate.
  void BuffTurn();
  // One marker per buff, in list order.
  std::vector<BuffIconVo> BuffIcons() const;
  // The same markers into out, keeping its buffer.
  void BuffIcons(std::vector<BuffIconVo>& out) const;
  // Removes every buff of the id, then Calculate.
  void DelBuff(int32_t id);
  // Removes every negative buff, then Calculate.
  void CleanNegative();
  std::vector<int32_t> BuffIds() const;
  // Taking damage does not end sleep.
  void DelSleep() {}
};
