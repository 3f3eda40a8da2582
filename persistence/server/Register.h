#pragma once
#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"

// The naming window on the window layer (template "UI/Tip/Register"): a name field and a
// confirm button that sends the name to the game server, one request at a time. It closes once
// the player has a nickname. It hears every naming reply, shown or not, so that a window closed
// while its request was under way is not left refusing to send again.
class Register : public engine::Behaviour, public engine::Bindable {
 public:
  static inline Register* Ist = nullptr;
  // A naming made the window close; nothing subscribes yet.
  static inline JXEventType<>& Event_Reg_Name = *new JXEventType<>();
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { Event_Reg_Name.Clear(); });  // between tests

  engine::InputField* input = nullptr;
  engine::Button* okBtn = nullptr;
  engine::Button* closeBtn = nullptr;
  bool sending = false;  // a naming request is under way

  // Creates the window on first use, shows it in front of its layer.
  static void Show();

  void OnClick();
  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnRegOk();
};
