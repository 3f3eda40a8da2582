/*
 * Draws one skill as a list cell and sends its button press to the skill model. SetData stores the
 * shared record and UpdateView writes the widgets from it, so a press is redrawn through the same
 * path after SkillModel::UpLevel. The text helpers at the top are free functions that take plain
 * values or widgets, not a SkillItem.
 */
#include "growth/skills/SkillItem.h"

#include "framework/economy/GoodsModel.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/SoundBase.h"
#include "growth/hero/HeroModel.h"
#include "growth/skills/GrowthText.h"

REGISTER_COMPONENT(SkillItem);

std::string HeroLevelNeeded(int64_t level) { return FormatText("英雄等级达到{0}级", {std::to_string(level)}); }

std::string TrainingName(const std::string& name, int32_t lv) {
  if (lv == 0) return FormatText("{0}  {1}", {name, "(未修炼)"});
  return FormatText("{0}  (Lv.{1})", {name, std::to_string(lv)});
}

std::string TrainingLine(const engine::Text* nameTxt, const engine::Button* btn, const engine::Text* btnTxt,
                         const engine::Text* price, const engine::Text* txt) {
  std::string out = nameTxt->text;
  if (btn->node()->activeSelf()) out += "  " + btnTxt->text;
  if (price->node()->activeSelf() && !price->text.empty()) out += " " + price->text;
  return out + "  " + txt->text;
}

void SkillItem::Bind(engine::Binder& b) {
  b.Bind("pic", pic);
  b.Bind("nameTxt", nameTxt);
  b.Bind("txt", txt);
  b.Bind("price", price);
  b.Bind("btn", btn);
  b.Bind("btnTxt", btnTxt);
}

void SkillItem::Awake() {
  btn->onClick.AddListener([this] { OnClickUp(); });
}

void SkillItem::SetData(std::shared_ptr<SkillVo> data) {
  vo = std::move(data);
  UpdateView();
}

void SkillItem::UpdateView() {
  if (!vo) return;
  const SkillVo& s = *vo;
  pic->sprite = "Skill/Icon/" + std::to_string(s.id);
  pic->node()->SetActive(true);
  const bool top = s.lv >= SkillVo::MAX_LV;
  btn->node()->SetActive(!top);
  price->node()->SetActive(!top);
  nameTxt->text = TrainingName(s.basic->name, s.lv);
  // Level 0 is tested first because 0 % 10 is also 0: level 0 reads 修炼, level 20 reads 进阶 and
  // level 21 reads 升级.
  btnTxt->text = s.lv == 0 ? "修炼" : s.lv % 10 == 0 ? "进阶" : "升级";
  const int32_t heroLevel = HeroModel::HeroLevel();
  // The hero level outranks the price: a skill at level 30 under a hero of level 30 asks for hero
  // level 31 instead of showing a cost.
  if (heroLevel < s.basic->level) {
    price->text = HeroLevelNeeded(s.basic->level);
  } else if (int64_t{heroLevel} < int64_t{s.lv} + 1) {
    price->text = HeroLevelNeeded(int64_t{s.lv} + 1);
  } else if (s.lv == 0 || s.lv % 10 != 0) {
    price->text = NumberUtil::Thousands(s.UpPrice());
  } else {
    const std::optional<int32_t> need = SkillModel::AdvNum(s.lv);
    const std::string goods = ColorUtil::SetTextStrColor(GoodsModel::GetBasic(s.basic->gid)->name, COLOR_TYPE::red);
    // A level without a count leaves the text empty, and TrainingLine then skips it.
    price->text = need ? FormatText("{0}x{1}", {goods, std::to_string(*need)}) : std::string();
  }
  txt->text = s.Describe();
}

void SkillItem::OnClickUp() {
  if (!vo) return;
  const std::shared_ptr<SkillVo> skill = vo;  // a list refresh during the upgrade may hand the cell another
  const UpResult result = SkillModel::Ist().UpLevel(skill);
  // A toast means nothing was paid or raised, so the cell stays as drawn.
  if (result == UpResult::toast) return;
  if (result == UpResult::done)
    if (SoundBase* sound = SoundBase::Ist()) sound->PlaySound(sound->stren);
  UpdateView();
  // The hero is recomputed last, and only when a level was really gained.
  if (result == UpResult::done) HeroModel::Ist().UpdateHero();
}

void SkillItem::SetIsHide(bool value) {
  if (value) vo.reset();
  PooledCell::SetIsHide(value);
}

std::string SkillItem::Describe() const {
  if (!vo) return {};
  return TrainingLine(nameTxt, btn, btnTxt, price, txt);
}
