#pragma once
#include <cstdint>
#include <string>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/economy/GoodsVo.h"
#include "framework/economy/MixItem.h"
#include "framework/ui/CellList.h"

// The reward popup on the tip layer: a title, one cell per reward entry and a confirm button
// that, with autoClose, counts down from 15 seconds on the shared one-second timer and then
// confirms by itself. One instance, created on first use and kept.
class Reward : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t TIME = 15;
  // Raised on confirmation; emptied whenever the popup hides, so a handler runs at most once.
  static inline JXEventType<> event_onclick;
  static inline bool autoClose = true;
  static inline Reward* ist = nullptr;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_onclick.Clear();
    autoClose = true;
    ist = nullptr;
  });

  engine::LayoutGroup* gridGroup = nullptr;
  engine::Node* layout = nullptr;  // the cells' parent
  engine::Text* msg = nullptr;  // title
  engine::Text* btnLable1 = nullptr;
  engine::Button* yesBtn = nullptr;
  CellList<MixItem> cellList{ResourceType::Root, kMixItemTemplate};
  std::string btnStr;
  int32_t count = TIME;
  MixList list;  // the entries shown (the caller's entries, not copies of them)

  static void Show(const std::string& str, const MixList& data, const std::string& btn1, bool autoClose = true);

  void OnClickYes();
  void OnTimer();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  // Shown: counts on the one-second timer. Hidden: stops, forgets the handlers, hides the cells.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateLabel();
  void UpdateCells();
};
