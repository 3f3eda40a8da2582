#pragma once
#include <memory>
#include <string>

#include "combat/stages/MapVo.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"

// A pooled cell of one map with a boss: its name, level line and the time until the boss comes
// back. Pressing the cell challenges the boss; its time button clears a time never set.
class MapCell : public PooledCell {
 public:
  engine::Text* nameTxt = nullptr;
  engine::Text* levelTxt = nullptr;
  engine::Text* timeTxt = nullptr;
  engine::Button* cellBtn = nullptr;
  engine::Button* flashBtn = nullptr;
  std::shared_ptr<MapVo> vo;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  // Shown, the time line follows the one-second timer and the map's own updates.
  void OnEnable() override;
  void OnDisable() override;
  // Hiding also drops the map.
  void SetIsHide(bool value) override;
  void SetData(std::shared_ptr<MapVo> data);
  virtual void RefreshView();
  void RefreshTime();
  void OnUpdateVo(std::shared_ptr<MapVo> data);
  virtual void OnClick() = 0;
  virtual void OnClick_Flash() = 0;

 protected:
  // The level line of a map row.
  virtual std::string LevelLine(const Base_map& row) const = 0;
  // A time of 30 or less is no respawn time (those are Unix times): it becomes 0 and the time
  // line is redrawn. False when a respawn time is set.
  bool ClearUnsetTime();
};
