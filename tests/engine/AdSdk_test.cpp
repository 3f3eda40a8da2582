#include "engine/AdSdk.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::AdSdk;

// Records every callback with the thread it came on.
struct Recorder : engine::RewardVideoAdListener, engine::RewardAdInteractionListener {
  // Guards both vectors, since show callbacks can come on a thread other than the one reading.
  std::mutex m;
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
  // Both pushes happen under one lock, so calls[i] and threads[i] describe the same callback.
  void Add(std::string c) {
    std::lock_guard<std::mutex> lk(m);
    calls.push_back(std::move(c));
    threads.push_back(std::this_thread::get_id());
  }
  // Returns a copy taken under the lock, so a callback arriving later cannot change what a test is
  // comparing.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lk(m);
    return calls;
  }
  void OnError(int32_t code, const std::string& message) override { Add("error " + std::to_string(code)); }
  void OnRewardVideoAdLoad(const engine::RewardAdInfo& ad) override { Add("load " + ad.placementId); }
  void OnRewardVideoAdCached() override { Add("cached"); }
  void OnAdShow() override { Add("show"); }
  void OnAdVideoBarClick() override { Add("bar"); }
  void OnAdClose() override { Add("close"); }
  void OnVideoComplete() override { Add("complete"); }
  void OnVideoError(int32_t, const std::string&) override { Add("video error"); }
  void OnRewardVerify(bool v) override { Add(v ? "verify" : "verify false"); }
  void OnRewardVerifyFail() override { Add("verify fail"); }
  void OnSkippedVideo() override { Add("skipped"); }
  void OnWaterfallRitFillFail(const std::string&) override { Add("fill fail"); }
  void OnAdShowFailed(int32_t code, const std::string&) override { Add("show failed " + std::to_string(code)); }
  void OnViewRenderFail(int32_t, const std::string&) override { Add("render fail"); }
};

class AdSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    host = engine::Node::Create("host");
    // The lambda reads host when it is called, not at Init, and it holds this, so it is good only
    // while the fixture lives.
    AdSdk::Init([this] { return host; }, "app-9");
    AdSdk::Fill().loadLatency = 1;
    AdSdk::Fill().videoSeconds = 4;
    // At 0.1 s a frame, the 1 s load latency spans about ten frames and the 4 s video about forty.
    frames.dt = 0.1f;
  }
  engine::RewardAdRequest Request(std::string pos = "pos-9") {
    engine::RewardAdRequest r;
    r.placementId = std::move(pos);
    return r;
  }
  // Advances just past the 1 s latency. A failed ASSERT here leaves only this helper; the calling
  // test goes on.
  void Load() {
    AdSdk::GetAdManager()->LoadRewardVideoAd(Request(), rec);
    frames.Advance(1.05);
    ASSERT_TRUE(AdSdk::HasCachedUnit());
  }
  void Show() {
    AdSdk::GetAdManager()->ShowRewardVideoAd(rec);
    ASSERT_TRUE(AdSdk::Showing());
  }
  engine::Node* Window() const { return host->Find("AdSdkRewardVideo"); }
  // False when the window, the button node or its Button component is missing, so
  // ASSERT_TRUE(Click(...)) also proves that the window is up.
  bool Click(const std::string& button) {
    engine::Node* n = Window() ? Window()->Find(button) : nullptr;
    auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
    return b && b->Click();
  }

  engine::Node* host = nullptr;
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
  testsupport::FrameDriver frames;
};

TEST_F(AdSdkTest, LoadResultsArriveFromAFrameAfterTheirLatency) {
  AdSdk::GetAdManager()->LoadRewardVideoAd(Request(), rec);
  EXPECT_TRUE(rec->Calls().empty()) << "never from inside the call";
  frames.Advance(0.9);
  EXPECT_TRUE(rec->Calls().empty());
  frames.Advance(0.2);
  EXPECT_EQ(rec->Calls(), (std::vector<std::string>{"load pos-9", "cached"}));
  EXPECT_EQ(rec->threads.back(), std::this_thread::get_id());
  EXPECT_TRUE(AdSdk::HasCachedUnit());

  AdSdk::Fill().loadSucceeds = false;
  AdSdk::GetAdManager()->LoadRewardVideoAd(Request(), rec);
  AdSdk::GetAdManager()->LoadRewardVideoAd(Request(""), rec);
  frames.Advance(1.1);
  // Two calls from the good load plus one error for each of the two failed ones. The request count
  // of 3 below includes the load with the empty placement id.
  EXPECT_EQ(rec->Calls().size(), 4u);
  EXPECT_EQ(rec->Calls()[2], "error 20001");
  EXPECT_EQ(rec->Calls()[3], "error 40006") << "a load without a placement id fails";
  EXPECT_EQ(AdSdk::Requests().size(), 3u);
}

TEST_F(AdSdkTest, AnAdvertWatchedToTheEndThenClosed) {
  Load();
  Show();
  EXPECT_FALSE(AdSdk::HasCachedUnit()) << "showing uses the unit up";
  frames.Step(1);
  EXPECT_EQ(Window()->Find("countdown")->GetComponent<engine::Text>()->text, "4秒后可获得奖励");
  ASSERT_TRUE(Click("barBtn"));
  // 4.1 s outlasts the 4 s video, so complete and verify come before the close.
  frames.Advance(4.1);
  EXPECT_EQ(Window()->Find("countdown")->GetComponent<engine::Text>()->text, "奖励已获得");
  ASSERT_TRUE(Click("closeBtn"));
  EXPECT_FALSE(AdSdk::Showing());
  AdSdk::WaitCallbacks();
  EXPECT_EQ(rec->Calls(),
            (std::vector<std::string>{"load pos-9", "cached", "show", "bar", "complete", "verify", "close"}));
  // Entries 0 and 1 are the load results, which came on the test thread; the show callbacks start
  // at 2.
  for (size_t i = 2; i < rec->threads.size(); ++i) EXPECT_NE(rec->threads[i], std::this_thread::get_id());
  // Showing() is false right after the click, but the window node is checked only after a further
  // step.
  frames.Step(1);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(AdSdkTest, AnAdvertClosedEarlyIsSkippedAndItsEcpmCanBeRead) {
  AdSdk::Fill().sdkThread = false;
  AdSdk::Fill().ecpm = std::string("300.5");
  Load();
  Show();
  // Closing after 1 s of 4 gives skipped in place of complete and verify.
  frames.Advance(1);
  ASSERT_TRUE(Click("closeBtn"));
  EXPECT_EQ(rec->Calls(), (std::vector<std::string>{"load pos-9", "cached", "show", "skipped", "close"}));
  EXPECT_EQ(rec->threads.back(), std::this_thread::get_id());
  std::optional<std::string> ecpm;
  EXPECT_TRUE(AdSdk::GetAdManager()->GetShowEcpm(ecpm));
  EXPECT_EQ(ecpm, std::optional<std::string>("300.5"));

  AdSdk::Fill().ecpmFails = true;
  Load();
  Show();
  EXPECT_FALSE(AdSdk::GetAdManager()->GetShowEcpm(ecpm));
}

TEST_F(AdSdkTest, ShowWithoutACachedUnitOrWhileOneIsOnScreenFails) {
  AdSdk::Fill().sdkThread = false;
  AdSdk::GetAdManager()->ShowRewardVideoAd(rec);
  EXPECT_EQ(rec->Calls(), (std::vector<std::string>{"show failed 40021"}));
  Load();
  Show();
  // Loading is accepted while an advert is on screen. The refused show that follows must not use
  // up this second unit.
  Load();
  AdSdk::GetAdManager()->ShowRewardVideoAd(rec);
  EXPECT_EQ(rec->Calls().back(), "show failed 40023");
  EXPECT_TRUE(AdSdk::HasCachedUnit());
}

TEST_F(AdSdkTest, InAFrameTheHttpCompletionsRunBeforeTheDueLoadResults) {
  // The stand-in is in use since SetUp; the HTTP client may start only now. The frame order
  // stays the same whichever came first.
  AdSdk::Fill().loadLatency = 0;
  // With no latency both results are due in the same frame. The load is asked for first, yet the
  // HTTP completion must come first. The plain http address is refused unsent, so no network is
  // needed.
  AdSdk::GetAdManager()->LoadRewardVideoAd(Request(), rec);
  engine::Http::Get("http://example.org/refused", [this](const engine::HttpResponse&) { rec->Add("http"); });
  frames.Step();
  EXPECT_EQ(rec->Calls(), (std::vector<std::string>{"http", "load pos-9", "cached"}));
}

TEST_F(AdSdkTest, ToastShowsUnderTheHostForTwoSeconds) {
  AdSdk::ShowToast("123");
  EXPECT_EQ(AdSdk::Toasts(), (std::vector<std::string>{"123"}));
  engine::Node* t = host->Find("AdSdkToast");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetComponent<engine::Text>()->text, "123");
  frames.Advance(2.2);
  EXPECT_EQ(host->Find("AdSdkToast"), nullptr);
}

}  // namespace
