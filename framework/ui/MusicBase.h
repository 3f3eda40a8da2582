#pragma once
#include <string>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

// The background-music player: the component of the music object in the scene.
class MusicBase : public engine::Behaviour, public engine::Bindable {
 public:
  static MusicBase* Ist() { return ist_; }

  // Music clips set on the template.
  std::string start;
  std::string normal;
  std::string boss;
  engine::AudioSource* myAudio = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;

  // Makes the clip the source's current clip and starts it, replacing what played; nothing
  // for no clip.
  void PlaySound(const std::string& clip);
  void Mute(bool value);
  std::string GetCurrentSound() const;

 private:
  static inline MusicBase* ist_ = nullptr;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { ist_ = nullptr; });  // between tests
};

// Takes the object's audio source and, for an object without a parent, moves it under the
// main camera at local position zero. Shared by the two players.
engine::AudioSource* AttachAudioObject(engine::Node* node);
