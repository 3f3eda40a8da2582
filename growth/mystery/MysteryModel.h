#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BasePro.h"
#include "growth/mystery/MysteryVo.h"

// The mystery items: the worn-set event, the hero's stat source and the box build's entry.
// INTERIM: the mystery items are not built; CalcHeromystery returns no stats, MakeMysteryByBox null, MakesItems false.
class MysteryModel : public Singleton<MysteryModel> {
 public:
  static inline JXEventType<> event_mysteryChange;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_mysteryChange.Clear(); });

  // The sum of the worn items' stats.
  BasePro CalcHeromystery() const { return BasePro(); }

  // The item a used mystery box makes, of quality miniColor and slot type _type (0: any).
  std::shared_ptr<MysteryVo> MakeMysteryByBox(int32_t miniColor, int32_t _type) { return nullptr; }
  // Whether MakeMysteryByBox makes items: until it does, a mystery box is not to be used up.
  bool MakesItems() const { return false; }

 private:
  friend class Singleton<MysteryModel>;
  MysteryModel() = default;
};
