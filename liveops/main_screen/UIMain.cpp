#include "liveops/main_screen/UIMain.h"

#include "framework/economy/GameModel.h"
#include "framework/ui/NumberUtil.h"
#include "growth/hero/HeroModel.h"

REGISTER_COMPONENT(UIMain);

void UIMain::Bind(engine::Binder& b) {
  b.Bind("gold", gold);
  b.Bind("gem", gem);
  b.Bind("voucher", voucher);
  b.Bind("level", level);
  b.Bind("power", power);
}

void UIMain::OnEnable() {
  GameModel::event_update.Add(this, &UIMain::Refresh);
  HeroModel::event_update.Add(this, &UIMain::Refresh);
  HeroModel::event_AddExp.Add(this, &UIMain::Refresh);
  Refresh();
}

void UIMain::OnDisable() {
  GameModel::event_update.Remove(this, &UIMain::Refresh);
  HeroModel::event_update.Remove(this, &UIMain::Refresh);
  HeroModel::event_AddExp.Remove(this, &UIMain::Refresh);
}

void UIMain::Refresh() {
  auto& w = GameModel::Ist();
  gold->text = NumberUtil::Wan(w.gold);
  gem->text = NumberUtil::Wan(w.gem);
  voucher->text = NumberUtil::Wan(w.voucher);
  const auto& hero = HeroModel::Ist().data;
  level->text = "Lv." + std::to_string(hero ? hero->level : 0);
  power->text = "战力 " + std::to_string(hero ? hero->power : 0);
}
