/*
 * Shows the waiting overlay and counts timer ticks while it is up, until CloseTimer reaches
 * GIVE_UP and ShowMsg ends the wait. attached_ mirrors the tick subscription, so hiding and
 * destroying both go through Detach. Showing it again while it is up restarts the count on the
 * existing subscription.
 */
#include "framework/adverts/AdLoadAndPlay.h"

#include "engine/Template.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/TimerModel.h"
#include "framework/ui/MessageModel.h"

namespace {
const engine::TemplatePath kAdWindowTemplate("AdLoadAndPlay");
}  // namespace

REGISTER_COMPONENT(AdLoadAndPlay);

AdLoadAndPlay* AdLoadAndPlay::Ist() {
  return ResourceManager::Ist().EnsureWindow(ist_, kAdWindowTemplate, Main::Ist() ? Main::Ist()->topLayer : nullptr);
}

void AdLoadAndPlay::Bind(engine::Binder& b) { b.Bind("txt", txt); }

void AdLoadAndPlay::SetActive(bool v) {
  if (v) {
    txt->text.clear();
    count = 0;
    if (!attached_) {
      TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &AdLoadAndPlay::CloseTimer);
      attached_ = true;
    }
    node()->SetActive(true);
    node()->SetAsLastSibling();
  } else {
    Detach();
    node()->SetActive(false);
  }
}

void AdLoadAndPlay::Detach() {
  if (!attached_) return;
  TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &AdLoadAndPlay::CloseTimer);
  attached_ = false;
}

void AdLoadAndPlay::CloseTimer() {
  ++count;
  if (count >= GIVE_UP) ShowMsg();
}

void AdLoadAndPlay::ShowMsg() {
  MessageModel::Show("暂时没有可播放的广告,请稍后再操作");
  SetActive(false);
  // Unless adverts are skipped, this also clears isLoadAndPlay, so an advert that arrives after
  // the wait was given up does not start by itself.
  AdvertModel::Ist().LoadAdvert();
}

void AdLoadAndPlay::ShowErrorMsg(const std::string& msg) {
  txt->text = msg;
  if (count == 0) SetActive(false);
}

void AdLoadAndPlay::OnDestroy() {
  Detach();
  if (ist_ == this) ist_ = nullptr;
}
