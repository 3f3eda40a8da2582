#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AdSdk.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/adverts/AdLoadAndPlay.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/adverts/RewardVideoCSJ.h"
#include "framework/core/Main.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/UIMessage.h"
#include "tests/support/TestSupport.h"

// A scene with the game clock at a fixed server time, the advert SDK stand-in filling every
// load after 3 s, and the developer log kept for reading.
class AdvertFixture : public ::testing::Test {
 protected:
  static constexpr const char* kWindow = "topLayer/AdSdkRewardVideo";

  void SetUp() override {
    testsupport::UseShippedData();
    engine::Files::SetPersistentDir(dir.str());
    engine::Preferences::Reload();
    engine::Settings::Set("adverts.appId", "app-1");
    engine::Settings::Set("adverts.placementId", "pos-1");
    ServerTime::time = 1700000000;
    ServerTime::localTime = 0;
    ServerTime::webTime = true;
    oldSink = engine::Log::SetSink([this](engine::LogLevel, const std::string& m) { log.push_back(m); });
    main = Main::BuildScene();
    frames.dt = 0.05f;
  }
  void TearDown() override { engine::Log::SetSink(std::move(oldSink)); }

  AdvertModel& M() { return AdvertModel::Ist(); }
  RewardVideoCSJ& B() { return RewardVideoCSJ::Ist(); }

  // Init, then let the first load cool-down run out.
  void Start() {
    M().Init();
    engine::AdSdk::Fill().loadLatency = 3;
    frames.Advance(7);
  }
  // Moves the server clock on to the next second, so the next request is not a double tap.
  void NextSecond() { ServerTime::time += 1; }
  // Waits for a unit, asking for one unless a load is already under way.
  void CacheUnit() {
    if (!RewardVideoCSJ::_isLoaded && engine::AdSdk::PendingLoads() == 0) M().LoadAdvert();
    ASSERT_TRUE(frames.RunUntil([] { return RewardVideoCSJ::_isLoaded; }, 2000));
  }
  bool AdvertOnScreen() const { return engine::AdSdk::Showing() && testsupport::FindUi(kWindow) != nullptr; }
  bool OverlayShown() {
    AdLoadAndPlay* o = AdLoadAndPlay::Ist();
    return o && o->shown() && o->node()->activeSelf();
  }
  // Keeps the advert on screen until it has been shown `seconds` of server time, then closes
  // it and runs the close and the 100 ms delay.
  void WatchAndClose(int64_t seconds, bool clickBar = false) {
    ASSERT_TRUE(AdvertOnScreen());
    if (clickBar) {
      ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/barBtn"));
    }
    ASSERT_TRUE(frames.RunUntil([&] { return TimerModel::NowTime() - RewardVideoCSJ::play_time >= seconds; }, 100000));
    ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/closeBtn"));
    engine::AdSdk::WaitCallbacks();
    frames.Step(1);
    frames.Advance(0.2);
  }
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (auto& l : log)
      if (l.rfind("Adv_login ", 0) == 0) out.push_back(l.substr(10));
    return out;
  }
  // Toasts with this text, waiting or on screen.
  int Toasts(const std::string& text) const {
    int n = 0;
    for (auto& m : MessageModel::msgList)
      if (m == text) ++n;
    for (size_t i = 0; i < main->msgLayer->childCount(); ++i)
      if (auto* t = main->msgLayer->GetChild(i)->GetComponent<UIMessage>(); t && t->msg->text == text) ++n;
    return n;
  }

  testsupport::TempDir dir;
  testsupport::FrameDriver frames;
  Main* main = nullptr;
  std::vector<std::string> log;
  engine::Log::Sink oldSink;
};
