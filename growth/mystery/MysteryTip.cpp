/*
 * Fills and sizes the tooltip of one mystery item and turns button clicks into calls on the item
 * or on MysteryModel. Show opens the window and hands the item to MysteryTip::SetData, which gives
 * it to the body and then picks the buttons from the menu type, the item's position and its other
 * flag. Both classes listen to MysteryModel::event_updateVo while enabled and refill only for the
 * item they hold; the button handlers don't call SetData themselves. A replacement is chosen in
 * SelectMysteryList, whose answer arrives after the tooltip has been hidden.
 */
#include "growth/mystery/MysteryTip.h"

#include <algorithm>
#include <string>

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/SoundBase.h"
#include "growth/equipment/ShowIcon.h"
#include "growth/mystery/MysteryModel.h"
#include "growth/mystery/SelectMysteryList.h"

namespace {
const engine::TemplatePath kMysteryTipTemplate("UI/Tip/MysteryTip");
}  // namespace

REGISTER_COMPONENT(MysterySubTip);
REGISTER_COMPONENT(MysteryTip);

namespace {

const std::string kIndent = "    ";

// Leaves the tag open, so the caller must append kClose after the last piece of text to be
// coloured.
std::string Open(COLOR_TYPE c) { return "<color=" + ColorUtil::GetColorStr(c) + ">"; }
constexpr const char* kClose = "</color>";

void SetShown(engine::Button* b, bool on) {
  if (b) b->node()->SetActive(on);
}

void PlayUpLevel() {
  if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->upLevel);
}

}  // namespace

// ---- MysterySubTip ----

void MysterySubTip::Bind(engine::Binder& b) {
  b.Bind("nameText", nameText);
  b.Bind("infoText", infoText);
  b.Bind("msg", msg);
  b.Bind("icon", icon);
  b.Bind("nameBg", nameBg);
  b.Optional("priceText", priceText);
  b.Bind("starContainer", starContainer);
  b.Bind("starMask", starMask);
  b.Optional("TipsContainer", TipsContainer);
  b.Bind("TipsContent", TipsContent);
}

void MysterySubTip::OnEnable() { MysteryModel::event_updateVo.Add(this, &MysterySubTip::DataChange); }
void MysterySubTip::OnDisable() { MysteryModel::event_updateVo.Remove(this, &MysterySubTip::DataChange); }

void MysterySubTip::DataChange(std::shared_ptr<MysteryVo> item) {
  // Compares pointers, not contents: another item with equal values is ignored. The test of vo
  // keeps a null event from matching an empty tooltip.
  if (vo && item == vo) SetData(std::move(item));
}

void MysterySubTip::SetData(std::shared_ptr<MysteryVo> item) {
  vo = std::move(item);
  if (vo) Fill();
  // Runs for a null item too. The frame depends on the height of the text, so it is fitted after
  // Fill has written it.
  Invoke(0.005f, [this] { DelayFlash(); });
}

void MysterySubTip::Fill() {
  const Base_mystery empty;
  // An item without a row is drawn from a default row, so the lines below need no null checks.
  const Base_mystery& row = vo->basic ? *vo->basic : empty;
  const Base_mystery_lv emptyLv;
  const Base_mystery_lv& lv = vo->basic_lv ? *vo->basic_lv : emptyLv;

  icon->SetData(vo);
  nameBg->sprite = "Goods/name_bg" + std::to_string(row.color);
  nameText->text = ColorUtil::SetTextStrColor(row.name, static_cast<COLOR_TYPE>(row.color));
  // Below hero level 70 the cap is 0 or less: no item can be levelled, shown as 0, not as a
  // negative level.
  const std::string cap =
      vo->other ? std::string() : "  (最高" + std::to_string(std::max(0, MysteryVo::MAX_LV())) + "级)";
  infoText->text = "部位：" + MysteryVo::TypeName(row.type) + "\n等级：" + std::to_string(vo->level) + cap +
                   "\n品质：" + MysteryVo::QualityName(row.color);

  if (vo->Star() > 0) {
    // The casts keep the fraction: 3 stars of 10 fill 0.3, where integer division would give 0.
    starMask->fillAmount = static_cast<float>(vo->Star()) / static_cast<float>(MysteryVo::MAX_STAR_NUM);
    starContainer->SetActive(true);
  } else {
    starContainer->SetActive(false);
  }

  const std::string green = Open(COLOR_TYPE::green);
  const std::string orange = Open(COLOR_TYPE::orange);
  std::string text = orange + "基础战力：" + NumberUtil::Thousands(vo->power) + kClose + "\n";
  // GetAttrString returns no trailing line break, which is why the heading of the extra attributes
  // starts with one.
  text += green + "基础属性\n" + kClose + vo->GetAttrString(kIndent);
  if (vo->enchantList.empty()) text += kIndent + "无";
  else text += orange + ("\n" + green + "附加属性\n" + kClose + vo->GetEnchantString(kIndent)) + kClose;

  // Costs and ores held concern the local player's goods, so they are left out for another
  // player's item.
  if (!vo->other) {
    GoodsModel& goods = GoodsModel::Ist();
    // A ten-star item has no next star to pay for.
    const std::string starCost = vo->Star() >= MysteryVo::MAX_STAR_NUM
                                     ? std::string("已满星")
                                     : "真银矿石x" + NumberUtil::Thousands(vo->GetNextStarNum());
    // lv is the row of the present level; its exp is also what UpLevel charges for the step to the
    // next one.
    text += "\n" + ColorUtil::SetTextStrColor("\n升级需要:", COLOR_TYPE::green) + "秘银矿石x" +
            NumberUtil::Thousands(lv.exp) + ColorUtil::SetTextStrColor("\n当前拥有:", COLOR_TYPE::green) + "秘银矿石x" +
            NumberUtil::Thousands(goods.GetNum(MysteryModel::MITHRIL)) +
            ColorUtil::SetTextStrColor("\n升星需要:", COLOR_TYPE::orange) + starCost +
            ColorUtil::SetTextStrColor("\n当前拥有:", COLOR_TYPE::red) + "真银矿石x" +
            NumberUtil::Thousands(goods.GetNum(MysteryModel::TRUE_SILVER));

    // Colours 3, 4 and 5 add 1, 3 and 5 silver ore to the mithril line. A higher colour gets the
    // mithril line alone, a lower one no block at all.
    if (row.color >= 3) {
      text += ColorUtil::SetTextStrColor("\n\n分解可获得:", COLOR_TYPE::green);
      const char* silver = row.color == 3   ? "\n    银矿石x1"
                           : row.color == 4 ? "\n    银矿石x3"
                           : row.color == 5 ? "\n    银矿石x5"
                                            : "";
      text += ColorUtil::SetTextStrColor(silver, COLOR_TYPE::red);
      text += ColorUtil::SetTextStrColor("\n    秘银矿石x" + NumberUtil::Thousands(vo->StoneNum()), COLOR_TYPE::white);
    }
    // Independent of the block above: colours 3 and 4 show both, 1 and 2 only this note, 5 only
    // the block.
    if (row.color <= 4) text += ColorUtil::SetTextStrColor("\n\n(无星级可分解返还100%升级材料)", COLOR_TYPE::green);
  }
  msg->text = text;
}

void MysterySubTip::DelayFlash() {
  if (!TipsContainer) return;
  // Taken first, because the frame size and the content position both derive from this height.
  const float h = TipsContent->ForceLayout();
  TipsContainer->size = {FRAME_WIDTH, h > MAX_CONTENT_HEIGHT ? MAX_FRAME_HEIGHT : h + HEAD_HEIGHT};
  TipsContainer->localPosition = {0, 50, 0};
  // Positions are of centres: the head keeps to the frame's top and the content starts below it.
  const float top = TipsContainer->size.y / 2;
  if (engine::Node* head = TipsContainer->Find("head")) head->localPosition = {0, top - head->size.y / 2, 0};
  // With h = 500 the frame is 868 high and top is 434, so the centre lands at 434 - 260 - 250 =
  // -76 and the content's upper edge at 174, which is 260 below the frame's top.
  TipsContent->node()->localPosition = {0, top - CONTENT_TOP - h / 2, 0};
}

// ---- MysteryTip ----

void MysteryTip::Bind(engine::Binder& b) {
  b.Bind("tip", tip);
  b.Bind("btnOn", btnOn);
  b.Bind("btnOff", btnOff);
  b.Bind("btnChange", btnChange);
  b.Bind("btnSell", btnSell);
  b.Bind("btnLock", btnLock);
  b.Bind("btnUnLock", btnUnLock);
  b.Bind("btnUp", btnUp);
  b.Bind("btnStar", btnStar);
  b.Bind("btnReset", btnReset);
  b.Optional("btnTurnGold", btnTurnGold);
  b.Optional("closeBtn", closeBtn);
  b.Value("lockState", lockState);
  b.Value("unlockState", unlockState);
}

void MysteryTip::Awake() {
  // No state of the tooltip offers taking off.
  btnOff->node()->SetActive(false);
  btnOn->onClick.AddListener([this] { OnClick_On(); });
  btnOff->onClick.AddListener([this] { OnClick_Off(); });
  btnChange->onClick.AddListener([this] { OnClick_Change(); });
  btnSell->onClick.AddListener([this] { OnClick_Sell(); });
  // lockState is read at the click, not here, because the lambda captures this and not the value.
  btnLock->onClick.AddListener([this] { OnClick_Locked(lockState); });
  btnUnLock->onClick.AddListener([this] { OnClick_Locked(unlockState); });
  btnUp->onClick.AddListener([this] { OnClick_Up(); });
  btnStar->onClick.AddListener([this] { OnClick_Star(); });
  btnReset->onClick.AddListener([this] { OnClick_Reset(); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { CloseView(); });
}

void MysteryTip::OnEnable() { MysteryModel::event_updateVo.Add(this, &MysteryTip::DataChange); }
void MysteryTip::OnDisable() { MysteryModel::event_updateVo.Remove(this, &MysteryTip::DataChange); }

void MysteryTip::OnDestroy() {
  // The list may outlive the tooltip and must not keep a handler into a destroyed object. Exists
  // is asked first so that Ist is called only when there is a list.
  if (SelectMysteryList::Exists())
    SelectMysteryList::Ist()->Event_OnSelectData.Remove(this, &MysteryTip::OnSelectMystery);
  // Cleared only when it points here, so a tooltip that has since taken the place stays
  // registered.
  if (ist_ == this) ist_ = nullptr;
}

void MysteryTip::Show(std::shared_ptr<MysteryVo> item, int32_t mtype) {
  // Must be stored before SetData, which reads it to choose the buttons. Later refills through
  // DataChange read it again.
  menuType = mtype;
  MysteryTip* t =
      ResourceManager::Ist().OpenWindow(ist_, kMysteryTipTemplate, Main::Ist() ? Main::Ist()->tipLayer : nullptr);
  if (t) t->SetData(std::move(item));
}

// Only the shown item's events refresh the tooltip: a build while it is open must not turn it
// into the new item's.
void MysteryTip::DataChange(std::shared_ptr<MysteryVo> item) {
  if (vo && item == vo) SetData(std::move(item));
}

void MysteryTip::SetData(std::shared_ptr<MysteryVo> item) {
  vo = std::move(item);
  // A null item is stored but nothing is redrawn; the click handlers test vo before they use it.
  if (!vo) return;
  tip->SetData(vo);
  if (vo->pos == static_cast<int32_t>(EQUIP_POS::use)) {
    if (menuType == 1) {
      SetShown(btnOn, false);
      for (engine::Button* b : {btnChange, btnUp, btnStar, btnReset}) SetShown(b, true);
    }
    // Outside the menu test: a worn item offers neither lock nor dismantle under any menu type.
    for (engine::Button* b : {btnLock, btnUnLock, btnSell}) SetShown(b, false);
  } else {
    for (engine::Button* b : {btnChange, btnUp, btnStar, btnReset}) SetShown(b, false);
    if (menuType == 1) {
      // Not worn doesn't imply in the bag: an item at some other position gets a lock button but
      // no wear or dismantle.
      const bool inBag = vo->pos == static_cast<int32_t>(EQUIP_POS::bag);
      SetShown(btnLock, vo->locked == 0);
      SetShown(btnUnLock, vo->locked != 0);
      SetShown(btnOn, inBag);
      SetShown(btnSell, inBag);
    }
  }
  // Must come last, since it overrides the choices above: another player's worn item under menu
  // type 1 has just been given change, level up, star up and reset.
  if (menuType == 0 || vo->other)
    for (engine::Button* b : {btnOn, btnChange, btnSell, btnUp, btnStar, btnReset, btnLock, btnUnLock})
      SetShown(b, false);
}

void MysteryTip::OnClick_On() {
  // A refusal by the model leaves the tooltip open with the item still shown.
  if (vo && MysteryModel::Ist().OnMystery(vo)) CloseView();
}

void MysteryTip::OnClick_Off() {
  if (vo && MysteryModel::Ist().OffMystery(vo)) CloseView();
}

void MysteryTip::OnClick_Up() {
  if (!vo) return;
  // UpLevel reports the change to MysteryModel itself, and the tooltip stays open for further
  // levels.
  vo->UpLevel();
  PlayUpLevel();
}

void MysteryTip::OnClick_Star() {
  if (!vo) return;
  vo->UpStar();
  PlayUpLevel();
}

void MysteryTip::OnClick_Reset() {
  if (!vo) return;
  // Registered before the question is shown, so the answer finds its handler. Any answer but yes
  // changes nothing.
  Alert::event_onclick.Add([this](AlertType answer) {
    // The item shown when the player answers.
    if (answer == AlertType::yes && vo) MysteryModel::Ist().ResetStar(vo);
  });
  Alert::Show("重置升星会损失一级50%原有升星材料恢复到上一级，确定重置吗？", "确定", "取消");
}

void MysteryTip::OnClick_Sell() {
  if (vo && MysteryModel::Ist().SellMystery(vo)) CloseView();
}

void MysteryTip::OnClick_Locked(int32_t state) {
  if (!vo) return;
  // The model is told after the field is set, so listeners that refill see the new state and swap
  // the two lock buttons.
  vo->locked = state;
  MysteryModel::Ist().UpdateMysteryVo(vo);
}

void MysteryTip::OnClick_Change() {
  if (vo) {
    const int32_t type = vo->basic ? vo->basic->type : 0;
    const MysteryVoList candidates = MysteryModel::Ist().GetMysteryListByType(type);
    if (SelectMysteryList* list = SelectMysteryList::Ist()) {
      list->OpenView(candidates);
      // Removing before adding keeps one registration however often the button is used; a second
      // one would wear the chosen item twice.
      list->Event_OnSelectData.Remove(this, &MysteryTip::OnSelectMystery);
      // Only an opened list takes the handler: a closed one keeps its event until it next
      // closes, and would run this wear for a later opening by another window.
      if (list->isOpen) list->Event_OnSelectData.Add(this, &MysteryTip::OnSelectMystery);
    }
  }
  // Hides the tooltip even when no list opened. The pending handler still works, as it uses only
  // its argument and not vo.
  CloseView();
}

void MysteryTip::OnSelectMystery(std::shared_ptr<MysteryVo> item) {
  // A null choice wears nothing but still ends the registration below, so one opening gives at
  // most one wear.
  if (item) MysteryModel::Ist().OnMystery(item);
  if (SelectMysteryList* list = SelectMysteryList::Ist())
    list->Event_OnSelectData.Remove(this, &MysteryTip::OnSelectMystery);
}

// Only hides the window: the object, its item and ist_ remain for the next Show.
void MysteryTip::CloseView() { node()->SetActive(false); }
