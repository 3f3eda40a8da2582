#pragma once
#include <string>

#include "engine/Template.h"
#include "engine/Widgets.h"

// The version prompt on the top layer (template "UI/Tip/ToUpdate"): a message, "更新" and
// "暂不更新". A forced prompt has no "暂不更新". The no button hides it; the yes button does
// nothing of its own.
class ToUpdate : public engine::Behaviour, public engine::Bindable {
 public:
  static inline ToUpdate* ist = nullptr;

  engine::Text* msg = nullptr;
  engine::Text* yesLabel = nullptr;
  engine::Text* noLabel = nullptr;
  engine::Button* yesBtn = nullptr;
  engine::Button* noBtn = nullptr;

  // Shows the prompt (created on first use, then kept) in front of its layer.
  static void Show(const std::string& text, bool force);

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
