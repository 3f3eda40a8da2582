#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "growth/equipment/EquipVo.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroVo.h"
#include "growth/hero/ReinModel.h"
#include "growth/mystery/MysteryVo.h"

// Another player's character, rebuilt from a team snapshot. The record owns its lists and items;
// they are never added to the local player's models, and every item, stone and record that
// UpdateHero touches is marked `other` (shown read-only, never upgraded).
class OtherPlayerVo {
 public:
  std::string lk;  // player key
  std::string server;
  std::string nickname;
  std::string signature;
  int32_t time = 0;
  int32_t vip = 0;  // the saved VIP value, not the VIP level
  std::shared_ptr<ReinVo> rein;
  std::shared_ptr<HeroVo> hero;
  std::vector<std::shared_ptr<EquipVo>> equip;
  std::vector<std::shared_ptr<ForgeVo>> forge;
  std::vector<std::shared_ptr<MysteryVo>> mystery;
  std::vector<std::shared_ptr<ReinEquipVo>> reinEquip;
  std::optional<std::vector<int32_t>> skills;  // none unless the snapshot held an array

  // A level-0 rebirth record and a new level-1 hero.
  OtherPlayerVo();

  // Sums the worn equipment (each with its forge slot of that player), the worn mystery items,
  // the rebirth record and all rebirth equipment into the hero's blocks, then recomputes it.
  void UpdateHero();
  std::shared_ptr<HeroVo> ToHeroVo() const { return hero; }
  // The first worn item of the slot type, in list order; none when there is none.
  std::shared_ptr<EquipVo> GetEquipUsed(int32_t type) const;
  std::shared_ptr<MysteryVo> GetMysteryUsed(int32_t type) const;
};
