/*
 * Plays one-shot effect clips through an audio source attached at Awake, with the component
 * published as the shared instance until it is destroyed.
 */
#include "framework/ui/SoundBase.h"

#include "framework/ui/MusicBase.h"

REGISTER_COMPONENT(SoundBase);

void SoundBase::Bind(engine::Binder& b) {
  b.Value("click", click);
  b.Value("openWindows", openWindows);
  b.Value("upLevel", upLevel);
  b.Value("equipUpLevel", equipUpLevel);
  b.Value("stren", stren);
  b.Value("soulComp", soulComp);
  b.Value("buy", buy);
  b.Value("reBorn", reBorn);
  b.Value("cure", cure);
}

void SoundBase::Awake() {
  myAudio = AttachAudioObject(node());
  ist_ = this;
}

void SoundBase::OnDestroy() {
  // Another instance may have taken the slot since, and must stay published.
  if (ist_ == this) ist_ = nullptr;
}

void SoundBase::PlaySound(const std::string& clip) {
  if (clip.empty() || !myAudio) return;
  myAudio->PlayOneShot(clip);
}

void SoundBase::Mute(bool value) {
  if (myAudio) myAudio->mute = value;
}
