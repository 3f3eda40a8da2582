#pragma once

#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BasePro.h"

// The mystery items. Only the worn-set event and the hero's stat source so far: nothing is
// worn until the mystery items are built.
class MysteryModel : public Singleton<MysteryModel> {
 public:
  static inline JXEventType<> event_mysteryChange;

  // The sum of the worn items' stats: none yet.
  BasePro CalcHeromystery() const { return BasePro(); }

 private:
  friend class Singleton<MysteryModel>;
  MysteryModel() = default;
};
