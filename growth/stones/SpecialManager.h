#pragma once
#include <memory>

#include "framework/core/Singleton.h"

class AtkStoneVo;
class DefStoneVo;
class LifeStoneVo;
class GbadgeVo;
class UIAtkStone;
class UIDefStone;
class UILifeStone;
class UIGbadge;

// Opens the upgrade windows of the stones and the badge. Each window is made on first use on the
// window layer and kept.
class SpecialManager : public BaseManager<SpecialManager> {
 public:
  UILifeStone* lifeStone = nullptr;
  UIDefStone* defStone = nullptr;
  UIGbadge* gbadge = nullptr;
  UIAtkStone* atkStone = nullptr;

  void Init() {}
  // Shows the window in front with the record; without one, with the hero's own (the first
  // attack stone for the attack window).
  void OpenUIAtkStone(std::shared_ptr<AtkStoneVo> vo);
  void OpenUIDefStone(std::shared_ptr<DefStoneVo> vo);
  void OpenUILifeStone(std::shared_ptr<LifeStoneVo> vo);
  void OpenUIGbadge(std::shared_ptr<GbadgeVo> vo);

 private:
  friend class Singleton<SpecialManager>;
  SpecialManager() = default;
};
