#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "growth/equipment/EquipVo.h"

class ShowIcon;

// The tooltip body of one item: name, slot, level, quality, stars, power, base and extra
// attributes, the forge sections of a worn item, its soul stone and what dismantling gives.
// While shown it follows the changes of its item.
class EquipSubTip : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr float FRAME_WIDTH = 550;
  static constexpr float MAX_FRAME_HEIGHT = 1250;
  static constexpr float MAX_CONTENT_HEIGHT = 956;
  static constexpr float HEAD_HEIGHT = 313;  // the frame around the content

  engine::Text* nameText = nullptr;
  engine::Text* infoText = nullptr;
  engine::Text* msg = nullptr;
  ShowIcon* icon = nullptr;
  engine::Image* nameBg = nullptr;
  engine::Text* priceText = nullptr;
  engine::Node* starContainer = nullptr;
  std::vector<engine::Image*> starList;  // the star images under starContainer, in order
  engine::Node* stoneContainer = nullptr;
  engine::Image* stonePic = nullptr;
  engine::Text* stoneName = nullptr;
  engine::Text* stoneText = nullptr;
  engine::Node* TipsContainer = nullptr;  // the frame; may be left out
  engine::LayoutGroup* TipsContent = nullptr;  // its content area
  std::shared_ptr<EquipVo> vo;

  void SetData(std::shared_ptr<EquipVo> item);
  // An item event: the body is filled again when it is the shown item.
  void DataChange(std::shared_ptr<EquipVo> item);
  // Fits the frame to the content: 550 wide, content + 313 high, at most 1250.
  void DelayFlash();

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fill();
};

// The item tooltip on the tip layer, one window kept once made. Menu type 1 gives a bag item
// wear, lock or unlock and dismantle, and a worn item change; menu type 0 and items of another
// player are read-only. It acts only on the item it shows.
class EquipTip : public engine::Behaviour, public engine::Bindable {
 public:
  static inline int32_t menuType = 0;  // of the last Show

  EquipSubTip* tip = nullptr;
  engine::Button* btnOn = nullptr;
  engine::Button* btnOff = nullptr;
  engine::Button* btnChange = nullptr;
  engine::Button* btnLock = nullptr;
  engine::Button* btnUnLock = nullptr;
  engine::Button* btnSell = nullptr;
  engine::Button* closeBtn = nullptr;  // may be left out
  int lockState = 1;  // what the lock button passes (template data)
  int unlockState = 0;  // what the unlock button passes
  std::shared_ptr<EquipVo> vo;

  // The tooltip, or null before the first Show.
  static EquipTip* Ist() { return ist_; }
  // Stores the menu type, fills the tooltip with the item, shows it in front.
  static void Show(std::shared_ptr<EquipVo> item, int32_t mtype);

  void SetData(std::shared_ptr<EquipVo> item);
  void OnClick_On();
  void OnClick_Off();
  void OnClick_Change();
  void OnClick_Locked(int32_t state);
  void OnClick_Sell();
  void CloseView();
  void OnSelectEquip(std::shared_ptr<EquipVo> item);

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DataChange(std::shared_ptr<EquipVo> item);
  static inline EquipTip* ist_ = nullptr;
  // Between tests (test support only): the static values of this class as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    menuType = 0;
    ist_ = nullptr;
  });
};
