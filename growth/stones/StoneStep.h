#pragma once
#include <cstdint>
#include <memory>

// What the stone records share: the check and the payment of one step, whose cost and level gate
// come from the row of the level being reached.
namespace stones {

// 1 without a next row, 2 when the bag holds fewer than snum of goods stid (or the cost is
// negative), 3 when the row's level is above the hero's level, else 0.
int32_t CheckStep(bool hasNext, int32_t stid, int32_t snum, int32_t level);
template <class R>
int32_t CheckStep(const R* next) {
  return next ? CheckStep(true, next->stid, next->snum, next->level) : CheckStep(false, 0, 0, 0);
}

// Takes snum of goods stid from the bag; false, and nothing taken, when the bag refuses. A step
// that costs nothing takes nothing.
bool PayStep(int32_t stid, int32_t snum);

// The record as the shared pointer that holds it, so that the change event carries the record
// itself; a record held by no shared pointer is passed without ownership.
template <class T>
std::shared_ptr<T> Self(T* record) {
  std::shared_ptr<T> held = record->weak_from_this().lock();
  return held ? held : std::shared_ptr<T>(std::shared_ptr<T>(), record);
}

}  // namespace stones
