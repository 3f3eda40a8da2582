/*
 * Binds three clip names and plays one clip at a time through the audio source found in Awake.
 * Until then, or without a source on the object, the playback calls do nothing and the current
 * clip reads as empty.
 */
#include "framework/ui/MusicBase.h"

REGISTER_COMPONENT(MusicBase);

engine::AudioSource* AttachAudioObject(engine::Node* node) {
  if (!node->parent()) {
    if (engine::Camera* cam = engine::Camera::main(); cam && cam->node()) {
      node->SetParent(cam->node(), false);
      node->localPosition = {};
    }
  }
  return node->GetComponent<engine::AudioSource>();
}

void MusicBase::Bind(engine::Binder& b) {
  b.Value("start", start);
  b.Value("normal", normal);
  b.Value("boss", boss);
}

void MusicBase::Awake() {
  myAudio = AttachAudioObject(node());
  ist_ = this;
}

void MusicBase::OnDestroy() {
  // Destroying an older player must not unregister a newer one that has taken its place.
  if (ist_ == this) ist_ = nullptr;
}

void MusicBase::PlaySound(const std::string& clip) {
  if (clip.empty() || !myAudio) return;
  myAudio->clip = clip;
  myAudio->Play();
}

void MusicBase::Mute(bool value) {
  if (myAudio) myAudio->mute = value;
}

std::string MusicBase::GetCurrentSound() const { return myAudio ? myAudio->clip : std::string(); }
