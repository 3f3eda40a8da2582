/*
 * Turns the results of a fight into what one fighter's view displays. The battle screen pushes
 * values in; hit points stay in hp and mhp so that later changes can be drawn against the same
 * maximum, while actions and figure changes go out as events. SetHpProess has to run before
 * HpChange, which takes the maximum from it. Buff markers are kept in buffIdList and matched
 * against the fighter's current buffs whenever SetBuffs runs.
 */
#include "combat/views/UICharacter.h"

#include "combat/views/DamageNumberShow.h"
#include "combat/views/SkillName.h"
#include "engine/Template.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/Progress.h"

namespace {
const engine::TemplatePath kBuffIconTemplate("UI/Buff/BuffIcon");
}  // namespace

REGISTER_COMPONENT(UICharacter);

void UICharacter::Bind(engine::Binder& b) {
  b.Optional("born", born);
  b.Bind("damageNumberShow", damageNumberShow);
  b.Optional("skillName", skillName);
  b.Bind("skillContainer", skillContainer);
  b.Bind("hpProgress", hpProgress);
  b.Bind("nameTxt", nameTxt);
  b.Value("isMon", isMon);
  b.Bind("buffBox", buffBox);
  hpObj = node()->Find("Hp");
  // The height of the bar serves as the figure's height when SetBuffs places effects. It is read
  // once here, so moving "Hp" later does not move them; without that child they sit at height 0.
  roleHihgt = hpObj ? hpObj->localPosition.y : 0;
}

// Dividing as double keeps the fraction that integer division would drop: 50 of 200 gives 0.25.
// Values outside the range are clamped, so 300 of 200 gives 1 and -5 gives 0.
float UICharacter::Fill(int64_t value, int64_t max) {
  if (max <= 0) return 0;
  double f = static_cast<double>(value) / static_cast<double>(max);
  return static_cast<float>(f < 0 ? 0 : (f > 1 ? 1 : f));
}

void UICharacter::ShowHpText() {
  if (hpProgress) hpProgress->SetText(NumberUtil::HpStr(hp) + "/" + NumberUtil::HpStr(mhp));
}

void UICharacter::SetHpProess(int64_t hpValue, int64_t mhpValue) {
  hp = hpValue;
  mhp = mhpValue;
  if (hpProgress) hpProgress->SetBar(Fill(hp, mhp));
  ShowHpText();
}

// Uses the maximum stored by the last SetHpProess. Before that call mhp is 0 and the bar is drawn
// empty.
void UICharacter::HpChange(int64_t hpValue) {
  hp = hpValue;
  if (hpProgress) hpProgress->SetChange(-1, Fill(hp, mhp));
  ShowHpText();
}

void UICharacter::SetPos(float px, float py) {
  initX = px;
  initY = py;
  node()->localPosition = {px, py, 0};
}

void UICharacter::SetName(const std::string& txt) {
  if (nameTxt) nameTxt->text = txt;
}

// Types 4 and 5 show the bare name in their own colour. The others put the level first: type 2 at
// level 30 reads LV30, a space, then the name.
std::string UICharacter::MonsterName(const BattleUnit& vo) {
  if (vo.type == 4) return "<color='#FF7FF0'>" + vo.name + "</color>";
  if (vo.type == 5) return "<color='#FF0000'>" + vo.name + "</color>";
  std::string prefix =
      vo.type == 2 ? "<color='#ff00ff'>LV" : (vo.type == 3 ? "<color='#FF6600'>LV" : "<color='#FFFFFF'>LV");
  return prefix + std::to_string(vo.level) + " " + vo.name + "</color>";
}

void UICharacter::SetData(const std::shared_ptr<BattleUnit>& vo) {
  // Sent before the null check, so a view without a unit still takes its standing pose.
  event_act_change.Invoke(MTYPE::stand);
  if (born) {
    born->SetActive(true);
    // The view may go before the delay fires (the playback's views are made per battle).
    engine::NodeRef ref(born);
    TimerModel::Ist().Delay(1000)->Event_Time.Add([ref] {
      if (engine::Node* n = ref.get()) n->SetActive(false);
    });
  }
  if (!vo) return;
  // Units of a kind other than 2 get a name line at most and raise no figure event, so their
  // figure stays as it is.
  if (vo->kind != 2) {
    if (vo->kind == 1) {
      const std::string& nick = ConfigManager::nickname;
      SetName("<color='#FFC800'>" + (nick.empty() ? std::string("英雄") : nick) + "</color>");
    } else {
      SetName("");
    }
    return;
  }
  event_figure_change.Invoke(vo->assetsdata, vo->skin);
  SetName(MonsterName(*vo));
}

void UICharacter::Attack(int32_t skillId) {
  if (skillId != 0 && skillName) skillName->PlayAction(skillId);
  event_act_change.Invoke(skillId != 0 ? MTYPE::skill : MTYPE::atk);
}

void UICharacter::Buff(int32_t talentId, const std::vector<BuffIconVo>& buffs) {
  if (talentId != 0) SetBuffs(talentId, buffs);
}

// Works in two passes: markers whose id is no longer among the icons in data are removed, then
// addBuffId is added unless it is already shown. With markers 101 and 205, icons 101 and 307 and
// addBuffId 307, marker 205 goes, 101 stays and 307 is new.
void UICharacter::SetBuffs(int32_t addBuffId, const std::vector<BuffIconVo>& data) {
  for (size_t i = 0; i < buffIdList.size();) {
    const int32_t id = buffIdList[i].id;
    bool kept = false;
    for (const BuffIconVo& d : data)
      if (d.icon == id) {
        kept = true;
        break;
      }
    if (kept) {
      // Zeroing the id stops the second pass from adding a duplicate marker.
      if (id == addBuffId) addBuffId = 0;
      ++i;
      continue;
    }
    if (engine::Node* o = buffIdList[i].obj.get()) engine::Node::Destroy(o);
    // The index is not advanced here, because the next entry has just moved into this slot.
    buffIdList.erase(buffIdList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (addBuffId <= 0) return;
  ObjectVo vo;
  vo.id = addBuffId;
  engine::Node* obj = nullptr;
  // These ids have an effect of their own, placed on the figure instead of in the buff box. With
  // roleHihgt 120, 101 and 3312 sit at 60 and the other three at 120.
  if (addBuffId == 101 || addBuffId == 3312 || addBuffId == 102 || addBuffId == 104 || addBuffId == 1307) {
    obj = ResourceManager::Ist().Load(ResourceType::Skill, std::to_string(addBuffId), node());
    const float y = (addBuffId == 101 || addBuffId == 3312) ? roleHihgt * 0.5f : roleHihgt;
    if (obj) obj->localPosition = {0, y, 0};
  } else if (buffBox) {
    obj = ResourceManager::Ist().Load(ResourceType::Root, kBuffIconTemplate, buffBox);
    if (obj)
      if (auto* icon = obj->GetComponent<BuffIcon>()) icon->SetData(addBuffId);
  }
  vo.obj = obj;
  // Stored even when nothing could be loaded, so the id counts as shown and is not loaded again
  // while the buff lasts.
  buffIdList.push_back(vo);
}

void UICharacter::Hit(const DemageVo& dVo) {
  // The damage number does not depend on the effect: it appears even when there is no container or
  // the effect fails to load.
  if (damageNumberShow) damageNumberShow->AddHurt(dVo);
  if (!skillContainer) return;
  engine::Node* effect = ResourceManager::Ist().Load(ResourceType::Skill, "100", skillContainer);
  if (!effect) return;
  if (isMon) effect->localScale = {-1, 1, 0};
  effect->localPosition = {0, 0, 0};
}

void UICharacter::Stand() { event_act_change.Invoke(MTYPE::stand); }

void UICharacter::Dead() { event_act_change.Invoke(MTYPE::die); }

void UICharacter::Revive() {
  event_act_change.Invoke(MTYPE::stand);
  if (hpProgress) hpProgress->SetChange(-1, Fill(_hp, mhp));
}
