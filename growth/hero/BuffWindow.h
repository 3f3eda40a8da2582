#pragma once
#include <string>

#include "engine/Template.h"
#include "engine/Widgets.h"

// The boost window: the experience boost's remaining time, the world-level and tower
// experience rates, and four more hours of experience boost for one watched advert. While
// shown it refreshes every second.
class BuffWindow : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* exp = nullptr;
  engine::Text* wlvTxt = nullptr;
  engine::Button* expBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateView();
  // Offers the advert unless the boost already holds its limit.
  void OnClic_ExpBuff();

  // The two texts as UpdateView fills them.
  static std::string ExpText();
  static std::string WlvText();
};
