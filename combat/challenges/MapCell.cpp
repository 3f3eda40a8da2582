/*
 * Draws a map's name, level line and boss countdown in a pooled cell, leaving the level text and
 * both button actions to derived classes. SetData stores the map and redraws everything; after
 * that the timer refreshes only the time line, and a map update replaces the data if its id
 * matches.
 */
#include "combat/challenges/MapCell.h"

#include <cstdint>
#include <utility>

#include "combat/stages/MapModel.h"
#include "framework/core/TimerModel.h"
#include "framework/ui/ColorUtil.h"

void MapCell::Bind(engine::Binder& b) {
  b.Bind("nameTxt", nameTxt);
  b.Bind("levelTxt", levelTxt);
  b.Bind("timeTxt", timeTxt);
  b.Bind("cellBtn", cellBtn);
  b.Bind("flashBtn", flashBtn);
}

void MapCell::Awake() {
  cellBtn->onClick.AddListener([this] { OnClick(); });
  flashBtn->onClick.AddListener([this] { OnClick_Flash(); });
}

void MapCell::OnEnable() {
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &MapCell::RefreshTime);
  MapModel::event_updateVo.Add(this, &MapCell::OnUpdateVo);
}

void MapCell::OnDisable() {
  TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &MapCell::RefreshTime);
  MapModel::event_updateVo.Remove(this, &MapCell::OnUpdateVo);
}

void MapCell::SetIsHide(bool value) {
  // Dropped before the cell is hidden, so a waiting cell matches no update and keeps no map alive.
  if (value) vo.reset();
  PooledCell::SetIsHide(value);
}

void MapCell::SetData(std::shared_ptr<MapVo> data) {
  vo = std::move(data);
  RefreshView();
}

void MapCell::RefreshView() {
  const bool has = vo && vo->basic;
  nameTxt->text = has ? vo->basic->name : "";
  levelTxt->text = has ? LevelLine(*vo->basic) : "";
  // Called directly so that a new map's time shows at once instead of at the next tick.
  RefreshTime();
}

void MapCell::RefreshTime() {
  if (!vo) {
    timeTxt->text = "";
    return;
  }
  const int64_t left = int64_t{vo->ftime} - TimerModel::NowTime();
  // Once the time has run out, the line announces the boss, unless isActive is 0, which leaves it
  // blank.
  if (left > 0) timeTxt->text = ColorUtil::SetTextStrColor(TimerModel::TimeHHMM(left), COLOR_TYPE::red);
  else timeTxt->text = vo->isActive == 0 ? "" : "BOSS已刷新";
}

void MapCell::OnUpdateVo(std::shared_ptr<MapVo> data) {
  if (!vo || !data || data->id != vo->id) return;
  SetData(std::move(data));
}

bool MapCell::ClearUnsetTime() {
  // Also false without a map. A time already 0 counts as unset and returns true.
  if (!vo || vo->ftime > 30) return false;
  vo->ftime = 0;
  RefreshTime();
  return true;
}
