#pragma once
#include <cstdint>
#include <memory>

#include "combat/stages/MapVo.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/ui/CellList.h"

inline const engine::TemplatePath kBossMapItemTemplate("UI/Items/BossMapItem");

// One boss map of the list: name, level, respawn time, the locked mark; pressing the cell
// challenges the boss, its buttons respawn it by an advert or sweep it.
class BossMapItem : public PooledCell {
 public:
  engine::Text* nameTxt = nullptr;
  engine::Text* levelTxt = nullptr;
  engine::Text* timeTxt = nullptr;
  engine::Button* cellBtn = nullptr;
  engine::Button* flashBtn = nullptr;
  engine::Button* raidBtn = nullptr;
  engine::Node* unOpenBox = nullptr;
  std::shared_ptr<MapVo> vo;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  // Shown, the time line follows the one-second timer and the map's own updates.
  void OnEnable() override;
  void OnDisable() override;
  // Hiding also drops the map.
  void SetIsHide(bool value) override;
  void SetData(std::shared_ptr<MapVo> data);
  void RefreshView();
  void RefreshTime();
  void OnUpdateVo(std::shared_ptr<MapVo> data);
  // Challenge: the request to enter the map.
  void OnClick();
  // Instant respawn, by an advert once the boss has been killed.
  void OnClick_Flash();
  // Sweep: the boss's drop, experience and a challenge, without a fight.
  void OnClick_Raid();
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
