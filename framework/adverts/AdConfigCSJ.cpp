/*
 * Reads the advert ids from the settings at construction and starts the SDK on request, with the
 * top layer looked up by callback.
 */
#include "framework/adverts/AdConfigCSJ.h"

#include "engine/AdSdk.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"

AdConfigCSJ::AdConfigCSJ()
    : appid(engine::Settings::String("adverts.appId")), GroMorePosId(engine::Settings::String("adverts.placementId")) {}

void AdConfigCSJ::RestAppId() {
  engine::AdSdk::Init([]() -> engine::Node* { return Main::Ist() ? Main::Ist()->topLayer : nullptr; }, appid);
}
