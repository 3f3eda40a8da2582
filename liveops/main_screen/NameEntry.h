#pragma once
#include "engine/Template.h"

// The name change of the settings window: after the price is confirmed, a player holding the
// rename price opens the naming window.
// INTERIM: the settings window is not built; its name button stands on the main screen.
class NameEntry : public engine::Behaviour {
 public:
  static void OnClickName();
  void Awake() override;
};
