#include "growth/stones/UIStone.h"

#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/SoundBase.h"
#include "growth/hero/HeroModel.h"
#include "growth/stones/SpecialManager.h"

REGISTER_COMPONENT(UIAtkStone);
REGISTER_COMPONENT(UIDefStone);
REGISTER_COMPONENT(UILifeStone);
REGISTER_COMPONENT(UIGbadge);

namespace {

constexpr const char* kClose = "</color>\n";
constexpr const char* kMagenta = "<color='#ff00ff'>";

// One side of a window: the level line, then stat and bonus lines, white labels on the left and
// green on the right.
struct Side {
  bool right;
  std::string text;

  Side(bool next, int32_t level) : right(next) { text = "<color='#ffba00'>等级 " + std::to_string(level) + kClose; }
  Side& Stat(const char* label, int64_t value) {
    text += std::string(right ? "<color='#00ff00'>" : "<color='#ffffff'>") + label + std::to_string(value) + kClose;
    return *this;
  }
  // A bonus in hundredths of a percent, shown in whole percent when it is 1 or more.
  Side& Bonus(const char* label, int32_t value, const char* close) {
    if (value >= 1) text += std::string(kMagenta) + label + std::to_string(value / 100) + close;
    return *this;
  }
};

std::string AtkSide(bool next, const Base_atkStone& row) {
  return Side(next, row.level)
      .Stat("攻击 ", row.atk)
      .Stat("防御 ", row.def)
      .Stat("生命 ", row.mhp)
      .Bonus("攻击 +", row.atk_per, "%</color>")
      .Bonus("防御 +", row.def_per, "%</color>\n")
      .Bonus("血量 +", row.hp_per, "%</color>\n")
      .Bonus("暴击 +", row.crit, "%</color>\n")
      .text;
}

std::string DefSide(bool next, const Base_defStone& row) {
  return Side(next, row.level)
      .Stat("攻击 ", row.atk)
      .Stat("防御 ", row.def)
      .Bonus("防御 +", row.def_per, "%</color>")
      .text;
}

std::string LifeSide(bool next, const Base_lifeStone& row) {
  return Side(next, row.level)
      .Stat("攻击 ", row.atk)
      .Stat("生命 ", row.mhp)
      .Stat("生命回复 ", row.hp_res)
      .Bonus("生命 +", row.hp_per, "%</color>")
      .text;
}

std::string BadgeSide(bool next, const GbadgeVo& badge) {
  return Side(next, badge.level).Stat("攻击 ", badge.atk).Stat("防御 ", badge.def).Stat("生命 ", badge.mhp).text;
}

// "需要{goods} {have}/{snum}", the count in red while it falls short.
template <class R>
std::string GoodsLine(const R& next) {
  const int64_t have = GoodsModel::Ist().GetBigNum(next.stid);
  std::string count = std::to_string(have);
  if (have < next.snum) count = ColorUtil::SetTextStrColor(count, COLOR_TYPE::red);
  return "需要" + GoodsModel::GetBasic(next.stid)->name + " " + count + "/" + std::to_string(next.snum);
}

// The defence and life stones' cost line: the hero level the step asks for while the hero is
// below it, else the goods.
template <class R>
std::string LevelOrGoodsLine(const R& next) {
  if (HeroModel::HeroLevel() < next.level)
    return ColorUtil::SetTextStrColor("需要英雄等级达到" + std::to_string(next.level), COLOR_TYPE::red);
  return GoodsLine(next);
}

// Clears the cost line; false when there is nothing more to write: no record, or another
// player's record (whose button is hidden).
template <class Vo>
bool StartCost(engine::Text* costTxt, engine::Button* btn, const std::shared_ptr<Vo>& vo) {
  costTxt->text.clear();
  if (!vo) return false;
  if (vo->other) {
    btn->node()->SetActive(false);
    return false;
  }
  return true;
}

// The manager forgets a window that goes with its scene.
template <class W>
void Forget(W*& slot, const W* window) {
  if (slot == window) slot = nullptr;
}

}  // namespace

void UIStone::Bind(engine::Binder& b) {
  b.Bind("leftTxt", leftTxt);
  b.Bind("rightTxt", rightTxt);
  b.Bind("btn", btn);
  b.Bind("costTxt", costTxt);
  b.Bind("closeBtn", closeBtn);
}

void UIStone::Awake() {
  btn->onClick.AddListener([this] { OnClick(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void UIStone::PlayUpLevel() {
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->upLevel);
}

void UIAtkStone::UpdateAttr() {
  if (!vo) return;
  const Base_atkStone empty;
  // A level without a row shows its level with no stats.
  if (vo->basic) leftTxt->text = AtkSide(false, *vo->basic);
  else leftTxt->text = Side(false, vo->level).Stat("攻击 ", 0).Stat("防御 ", 0).Stat("生命 ", 0).text;
  if (Row<Base_atkStone> next = AtkStoneModel::GetBasic(vo->type, vo->level + 1)) rightTxt->text = AtkSide(true, *next);
  else rightTxt->text = "<color='#ffba00'>已满级</color>";
}

void UIAtkStone::UpdateCost() {
  if (!StartCost(costTxt, btn, vo)) return;
  btn->node()->SetActive(true);
  if (Row<Base_atkStone> next = AtkStoneModel::GetBasic(vo->type, vo->level + 1)) costTxt->text = GoodsLine(*next);
}

void UIDefStone::UpdateAttr() {
  if (!vo) return;
  leftTxt->text = DefSide(false, *vo->basic);
  rightTxt->text = DefSide(true, *DefStoneModel::GetBasic(vo->level + 1, true));
}

void UIDefStone::UpdateCost() {
  if (!StartCost(costTxt, btn, vo)) return;
  btn->node()->SetActive(true);
  costTxt->text = LevelOrGoodsLine(*DefStoneModel::GetBasic(vo->level + 1, true));
}

void UILifeStone::UpdateAttr() {
  if (!vo) return;
  leftTxt->text = LifeSide(false, *vo->basic);
  rightTxt->text = LifeSide(true, *LifeStoneModel::GetBasic(vo->level + 1, true));
}

void UILifeStone::UpdateCost() {
  if (!StartCost(costTxt, btn, vo)) return;
  btn->node()->SetActive(true);
  costTxt->text = LevelOrGoodsLine(*LifeStoneModel::GetBasic(vo->level + 1, true));
}

void UIGbadge::OnEnable() { UpdateView(); }

void UIGbadge::UpdateAttr() {
  if (!vo) return;
  leftTxt->text = BadgeSide(false, *vo);
  rightTxt->text = BadgeSide(true, GbadgeVo(vo->level + 1));
}

void UIGbadge::UpdateCost() {
  if (!StartCost(costTxt, btn, vo)) return;
  const int32_t exp = vo->basic ? vo->basic->exp : 0;
  if (exp <= 0) return;
  btn->node()->SetActive(true);
  std::string cost = NumberUtil::Wan(exp);
  if (GameModel::Ist().gold < exp) cost = ColorUtil::SetTextStrColor(cost, COLOR_TYPE::red);
  costTxt->text = "需要" + cost + "金币";
}

void UIAtkStone::OnDestroy() { Forget(SpecialManager::Ist().atkStone, this); }
void UIDefStone::OnDestroy() { Forget(SpecialManager::Ist().defStone, this); }
void UILifeStone::OnDestroy() { Forget(SpecialManager::Ist().lifeStone, this); }
void UIGbadge::OnDestroy() { Forget(SpecialManager::Ist().gbadge, this); }
