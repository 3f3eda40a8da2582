#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/GoodsVo.h"

class MixItem;

// The loot-box window: a preview of what the box holds, the ten-draw for gems (free when its
// time has come) and the free ten-draw after an advert, with the time left until it is free.
class LootBoxWindow : public engine::Behaviour, public engine::Bindable {
 public:
  // The preview: equipment rows (above 100000, shifted to the hero's level band) and goods ids.
  static constexpr std::array<int32_t, 10> plist{110000, 14, 15, 17, 101, 13, 19, 16, 22, 180000};

  std::array<MixItem*, 10> goodsList{};
  engine::Text* freeTxt = nullptr;
  engine::Text* costTxt = nullptr;
  engine::Button* adv = nullptr;
  engine::Button* gemBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  // Shown, the free text follows the shared one-second timer.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The preview entry of one plist id at a hero level.
  static std::shared_ptr<MixVo> PreviewEntry(int32_t id, int32_t heroLevel);
  void OnTimer();
  void OnClickGem();
  void OnClickAdv();
};
