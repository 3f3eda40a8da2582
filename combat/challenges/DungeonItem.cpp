/*
 * Shows one dungeon type's state and lets the player enter it. While enabled it holds the
 * DungeonVo it got from DungeonModel, redraws every second for the countdown and again when the
 * model announces a change to that type. Entering is left to the model, and the panel closes only
 * if the model accepts.
 */
#include "combat/challenges/DungeonItem.h"

#include <string>

#include "combat/challenges/AdventureManager.h"
#include "combat/stages/MapModel.h"
#include "framework/core/TimerModel.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"

REGISTER_COMPONENT(DungeonItem);

void DungeonItem::Bind(engine::Binder& b) {
  b.Bind("nameTxt", nameTxt);
  b.Bind("lv", lv);
  b.Bind("txt", txt);
  b.Bind("powerTxt", powerTxt);
  b.Bind("red", red);
  b.Bind("intoBtn", intoBtn);
  b.Bind("downBtn", downBtn);
  b.Value("type", type);
}

void DungeonItem::Awake() {
  intoBtn->onClick.AddListener([this] { OnClick(); });
  downBtn->onClick.AddListener([this] { OnClickDown(); });
}

void DungeonItem::OnEnable() {
  DungeonModel::event_updateVo.Add(this, &DungeonItem::UpdateData);
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &DungeonItem::OnTimer);
  // Fetched on every enable, because updates sent while the entry was disabled did not reach it.
  // The model creates the state if the type has none yet.
  vo = DungeonModel::Ist().GetDungeon(type);
  UpdateView();
}

void DungeonItem::OnDisable() {
  DungeonModel::event_updateVo.Remove(this, &DungeonItem::UpdateData);
  TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &DungeonItem::OnTimer);
}

void DungeonItem::OnTimer() { UpdateView(); }

void DungeonItem::UpdateData(std::shared_ptr<DungeonVo> data) {
  // The event is shared by all dungeon types, so states of other types are dropped here.
  if (!data || !vo || data->type != vo->type) return;
  vo = std::move(data);
  UpdateView();
}

void DungeonItem::UpdateView() {
  if (!vo) {
    nameTxt->text = "";
    txt->text = "";
    red->SetActive(false);
    return;
  }
  const Base_dungeon& basic = *vo->basic;
  nameTxt->text = MapModel::GetBasic(basic.mapid)->name;
  lv->text = "Lv." + std::to_string(basic.level);
  powerTxt->text = "推荐战力：" + std::to_string(basic.power);
  std::string line = "可挑战次数：" + ColorUtil::SetTextStrColor(std::to_string(vo->num) + "次\n", COLOR_TYPE::green);
  // The countdown appears only below the maximum, as ts has no meaning for a full state. The
  // subtraction is done in 64 bits: a ts of 1000 at second 400 leaves 600 seconds.
  if (vo->num < basic.maxnum)
    line += "(" + TimerModel::TimeHHMM(static_cast<int64_t>(vo->ts) - TimerModel::NowTime()) + "后次数+1)";
  txt->text = line;
  red->SetActive(vo->num > 0);
}

void DungeonItem::OnClick() {
  // A refused entry has already shown its message, and the panel stays open.
  if (vo && DungeonModel::Ist().IntoDungeon(vo->type)) AdventureManager::Ist().CloseAdventurePanel();
}

void DungeonItem::OnClickDown() {
  if (vo && vo->basic->level == 10) MessageModel::Show("已降至最低难度");
}
