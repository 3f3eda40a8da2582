#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "combat/challenges/MapCell.h"
#include "combat/stages/MapVo.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/ui/CellList.h"

inline const engine::TemplatePath kBossMapItemTemplate("UI/Items/BossMapItem");

// One boss map of the list: besides the map cell, the locked mark, a respawn bought by an
// advert and the sweep.
class BossMapItem : public MapCell {
 public:
  engine::Button* raidBtn = nullptr;
  engine::Node* unOpenBox = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void RefreshView() override;
  // Challenge: the request to enter the map.
  void OnClick() override;
  // Instant respawn, by an advert once the boss has been killed.
  void OnClick_Flash() override;
  // Sweep: the boss's drop, experience and a challenge, without a fight.
  void OnClick_Raid();

 protected:
  std::string LevelLine(const Base_map& row) const override;
};

// The boss view's list: every unlocked boss map in the hero's range up to the first locked
// one, and the line of challenges and sweeps left.
class BossMapList : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout = nullptr;
  engine::Text* numTxt = nullptr;
  engine::Button* buyBtn = nullptr;
  CellList<BossMapItem> cellList{ResourceType::Root, kBossMapItemTemplate};

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();
  void RefreshNum();
  // Buys five sweeps by an advert: seven a day, two minutes apart.
  void OnClick_Buy();

 private:
  void OnPlayAdvert(AdPlayType);
};

// The sweep itself, without the view; false when refused (a toast said why) and nothing changed.
bool RaidBoss(const MapVo& map);
