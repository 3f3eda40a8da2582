/*
 * Draws one talent in a list cell and carries the upgrade press to the model. SetData stores the
 * record and UpdateView turns it into widgets, returning at once when the cell holds none. A press
 * goes through TalentModel::UpLevel, and its result decides whether the cell redraws, plays the
 * sound and recomputes the hero.
 */
#include "growth/talents/TalentItem.h"

#include "framework/ui/NumberUtil.h"
#include "framework/ui/SoundBase.h"
#include "growth/hero/HeroModel.h"
#include "growth/skills/SkillItem.h"

REGISTER_COMPONENT(TalentItem);

void TalentItem::Bind(engine::Binder& b) {
  b.Bind("pic", pic);
  b.Bind("nameTxt", nameTxt);
  b.Bind("txt", txt);
  b.Bind("price", price);
  b.Bind("btn", btn);
  b.Bind("btnTxt", btnTxt);
}

void TalentItem::Awake() {
  btn->onClick.AddListener([this] { OnClickUp(); });
}

void TalentItem::SetData(std::shared_ptr<TalentVo> data) {
  vo = std::move(data);
  UpdateView();
}

void TalentItem::UpdateView() {
  if (!vo) return;
  const TalentVo& t = *vo;
  pic->sprite = "Talent/Icon/" + std::to_string(t.basic->icon);
  pic->node()->SetActive(true);
  // Level 5 is TalentVo::MAX_LV, so button and price disappear there.
  const bool top = t.lv > 4;
  btn->node()->SetActive(!top);
  price->node()->SetActive(!top);
  nameTxt->text = TrainingName(t.basic->name, t.lv);
  btnTxt->text = t.lv == 0 ? "修炼" : "升级";
  const int32_t heroLevel = HeroModel::HeroLevel();
  // The talent's current level row is tested before the next one, and the page price shows only
  // when neither asks for a higher hero level.
  if (heroLevel < t.data->need) price->text = HeroLevelNeeded(t.data->need);
  else if (t.next && heroLevel < t.next->need) price->text = HeroLevelNeeded(t.next->need);
  else price->text = "高级功法残页x" + NumberUtil::Thousands(t.UpPrice());
  txt->text = t.Describe();
}

void TalentItem::OnClickUp() {
  if (!vo) return;
  const std::shared_ptr<TalentVo> talent = vo;  // a list refresh during the upgrade may hand the cell another
  const UpResult result = TalentModel::Ist().UpLevel(talent);
  // A toast result means no free point was left and nothing changed, so no redraw is needed.
  if (result == UpResult::toast) return;
  if (result == UpResult::done)
    if (SoundBase* sound = SoundBase::Ist()) sound->PlaySound(sound->stren);
  UpdateView();
  // The fight takes the hero's talent lists when it rebuilds the hero's fighter: a talent
  // trained from a list built since then fights from now on.
  if (result == UpResult::done) HeroModel::Ist().UpdateHero();
}

void TalentItem::SetIsHide(bool value) {
  // Dropping the record makes a pooled cell ignore redraws and presses until SetData fills it
  // again.
  if (value) vo.reset();
  PooledCell::SetIsHide(value);
}

std::string TalentItem::Describe() const {
  if (!vo) return {};
  return TrainingLine(nameTxt, btn, btnTxt, price, txt);
}
