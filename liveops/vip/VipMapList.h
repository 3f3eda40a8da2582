#pragma once
#include <string>

#include "combat/challenges/MapCell.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/ui/CellList.h"

inline const engine::TemplatePath kVipMapItemTemplate("UI/Items/VipMapItem");

// One VIP boss map: pressing it challenges the boss when an attempt is left and the VIP level
// is high enough.
class VipMapItem : public MapCell {
 public:
  // Refused with a toast (no attempt left) or an alert (VIP level too low); otherwise the
  // request to enter the map, announced only once the map was entered.
  void OnClick() override;
  // VIP bosses set no respawn time: this only redraws the time line.
  void OnClick_Flash() override;

 protected:
  std::string LevelLine(const Base_map& row) const override;
};

// The VIP boss maps, every one of them in table order, and the line of attempts and attempt
// purchases left today.
class VipMapList : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout = nullptr;
  engine::Text* numTxt = nullptr;
  engine::Button* buyBtn = nullptr;
  CellList<VipMapItem> cellList{ResourceType::Root, kVipMapItemTemplate};

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();
  void RefreshNum();
  // Buys one attempt by an advert, four times a day.
  void OnClick_Buy();

 private:
  void OnPlayAdvert(AdPlayType);
};
