/*
 * Draws the stone and badge slots and opens the matching upgrade window on a press. The base class
 * runs the drawing and asks the kind for its name, icon and upgrade check. A slot listens to its
 * model's event only while enabled, and a change to the record it shows leads back to UpdateView.
 */
#include "growth/stones/StoneSlot.h"

#include "framework/ui/MessageModel.h"
#include "framework/ui/SoundBase.h"
#include "growth/stones/SpecialManager.h"

REGISTER_COMPONENT(AtkStone);
REGISTER_COMPONENT(DefStone);
REGISTER_COMPONENT(LifeStone);
REGISTER_COMPONENT(Gbadge);

namespace {
void PlayClick() {
  // Without a sound component the press is silent.
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->click);
}
}  // namespace

void StoneSlot::Bind(engine::Binder& b) {
  b.Bind("colorBg", colorBg);
  b.Bind("pic", pic);
  b.Bind("nameTxt", nameTxt);
  b.Bind("stren", stren);
  b.Bind("red", red);
  b.Value("showName", showName);
  b.Value("showUpTip", showUpTip);
}

void StoneSlot::Awake() {
  if (auto* button = node()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

// The redraw catches up on changes raised while the slot was disabled and not subscribed.
void StoneSlot::OnEnable() {
  Subscribe();
  UpdateView();
}

void StoneSlot::OnDisable() { Unsubscribe(); }

void StoneSlot::UpdateView() {
  nameTxt->text.clear();
  stren->text.clear();
  // An empty slot keeps its node but hides frame, icon and dot; the texts were cleared above.
  if (!HasRecord()) {
    colorBg->node()->SetActive(false);
    ShowIcon(false);
    ShowRed(false);
    return;
  }
  colorBg->sprite = "Goods/color_3";
  if (showName) nameTxt->text = Name();
  colorBg->node()->SetActive(true);
  ShowIcon(true);
  // Only 0 lights the dot; short goods (2) or too low a hero level (3) leave it off.
  ShowRed(CheckUp() == 0);
}

void StoneSlot::ShowRed(bool on) {
  if (IsOther()) return;
  const bool shown = on && showUpTip;
  red->SetActive(shown);
  // Runs on each redraw that shows the dot; a defence stone gives the hint at level 4 but not at
  // level 5.
  if (shown && HintBubble()) MessageModel::ShowMiniTips("点击这里打开升级界面", node(), 280, 150, 0, 40);
}

void StoneSlot::SetIsHide(bool value) {
  // A slot shown again later stays blank until SetData gives it a new record.
  if (value) Forget();
  PooledCell::SetIsHide(value);
}

std::string StoneSlot::Describe() const { return HasRecord() ? Name() : std::string(); }

void AtkStone::Bind(engine::Binder& b) {
  StoneSlot::Bind(b);
  b.Value("type", type);
}

// Level 3 without a row reads "Lv.3".
std::string AtkStone::Name() const {
  // A level without a row still shows its level, with no stone name.
  return (vo && vo->basic ? vo->basic->name : std::string()) + "Lv." + std::to_string(Level());
}

void AtkStone::ShowIcon(bool shown) {
  // The row is tested before its icon is read; an icon of 12 gives the sprite "Goods/12".
  const bool icon = shown && vo && vo->basic;
  if (icon) pic->sprite = "Goods/" + std::to_string(vo->basic->icon);
  pic->node()->SetActive(icon);
}

void AtkStone::OnClick() {
  // A null vo is allowed here: the manager then falls back to the hero's first attack stone.
  SpecialManager::Ist().OpenUIAtkStone(vo);
  PlayClick();
}

void DefStone::OnClick() {
  SpecialManager::Ist().OpenUIDefStone(vo);
  PlayClick();
}

void LifeStone::OnClick() {
  SpecialManager::Ist().OpenUILifeStone(vo);
  PlayClick();
}

void Gbadge::OnClick() {
  SpecialManager::Ist().OpenUIGbadge(vo);
  PlayClick();
}
