#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "growth/mystery/MysteryVo.h"

class ShowIcon;

// The tooltip body of one mystery item: name, slot, level with the level cap, quality, star
// bar, power, base and extra attributes, the costs of the next level and star with the ores
// held, and what dismantling gives. While shown it follows the changes of its item.
class MysterySubTip : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr float FRAME_WIDTH = 550;
  static constexpr float MAX_FRAME_HEIGHT = 1150;
  static constexpr float MAX_CONTENT_HEIGHT = 956;
  static constexpr float HEAD_HEIGHT = 368;  // the frame around the content
  static constexpr float CONTENT_TOP = 260;  // from the frame's top to the content's

  engine::Text* nameText = nullptr;
  engine::Text* infoText = nullptr;
  engine::Text* msg = nullptr;
  ShowIcon* icon = nullptr;
  engine::Image* nameBg = nullptr;
  engine::Text* priceText = nullptr;  // nothing writes it
  engine::Node* starContainer = nullptr;
  engine::Image* starMask = nullptr;  // filled to the stars of ten
  engine::Node* TipsContainer = nullptr;  // the frame; may be left out
  engine::LayoutGroup* TipsContent = nullptr;  // its content area
  std::shared_ptr<MysteryVo> vo;

  void SetData(std::shared_ptr<MysteryVo> item);
  // An item event: the body is filled again when it is the shown item.
  void DataChange(std::shared_ptr<MysteryVo> item);
  // Fits the frame to the content: 550 wide, content + 368 high, at most 1150.
  void DelayFlash();

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fill();
};

// The mystery item tooltip on the tip layer, one window kept once made. Menu type 1 gives a
// bag item wear, lock or unlock and dismantle, and a worn item change, level up, star up and
// star reset; menu type 0 and items of another player are read-only. It acts only on the item
// it shows.
class MysteryTip : public engine::Behaviour, public engine::Bindable {
 public:
  static inline int32_t menuType = 0;  // of the last Show

  MysterySubTip* tip = nullptr;
  engine::Button* btnOn = nullptr;
  engine::Button* btnOff = nullptr;
  engine::Button* btnChange = nullptr;
  engine::Button* btnSell = nullptr;
  engine::Button* btnLock = nullptr;
  engine::Button* btnUnLock = nullptr;
  engine::Button* btnUp = nullptr;
  engine::Button* btnStar = nullptr;
  engine::Button* btnReset = nullptr;
  engine::Button* btnTurnGold = nullptr;  // may be left out; the template decides whether it shows
  engine::Button* closeBtn = nullptr;  // may be left out
  int lockState = 1;  // what the lock button passes (template data)
  int unlockState = 0;  // what the unlock button passes
  std::shared_ptr<MysteryVo> vo;

  // The tooltip, or null before the first Show.
  static MysteryTip* Ist() { return ist_; }
  // Stores the menu type, fills the tooltip with the item, shows it in front.
  static void Show(std::shared_ptr<MysteryVo> item, int32_t mtype);

  void SetData(std::shared_ptr<MysteryVo> item);
  void OnClick_On();
  void OnClick_Off();
  void OnClick_Change();
  void OnClick_Up();
  void OnClick_Star();
  void OnClick_Reset();
  void OnClick_Sell();
  void OnClick_Locked(int32_t state);
  void CloseView();
  void OnSelectMystery(std::shared_ptr<MysteryVo> item);

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DataChange(std::shared_ptr<MysteryVo> item);
  static inline MysteryTip* ist_ = nullptr;
  // Between tests (test support only): the static values of this class as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    menuType = 0;
    ist_ = nullptr;
  });
};
