/*
 * Keeps a fighter's buffs and their summed stats in step: the methods that change the list end in
 * Calculate, which rebuilds the sum from zero, so a removed buff needs no subtraction. A talent
 * without a buff changes nothing.
 */
#include "combat/fight/BuffList.h"

#include <algorithm>
#include <limits>

#include "growth/talents/TalentModel.h"

void BuffList::Calculate() {
  ResetValue();
  for (const auto& buff : list) AddValue(buff.get());
}

void BuffList::AddBuff(const std::shared_ptr<TalentVo>& talent) {
  std::shared_ptr<BuffVo> buff = TalentModel::CoverBuffVo(talent);
  if (!buff) return;
  auto same = std::find_if(list.begin(), list.end(), [&](const auto& b) { return b->id == buff->id; });
  // The new count wins even when it is shorter: 3 turns left and a new 2 give 2.
  if (same != list.end()) (*same)->turns = buff->turns;
  else list.push_back(std::move(buff));
  Calculate();
}

void BuffList::BuffTurn() {
  // Walking from the end keeps an erase from shifting entries not yet visited; a buff with 1 turn
  // left goes in this call.
  for (size_t i = list.size(); i-- > 0;) {
    BuffVo& b = *list[i];
    if (b.turns > std::numeric_limits<int32_t>::min()) --b.turns;
    if (b.turns <= 0) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  Calculate();
}

std::vector<BuffIconVo> BuffList::BuffIcons() const {
  std::vector<BuffIconVo> icons;
  BuffIcons(icons);
  return icons;
}

void BuffList::BuffIcons(std::vector<BuffIconVo>& out) const {
  out.clear();
  out.reserve(list.size());
  for (const auto& b : list) out.emplace_back(b->icon, b->turns);
}

void BuffList::DelBuff(int32_t id) {
  std::erase_if(list, [id](const auto& b) { return b->id == id; });
  Calculate();
}

void BuffList::CleanNegative() {
  std::erase_if(list, [](const auto& b) { return b->buffType == BUFF_TYPE::negative; });
  Calculate();
}

std::vector<int32_t> BuffList::BuffIds() const {
  std::vector<int32_t> ids;
  ids.reserve(list.size());
  for (const auto& b : list) ids.push_back(b->id);
  return ids;
}
