/*
 * Draws the tooltip of an equipment item and carries out what its buttons ask. Show opens the one
 * window and hands the item to EquipTip::SetData, which lets the nested EquipSubTip fill in texts,
 * stars and soul stone and then picks the visible buttons from position, lock and menu type.
 * Clicks go to EquipModel, or for a change through SelectEquipList, whose pick returns to
 * OnSelectEquip. Both classes listen to EquipModel::event_updateVo while enabled and redraw when
 * the id matches their item.
 */
#include "growth/equipment/EquipTip.h"

#include <string>

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/NumberUtil.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/SelectEquipList.h"
#include "growth/equipment/ShowIcon.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"

namespace {
const engine::TemplatePath kEquipTipTemplate("UI/Tip/EquipTip");
}  // namespace

REGISTER_COMPONENT(EquipSubTip);
REGISTER_COMPONENT(EquipTip);

namespace {

const std::string kIndent = "    ";

// Gives only the opening tag, so that Fill can nest one colour inside another; each use has to be
// paired with a kClose.
std::string Open(COLOR_TYPE c) { return "<color=" + ColorUtil::GetColorStr(c) + ">"; }
constexpr const char* kClose = "</color>";

void SetShown(engine::Button* b, bool on) {
  if (b) b->node()->SetActive(on);
}

}  // namespace

// ---- EquipSubTip ----

void EquipSubTip::Bind(engine::Binder& b) {
  b.Bind("nameText", nameText);
  b.Bind("infoText", infoText);
  b.Bind("msg", msg);
  b.Bind("icon", icon);
  b.Bind("nameBg", nameBg);
  b.Bind("priceText", priceText);
  b.Bind("starContainer", starContainer);
  b.Bind("stoneContainer", stoneContainer);
  b.Bind("stonePic", stonePic);
  b.Bind("stoneName", stoneName);
  b.Bind("stoneText", stoneText);
  // A template without this frame still works: DelayFlash returns early when it is null.
  b.Optional("TipsContainer", TipsContainer);
  b.Bind("TipsContent", TipsContent);
  // Emptied first so that binding again does not list the stars twice. Child order becomes star
  // order, which Fill relies on when it lights the first ones.
  starList.clear();
  if (starContainer)
    for (size_t i = 0; i < starContainer->childCount(); ++i)
      if (auto* star = starContainer->GetChild(i)->GetComponent<engine::Image>()) starList.push_back(star);
}

void EquipSubTip::OnEnable() { EquipModel::event_updateVo.Add(this, &EquipSubTip::DataChange); }
void EquipSubTip::OnDisable() { EquipModel::event_updateVo.Remove(this, &EquipSubTip::DataChange); }

// Items are matched by id and not by pointer, so another object with the same id replaces the held
// one.
void EquipSubTip::DataChange(std::shared_ptr<EquipVo> item) {
  if (vo && item && item->id == vo->id) SetData(std::move(item));
}

// A null item is stored but not drawn, so the former texts stay. The frame is fitted after a short
// delay, once the new texts are set.
void EquipSubTip::SetData(std::shared_ptr<EquipVo> item) {
  vo = std::move(item);
  if (vo) Fill();
  Invoke(0.005f, [this] { DelayFlash(); });
}

// Needs a non-null vo, which SetData checks before calling. The body text is built in one string
// and assigned once at the end.
void EquipSubTip::Fill() {
  const std::shared_ptr<ForgeVo> f = vo->ForgeData();
  const Base_equip empty;
  const Base_equip& row = vo->basic ? *vo->basic : empty;
  const auto color = static_cast<COLOR_TYPE>(vo->color);

  icon->SetData(vo);
  nameBg->sprite = "Goods/name_bg" + std::to_string(vo->color);

  nameText->text = ColorUtil::SetTextStrColor(row.name, color);
  if (f->stren > 0)
    nameText->text += ColorUtil::SetTextStrColor(kIndent + "+" + std::to_string(f->stren), COLOR_TYPE::green);
  infoText->text = "部位：" + EquipVo::TypeName(row.type) + "\n等级：" + std::to_string(row.level) + "\n品质：" +
                   EquipVo::QualityName(vo->color);

  // Stars: 1 to 10 first-grade; from 11 the first s − 10 of ten are second-grade; 20 all ten.
  const int64_t s = static_cast<int64_t>(vo->star) - 1;
  // A star value of 0 or 1 hides the whole row, since the count shown is one less than the value.
  if (s < 1) {
    starContainer->SetActive(false);
  } else {
    starContainer->SetActive(true);
    for (size_t i = 0; i < starList.size(); ++i) {
      const auto n = static_cast<int64_t>(i);
      if (n >= s) {
        starList[i]->node()->SetActive(false);
        continue;
      }
      starList[i]->node()->SetActive(true);
      // A star value of 14 gives s = 13: 13 % 10 is 3, so images 0 to 2 are second-grade and 3 to
      // 9 first-grade. At 20 the remainder is 0, which is why that count has its own test.
      const bool second = (s > 10 && n < s % 10) || s == 20;
      starList[i]->sprite = second ? "Tips/Star/2" : "Tips/Star/1";
    }
  }

  const std::string green = Open(COLOR_TYPE::green);
  const std::string purple = Open(COLOR_TYPE::purple);
  const std::string orange = Open(COLOR_TYPE::orange);
  std::string text = orange + "基础战力：" + NumberUtil::Thousands(vo->power) + kClose + "\n";
  text += green + "基础属性\n" + kClose + vo->GetAttrString(kIndent);
  if (!vo->enchatList.empty())
    text += green + ("\n" + green + "附加属性\n" + kClose + vo->GetEnchantString(kIndent)) + kClose;
  if (f->refine > 0)
    text += orange +
            ("\n" + orange + "精炼 +" + std::to_string(f->refine) + "\n" + kClose + f->GetRefineString(kIndent)) +
            kClose;
  // The inner tag pair colours just the title green; after its close the outer purple applies
  // again and covers the attribute lines. The other sections nest their tags in the same way.
  if (f->stren > 0) text += purple + ("\n" + green + "强化属性\n" + kClose + f->GetStrenString(kIndent)) + kClose;
  if (f->gem > 0) {
    // The gem row's attack is tested first, then its defence; anything else, a missing row
    // included, is titled as a life gem. The titles begin with ">" because they complete the
    // colour tag opened in the text below.
    const char* title = f->base_gem && f->base_gem->atk >= 1   ? ">攻击晶石\n</color>"
                        : f->base_gem && f->base_gem->def >= 1 ? ">防御晶石\n</color>"
                                                               : ">生命晶石\n</color>";
    text += purple +
            ("\n<color=" + ColorUtil::GetColorStr(COLOR_TYPE::green) + title + kIndent + "[Lv." +
             std::to_string(f->gem) + "]" + f->GetGemString(kIndent)) +
            kClose;
  }
  msg->text = text;

  if (f->soul < 1) {
    stoneContainer->SetActive(false);
  } else {
    stoneContainer->SetActive(true);
    const Row<Base_soul> soul = ForgeModel::SoulBasic(f->type, f->soul, true);
    stonePic->sprite = "Goods/" + std::to_string(f->base_soul ? f->base_soul->stid : 0);
    stoneName->text = kIndent + GoodsModel::GetBasic(soul->stid)->name;
    if (soul->star > 0) stoneName->text += "  " + std::to_string(soul->star) + "星";
    stoneText->text = orange + f->GetSoulString(kIndent) + kClose;
  }

  // Orange items show the ore figure of their row, red ones only the upgrade hint, and the rest
  // StoneNum: a purple item whose row yields 4 shows 4 × 5 = 20.
  if (vo->color == 4)
    priceText->text =
        ColorUtil::SetTextStrColor("\n分解可获得 黑铁矿石x" + std::to_string(row.ora), COLOR_TYPE::orange);
  else if (vo->color == 5) priceText->text = ColorUtil::SetTextStrColor("\n可升级", COLOR_TYPE::red);
  else priceText->text = "\n分解可获得 强化石x" + std::to_string(vo->StoneNum());
}

void EquipSubTip::DelayFlash() {
  if (!TipsContainer) return;
  const float h = TipsContent->ForceLayout();
  // A content height of 600 gives a frame of 913; above 956 the height is fixed at 1250.
  TipsContainer->size = {FRAME_WIDTH, h > MAX_CONTENT_HEIGHT ? MAX_FRAME_HEIGHT : h + HEAD_HEIGHT};
  TipsContainer->localPosition = {0, 50, 0};
}

// ---- EquipTip ----

void EquipTip::Bind(engine::Binder& b) {
  b.Bind("tip", tip);
  b.Bind("btnOn", btnOn);
  b.Bind("btnOff", btnOff);
  b.Bind("btnChange", btnChange);
  b.Bind("btnLock", btnLock);
  b.Bind("btnUnLock", btnUnLock);
  b.Bind("btnSell", btnSell);
  b.Optional("closeBtn", closeBtn);
  b.Value("lockState", lockState);
  b.Value("unlockState", unlockState);
}

void EquipTip::Awake() {
  // No state of the tooltip offers taking off.
  btnOff->node()->SetActive(false);
  btnOn->onClick.AddListener([this] { OnClick_On(); });
  btnOff->onClick.AddListener([this] { OnClick_Off(); });
  btnChange->onClick.AddListener([this] { OnClick_Change(); });
  // The handler captures this and reads lockState at the click, so it passes the value the member
  // holds then.
  btnLock->onClick.AddListener([this] { OnClick_Locked(lockState); });
  btnUnLock->onClick.AddListener([this] { OnClick_Locked(unlockState); });
  btnSell->onClick.AddListener([this] { OnClick_Sell(); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { CloseView(); });
}

void EquipTip::OnEnable() { EquipModel::event_updateVo.Add(this, &EquipTip::DataChange); }
void EquipTip::OnDisable() { EquipModel::event_updateVo.Remove(this, &EquipTip::DataChange); }

void EquipTip::OnDestroy() {
  // The list can outlive this tooltip and would otherwise keep a handler to a destroyed object.
  // Exists is asked first so that Ist is used only when there is a list.
  if (SelectEquipList::Exists()) SelectEquipList::Ist()->Event_OnSelectData.Remove(this, &EquipTip::OnSelectEquip);
  // Cleared only by the instance it points to, so destroying another one leaves the current
  // tooltip registered.
  if (ist_ == this) ist_ = nullptr;
}

void EquipTip::Show(std::shared_ptr<EquipVo> item, int32_t mtype) {
  // Has to be set before SetData, which chooses the buttons from it. Being static, it also governs
  // the later redraws through DataChange.
  menuType = mtype;
  EquipTip* t =
      ResourceManager::Ist().OpenWindow(ist_, kEquipTipTemplate, Main::Ist() ? Main::Ist()->tipLayer : nullptr);
  if (t) t->SetData(std::move(item));
}

// Only the shown item's events refresh the tooltip.
void EquipTip::DataChange(std::shared_ptr<EquipVo> item) {
  if (vo && item && item->id == vo->id) SetData(std::move(item));
}

void EquipTip::SetData(std::shared_ptr<EquipVo> item) {
  vo = std::move(item);
  // With a null item the body and buttons stay as they were, but the handlers that act on vo then
  // do nothing.
  if (!vo) return;
  tip->SetData(vo);
  if (vo->pos == static_cast<int32_t>(EQUIP_POS::use)) {
    if (menuType == 1) {
      SetShown(btnOn, false);
      SetShown(btnChange, true);
    }
    SetShown(btnLock, false);
    SetShown(btnUnLock, false);
    SetShown(btnSell, false);
  } else {
    SetShown(btnChange, false);
    if (menuType == 1) {
      // Under menu type 1 a locked bag item offers wear and unlock but no dismantling. An item
      // that is neither worn nor in the bag gets only its lock or unlock button.
      const bool inBag = vo->pos == static_cast<int32_t>(EQUIP_POS::bag);
      SetShown(btnOn, inBag);
      SetShown(btnLock, vo->locked == 0);
      SetShown(btnUnLock, vo->locked != 0);
      SetShown(btnSell, inBag && vo->locked == 0);
    }
  }
  // Comes last so that the read-only cases override whatever was switched on above, for worn and
  // unworn items alike.
  if (menuType == 0 || vo->other) {
    SetShown(btnOn, false);
    SetShown(btnChange, false);
    SetShown(btnLock, false);
    SetShown(btnUnLock, false);
    SetShown(btnSell, false);
  }
}

// The tooltip closes only when the model reports success; after a refusal it stays open with the
// same item. Taking off and dismantling work the same way.
void EquipTip::OnClick_On() {
  if (vo && EquipModel::Ist().OnEquip(vo->id)) CloseView();
}

void EquipTip::OnClick_Off() {
  if (vo && EquipModel::Ist().OffEquip(vo->id)) CloseView();
}

void EquipTip::OnClick_Sell() {
  if (vo && EquipModel::Ist().SellEquip(vo)) CloseView();
}

// Writes the flag into the shared item first, then tells the model. Nothing is redrawn here: the
// lock buttons swap when event_updateVo brings the item back to DataChange.
void EquipTip::OnClick_Locked(int32_t state) {
  if (!vo) return;
  vo->locked = state;
  EquipModel::Ist().UpdateEquipVo(vo);
}

void EquipTip::OnClick_Change() {
  if (vo) {
    const Base_equip empty;
    const Base_equip& row = vo->basic ? *vo->basic : empty;
    const EquipVoList candidates = EquipModel::Ist().GetEquipListByType(row.type, HeroModel::HeroLevel());
    if (SelectEquipList* list = SelectEquipList::Ist()) {
      list->OpenView(candidates);
      // Removing before adding keeps a single subscription when change is clicked several times;
      // two would wear the pick twice.
      list->Event_OnSelectData.Remove(this, &EquipTip::OnSelectEquip);
      // Only an opened list takes the handler: a closed one keeps its event until it next
      // closes, and would run this wear for a later opening by another window.
      if (list->isOpen) list->Event_OnSelectData.Add(this, &EquipTip::OnSelectEquip);
    }
  }
  // Hiding the tooltip does not drop the selection handler, since OnDisable removes only
  // DataChange, so the pick still arrives while the tooltip is closed.
  CloseView();
}

// Serves one selection: it unsubscribes even when the pick is null. The picked item's own id is
// worn, so vo plays no part.
void EquipTip::OnSelectEquip(std::shared_ptr<EquipVo> item) {
  if (item) EquipModel::Ist().OnEquip(item->id);
  if (SelectEquipList* list = SelectEquipList::Ist()) list->Event_OnSelectData.Remove(this, &EquipTip::OnSelectEquip);
}

// Only deactivates the node; the object and ist_ remain for the next Show.
void EquipTip::CloseView() { node()->SetActive(false); }
