#pragma once
#include <string>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

// The sound-effect player: the component of the sound object in the scene.
class SoundBase : public engine::Behaviour, public engine::Bindable {
 public:
  static SoundBase* Ist() { return ist_; }

  // Effect clips set on the template.
  std::string click;  // stone and badge entries, the hero panel's mystery box button
  std::string openWindows;  // buttons that open a window or claim the loot bag
  std::string upLevel;  // stone, badge and mystery level-ups, mystery star-up and selling
  std::string equipUpLevel;  // orange, red-star and soul upgrades of equipment
  std::string stren;  // skill and talent upgrades, strengthening, gem and refine
  std::string soulComp;  // crafting
  std::string buy;  // shop purchases and task reward claims
  std::string reBorn;  // the monster's respawn on the battle screen
  std::string cure;
  engine::AudioSource* myAudio = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;

  // Plays the clip once over whatever the source is playing; nothing for no clip.
  void PlaySound(const std::string& clip);
  void Mute(bool value);

 private:
  static inline SoundBase* ist_ = nullptr;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { ist_ = nullptr; });  // between tests
};
