/*
 * Drives the hero window, which has an equipment view and a mystery view, one of them active at a
 * time. While enabled, a view listens to its models' events and refills its slots, texts and red
 * marks from them; when disabled it drops those listeners. Clicks don't alter the slots directly:
 * they go to EquipModel or MysteryModel, and the views redraw when the models raise their list
 * events. Clicking an empty slot opens a shared selection window with a handler that is taken off
 * again after the choice. The mystery view also runs the treasure box, whose times and counters
 * are statics of MysteryModel and AdvertModel.
 */
#include "growth/panels/HeroPanel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/adverts/AdvertModel.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/InventoryManager.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/Progress.h"
#include "framework/ui/SoundBase.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/SelectEquipList.h"
#include "growth/hero/HeroManager.h"
#include "growth/hero/HeroModel.h"
#include "growth/mystery/MysteryModel.h"
#include "growth/mystery/SelectMysteryList.h"
#include "growth/skills/SkillManager.h"
#include "growth/stones/StoneSlot.h"
#include "liveops/main_screen/OpenModel.h"
#include "liveops/vip/VipModel.h"

REGISTER_COMPONENT(HeroPanel);
REGISTER_COMPONENT(HeroEquip);
REGISTER_COMPONENT(UIHeroEquip);
REGISTER_COMPONENT(HeroMystery);
REGISTER_COMPONENT(UIHeroMystery);

namespace {

// Takes a pointer to a SoundBase member, so the clip is read only once an instance is known to
// exist; without one the call is silent.
void Play(std::string SoundBase::*clip) {
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->*clip);
}

// The tail has to close the colour tag itself, so a caller that passes its own, as the life
// regeneration line does, must include "</color>".
std::string White(const std::string& label, const std::string& value, const char* tail = "</color>\n") {
  return label + "<color='#ffffff'>" + value + tail;
}

// One line of the percentage stats: the stat in hundredths of a percent, shown whole.
std::string Percent(const char* label, int64_t hundredths) {
  // Integer division drops the fraction: 1250 shows as 12%, and 99 shows as 0%.
  return std::string(label) + "<color='#00ff00'>" + std::to_string(hundredths / 100) + "%</color>\n";
}

}  // namespace

// The panel.

void HeroPanel::Bind(engine::Binder& b) {
  b.Bind("equipView", equipView);
  b.Bind("mysteryView", mysteryView);
  b.Bind("tab1", tab1);
  b.Bind("tab2", tab2);
  b.Bind("closeBtn", closeBtn);
}

void HeroPanel::Awake() {
  tab1->onClick.AddListener([this] { OpenSubView(1); });
  tab2->onClick.AddListener([this] { OpenSubView(2); });
  closeBtn->onClick.AddListener([this] { Close(); });
}

// Each time the panel is enabled it starts on the equipment view, whichever tab was open before.
void HeroPanel::OnEnable() { Select(equipView); }

void HeroPanel::OnDestroy() {
  // The pointer is cleared only if it still names this panel, so destroying an old panel can't
  // wipe the registration of a newer one.
  if (HeroManager::Exists() && HeroManager::Ist().heroPanel == this) HeroManager::Ist().heroPanel = nullptr;
}

void HeroPanel::OpenSubView(int32_t index) {
  if (index == 1) {
    Select(equipView);
  } else if (index == 2) {
    // Below the required level the current view stays as it is and only the lock message appears.
    if (HeroModel::HeroLevel() >= OpenModel::mystery_lv) Select(mysteryView);
    else Alert::Show(OpenModel::LockTip(OpenModel::mystery_lv));
  }
}

void HeroPanel::Select(engine::Node* view) {
  // The other view is switched off before the chosen one is switched on, so the two are not active
  // together. A null view hides both.
  for (engine::Node* v : {equipView, mysteryView})
    if (v != view) v->SetActive(false);
  if (view) view->SetActive(true);
}

// Only deactivates the node; the panel and its listeners on the buttons stay for the next opening.
void HeroPanel::Close() { node()->SetActive(false); }

// The equipment view.

std::shared_ptr<EquipVo> HeroEquip::Best() const { return EquipModel::Ist().BestEquipOnBag(type); }

void UIHeroEquip::Bind(engine::Binder& b) {
  // Names count from 1 while the array counts from 0: equips[0] binds "equip1". The position says
  // nothing about the slot type, which is read from slot->type.
  for (size_t i = 0; i < equips.size(); ++i) b.Bind("equip" + std::to_string(i + 1), equips[i]);
  b.Bind("nameTxt", nameTxt);
  b.Bind("levelTxt", levelTxt);
  b.Bind("leftTxt", leftTxt);
  b.Bind("rightTxt", rightTxt);
  b.Bind("h_leftTxt", h_leftTxt);
  b.Bind("h_rightTxt", h_rightTxt);
  b.Bind("bestBtn", bestBtn);
  b.Bind("bestRed", bestRed);
  b.Bind("lifeStone", lifeStone);
  b.Bind("defStone", defStone);
  b.Bind("atkStone1", atkStone1);
  b.Bind("atkStone2", atkStone2);
  b.Bind("atkStone3", atkStone3);
  b.Bind("atkStone4", atkStone4);
  b.Bind("gbadge", gbadge);
  // Optional because the code below works without it, as it does without reinBtn and heroFigure.
  b.Optional("rankBtn", rankBtn);
  b.Optional("reinBtn", reinBtn);
  b.Bind("expBar", expBar);
  b.Optional("heroFigure", heroFigure);
  b.Bind("skillBtn", skillBtn);
  b.Bind("talentBtn", talentBtn);
}

void UIHeroEquip::Awake() {
  bestBtn->onClick.AddListener([this] { OnClickBestAll(); });
  skillBtn->onClick.AddListener([this] { OnClick_Skill(); });
  talentBtn->onClick.AddListener([this] { OnClick_Talent(); });
}

void UIHeroEquip::OnEnable() {
  EquipModel::event_updateList.Add(this, &UIHeroEquip::UpdateView);
  HeroModel::event_update.Add(this, &UIHeroEquip::UpdateAttr);
  UpdateView();
  // Visibility by hero level is settled here and not in UpdateView, so a level gained while the
  // view is open counts from the next enabling.
  const int32_t level = HeroModel::HeroLevel();
  lifeStone->node()->SetActive(level >= STONE_LV);
  defStone->node()->SetActive(level >= STONE_LV);
  gbadge->node()->SetActive(level >= GBADGE_LV);
  for (AtkStone* s : {atkStone1, atkStone2, atkStone3, atkStone4}) s->node()->SetActive(level >= ATK_STONE_LV);
}

void UIHeroEquip::OnDisable() {
  EquipModel::event_updateList.Remove(this, &UIHeroEquip::UpdateView);
  HeroModel::event_update.Remove(this, &UIHeroEquip::UpdateAttr);
}

void UIHeroEquip::UpdateView() {
  bool anyRed = false;
  for (HeroEquip* slot : equips) {
    slot->SetData(EquipModel::Ist().GetEquipUsed(slot->type));
    // UpdateView runs on every list change, so the handler is removed before it is added;
    // otherwise one click would call it several times.
    slot->Event_OnClick.Remove(this, &UIHeroEquip::OnClickEquip);
    slot->Event_OnClick.Add(this, &UIHeroEquip::OnClickEquip);
    anyRed = anyRed || slot->redPoint;
  }
  // Called before the hero check below because it makes its own. Without a hero, the slots and the
  // best button are still refreshed and the stones keep what they last showed.
  UpdateAttr();
  bestBtn->interactable = anyRed;
  bestRed->SetActive(anyRed);
  const auto& hero = HeroModel::Ist().data;
  if (!hero) return;
  lifeStone->SetData(hero->lifeStone);
  defStone->SetData(hero->defStone);
  atkStone1->SetData(hero->atkStone1);
  atkStone2->SetData(hero->atkStone2);
  atkStone3->SetData(hero->atkStone3);
  atkStone4->SetData(hero->atkStone4);
  gbadge->SetData(hero->gbadge);
}

void UIHeroEquip::UpdateAttr() {
  const auto& hero = HeroModel::Ist().data;
  if (!hero) return;
  const HeroVo& h = *hero;
  // An empty nickname leaves the text already in nameTxt.
  if (!ConfigManager::nickname.empty()) {
    std::string name = ConfigManager::nickname;
    if (VipModel::Ist().vip >= 1) name += ColorUtil::SetTextStrColor("  VIP", COLOR_TYPE::purple);
    nameTxt->text = name;
  }
  const bool top = h.level >= HeroVo::MAX_LV;
  levelTxt->text = White("等级: ", std::to_string(h.level) + (top ? "(满级)" : ""), "</color>\n") + "经验: \n";
  // At the top level there is no next level to measure against, so the bar is full and shows the
  // experience alone.
  if (top) {
    expBar->SetBar(1);
    expBar->SetText(std::to_string(h.exp));
  } else {
    // A hero read with level 0 has no experience limit: the bar stays empty.
    const float fraction = h.exp_lim != 0 ? static_cast<float>(h.exp) / static_cast<float>(h.exp_lim) : 0.0f;
    // For example, 250 of 1000 experience gives a fraction of 0.25 and the text "250/1000
    // (25.0%)".
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f", static_cast<double>(fraction * 100.0f));
    expBar->SetBar(fraction);
    expBar->SetText(std::to_string(h.exp) + "/" + std::to_string(h.exp_lim) + " (" + percent + "%)");
  }
  leftTxt->text = White("生命: ", std::to_string(h.mhp)) + White("攻击: ", std::to_string(h.atk));
  rightTxt->text =
      White("生命回复: ", std::to_string(h.hp_res), " / 5秒</color>\n") + White("防御: ", std::to_string(h.def));
  // Critical damage has a base of 20000 added for display, in 64 bits: a crit_atk of 1500 shows as
  // 215%, and 0 as 200%.
  h_leftTxt->text = Percent("追加命中: ", h.hit) + Percent("暴击概率: ", h.crit) +
                    Percent("暴击伤害: ", int64_t{h.crit_atk} + 20000) + Percent("生命加成: ", h.hp_per) +
                    Percent("攻击加成: ", h.atk_per) + Percent("伤害增加: ", h.hurt_add);
  h_rightTxt->text = Percent("闪避概率: ", h.dge) + Percent("暴击抵抗: ", h.ten) + Percent("暴伤减免: ", h.crit_def) +
                     Percent("防御加成: ", h.def_per) + Percent("减免伤害: ", h.hurt_rec);
}

void UIHeroEquip::OnClickEquip(HeroEquip* slot) {
  // Only an empty slot offers a selection; a click on a filled one is ignored here.
  if (!slot || slot->vo) return;
  SelectEquipList* list = SelectEquipList::Ist();
  if (!list) return;
  // The window may have been left without a choice, with the handler still attached, so it is
  // removed before being added again.
  list->Event_OnSelectData.Remove(this, &UIHeroEquip::OnSelectEquip);
  list->Event_OnSelectData.Add(this, &UIHeroEquip::OnSelectEquip);
  list->OpenView(EquipModel::Ist().GetEquipListByType(slot->type, HeroModel::HeroLevel()));
}

void UIHeroEquip::OnSelectEquip(std::shared_ptr<EquipVo> item) {
  if (item) EquipModel::Ist().OnEquip(item->id);
  // The window is shared, so the handler goes after one answer, even when the item is null. Exists
  // is asked first because there may be no window left to detach from.
  if (SelectEquipList::Exists()) SelectEquipList::Ist()->Event_OnSelectData.Remove(this, &UIHeroEquip::OnSelectEquip);
}

void UIHeroEquip::OnClickBestAll() {
  for (HeroEquip* slot : equips) {
    if (!slot->redPoint) continue;
    // The best item is looked up at the moment of wearing, so each slot is judged on the bag as
    // earlier slots left it; a mark with nothing better behind it changes nothing.
    if (auto best = EquipModel::Ist().BestEquipOnBag(slot->type)) EquipModel::Ist().OnEquip(best->id);
  }
}

void UIHeroEquip::OnClick_Skill() {
  Play(&SoundBase::openWindows);
  SkillManager::Ist().OpenSkillWindow();
}

void UIHeroEquip::OnClick_Talent() {
  Play(&SoundBase::openWindows);
  SkillManager::Ist().OpenTalentWindow();
}

// The mystery view.

void HeroMystery::OnClickUp() { Play(&SoundBase::openWindows); }

// Colour alone decides: with colour 3 worn and 4, 5, 5 in the bag, the first 5 is returned,
// whatever the levels.
std::shared_ptr<MysteryVo> HeroMystery::Best() const { return MysteryModel::Ist().BestMysteryOnBag(type); }

void UIHeroMystery::Bind(engine::Binder& b) {
  for (size_t i = 0; i < mysteries.size(); ++i) b.Bind("mystery" + std::to_string(i + 1), mysteries[i]);
  b.Bind("bestBtn", bestBtn);
  b.Bind("bestRed", bestRed);
  b.Bind("boxTxt", boxTxt);
  b.Bind("boxBtn", boxBtn);
  b.Bind("makeRed", makeRed);
  b.Bind("boxRed", boxRed);
  b.Bind("makeBtn", makeBtn);
}

void UIHeroMystery::Awake() {
  bestBtn->onClick.AddListener([this] { OnClickBestAll(); });
  boxBtn->onClick.AddListener([this] { OnClickOpenBox(); });
  makeBtn->onClick.AddListener([this] { OnClickMake(); });
}

void UIHeroMystery::OnEnable() {
  MysteryModel::event_updateList.Add(this, &UIHeroMystery::UpdateView);
  // OnDisable must ask for the same interval, 1000, to reach the timer this handler was added to.
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &UIHeroMystery::OnTimer);
  GoodsModel::event_updateList.Add(this, &UIHeroMystery::GoodsChange);
  // The three calls fill the view at once instead of waiting for the first event or tick.
  UpdateView();
  OnTimer();
  GoodsChange();
}

void UIHeroMystery::OnDisable() {
  MysteryModel::event_updateList.Remove(this, &UIHeroMystery::UpdateView);
  TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &UIHeroMystery::OnTimer);
  GoodsModel::event_updateList.Remove(this, &UIHeroMystery::GoodsChange);
}

void UIHeroMystery::UpdateView() {
  bool anyRed = false;
  for (HeroMystery* slot : mysteries) {
    slot->SetData(MysteryModel::Ist().GetMysteryUsed(slot->type));
    slot->Event_OnClick.Remove(this, &UIHeroMystery::OnClickMagic);
    slot->Event_OnClick.Add(this, &UIHeroMystery::OnClickMagic);
    anyRed = anyRed || slot->redPoint;
  }
  bestBtn->interactable = anyRed;
  bestRed->SetActive(anyRed);
}

void UIHeroMystery::GoodsChange() {
  // Looks at the ore alone: 5 silver lights the mark and 4 does not. Bag space plays no part in
  // it.
  makeRed->SetActive(GoodsModel::Ist().GetNum(MysteryModel::SILVER) >= MysteryModel::MAKE_NUM);
}

void UIHeroMystery::OnTimer() {
  const int64_t now = TimerModel::NowTime();
  // The order of the cases matters: a free box wins over both the daily limit and the cooldown,
  // and a used-up limit hides the countdown. With no free box and openings left, an advts 90 past
  // now shows a countdown of 90, and one equal to now shows the box as ready.
  if (now >= MysteryModel::ts) {
    boxTxt->text = "免费开启";
    boxRed->SetActive(true);
  } else if (AdvertModel::mystery_num >= AdvertModel::MAX_MYSTERY_NUM) {
    boxTxt->text = "已开完";
    boxRed->SetActive(false);
  } else if (const int64_t r = int64_t{MysteryModel::advts} - now; r <= 0) {
    boxTxt->text = "打开宝箱";
    boxRed->SetActive(true);
  } else {
    boxTxt->text = TimerModel::TimeShort(r);
    boxRed->SetActive(false);
  }
}

void UIHeroMystery::OnClickMagic(HeroMystery* slot) {
  if (!slot || slot->vo) return;
  SelectMysteryList* list = SelectMysteryList::Ist();
  if (!list) return;
  // Removed first for the same reason as in the equipment view: an earlier opening may have ended
  // without a choice.
  list->Event_OnSelectData.Remove(this, &UIHeroMystery::OnSelectMystery);
  list->Event_OnSelectData.Add(this, &UIHeroMystery::OnSelectMystery);
  list->OpenView(MysteryModel::Ist().GetMysteryListByType(slot->type));
}

void UIHeroMystery::OnSelectMystery(std::shared_ptr<MysteryVo> item) {
  if (item) MysteryModel::Ist().OnMystery(item);
  if (SelectMysteryList::Exists())
    SelectMysteryList::Ist()->Event_OnSelectData.Remove(this, &UIHeroMystery::OnSelectMystery);
}

void UIHeroMystery::OnClickBestAll() {
  for (HeroMystery* slot : mysteries) {
    if (!slot->redPoint) continue;
    if (auto best = MysteryModel::Ist().BestMysteryOnBag(slot->type)) MysteryModel::Ist().OnMystery(best);
  }
}

// A free box is given at once, without a question or a change to mystery_num. Otherwise the
// cooldown is checked, then the daily limit, and only then is the advert offered. The next free
// time is computed in 64 bits and capped at INT32_MAX, because ts has 32 bits.
void UIHeroMystery::OnClickOpenBox() {
  const int32_t now = TimerModel::NowTime();
  if (now >= MysteryModel::ts) {
    // The free opening of the day: the next one comes at the start of the next day.
    MysteryModel::ts = static_cast<int32_t>(std::min<int64_t>(int64_t{TimerModel::Today()} + 86400, INT32_MAX));
    // OpenMysteryBox also saves, so ts is moved on beforehand and the save is made with the free
    // opening already spent.
    MysteryModel::OpenMysteryBox();
    OnTimer();
    return;
  }
  if (now < MysteryModel::advts) {
    MessageModel::Show("宝箱冷却时间未到");
    return;
  }
  if (AdvertModel::mystery_num >= AdvertModel::MAX_MYSTERY_NUM) {
    Alert::Show("今日宝箱已开完");
    return;
  }
  const std::string question =
      "观看广告打开宝箱可获得:\n" + ColorUtil::SetTextStrColor("各类稀有矿石，", COLOR_TYPE::green) +
      ColorUtil::SetTextStrColor("有概率获得真银矿石", COLOR_TYPE::red) + "\n\n(今日还可以打开" +
      std::to_string(AdvertModel::MAX_MYSTERY_NUM - AdvertModel::mystery_num) + "个)";
  // The callback captures nothing, so it doesn't depend on this view still existing when it runs.
  // It counts the opening before OpenMysteryBox saves, and the button's text follows on the next
  // timer tick.
  AdvertModel::Offer(question, "确定", "取消", AdvertType::dun_magic, [] {
    ++AdvertModel::mystery_num;
    MysteryModel::OpenMysteryBox();
  });
  Play(&SoundBase::click);
}

// The builds live on the bag's mystery tab.
void UIHeroMystery::OnClickMake() {
  Play(&SoundBase::openWindows);
  InventoryManager::Ist().OpenInventoryPanel(3);
}

void UIHeroMystery::DataChangeEvent() { node()->SetActive(false); }
