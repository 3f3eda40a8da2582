/*
 * Drives the toast queue, the hint bubble, the alert dialog and the notice through a real scene,
 * one frame at a time. The fixture builds that scene for each test, and the tests call the static
 * entry points, move the clock with `frames`, then read the nodes under the layers and the models'
 * static members. Nothing shows until a frame runs for toasts, whereas bubbles, alerts and notices
 * are checked right after the call. The static queue, handler lists and current-dialog pointers
 * are shared state, so many checks are about when they are emptied.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/core/ServerTime.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/UIMessage.h"
#include "tests/support/TestSupport.h"

using engine::Node;

class MessageTest : public ::testing::Test {
 protected:
  // The data folder is chosen first, so that the scene is built on the shipped data.
  void SetUp() override {
    testsupport::UseShippedData();
    main = Main::BuildScene();
  }
  int Toasts() const {
    int n = 0;
    for (size_t i = 0; i < main->msgLayer->childCount(); ++i)
      if (main->msgLayer->GetChild(i)->name() == "UIMessage") ++n;
    return n;
  }
  // Walks from the last child back, so the newest toast wins. The test `i-- > 0` compares before
  // it decrements, which keeps the unsigned index in range and gives "" for an empty layer.
  std::string LastToast() const {
    for (size_t i = main->msgLayer->childCount(); i-- > 0;)
      if (auto* t = main->msgLayer->GetChild(i)->GetComponent<UIMessage>()) return t->msg->text;
    return "";
  }
  Main* main = nullptr;
  testsupport::FrameDriver frames;
};

TEST_F(MessageTest, QueueKeepsTheFirstHundredAndShowsOneEveryHalfSecond) {
  for (int i = 0; i < 101; ++i) MessageModel::Show("提示" + std::to_string(i));
  EXPECT_EQ(MessageModel::msgList.size(), 100u);
  EXPECT_EQ(Toasts(), 0) << "nothing shows before the frame";
  // Frame times that add up exactly in binary, so the 0.5 s boundary is hit on the frame.
  frames.StepDt(0.125f, 1);
  EXPECT_EQ(LastToast(), "提示0");
  EXPECT_EQ(MessageModel::msgList.size(), 99u);
  frames.StepDt(0.125f, 3);  // 0.375 s: not yet
  EXPECT_EQ(MessageModel::msgList.size(), 99u);
  // The fourth step makes 4 x 0.125 = 0.5 s since the first toast, and reaching the interval
  // exactly is enough: 99 drops to 98.
  frames.StepDt(0.125f, 1);
  EXPECT_EQ(MessageModel::msgList.size(), 98u);
  EXPECT_EQ(LastToast(), "提示1");
  // A full queue refuses the newcomer and keeps what is waiting, so the 101st text, number 100, is
  // the one lost.
  EXPECT_EQ(MessageModel::msgList.back(), "提示99");
}

TEST_F(MessageTest, SpacingAfterARecentToastAndAfterAQuietSpell) {
  MessageModel::Show("一");
  frames.StepDt(0.0625f, 1);
  frames.StepDt(0.0625f, 3);  // 0.1875 s after the first toast
  MessageModel::Show("二");
  // Now 0.25 s after queueing but 0.4375 s after the first toast. The next frame makes that 0.5 s,
  // which shows that the wait runs from the previous toast and not from the call.
  frames.StepDt(0.0625f, 4);
  EXPECT_EQ(MessageModel::msgList.size(), 1u);
  frames.StepDt(0.0625f, 1);  // 0.3125 s after it was queued
  EXPECT_TRUE(MessageModel::msgList.empty());
  EXPECT_EQ(LastToast(), "二");

  // After 10 quiet seconds the interval has long run out, so one short frame is enough.
  frames.StepDt(0.5f, 20);
  MessageModel::Show("三");
  frames.StepDt(0.02f, 1);
  EXPECT_EQ(LastToast(), "三");
}

TEST_F(MessageTest, AToastRemovesItselfWhenItsAnimationIsNinetyPercentThrough) {
  MessageModel::Show("再见");
  frames.StepDt(0.1f, 1);
  Node* toast = main->msgLayer->Find("UIMessage");
  ASSERT_NE(toast, nullptr);
  auto* anim = toast->GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  // Copied now, because the animator goes away with the toast that the loop below waits for.
  float length = anim->stateLength;
  frames.dt = 0.1f;
  ASSERT_TRUE(frames.RunUntil([&] { return Toasts() == 0; }, 1000));
  EXPECT_GE(engine::Time::time(), 0.9 * length);
}

TEST_F(MessageTest, OneHintBubbleAtATimeWithDefaultSizeAndSide) {
  Node* left = Node::Create("left", main->winLayer);
  left->localPosition = {100, 300, 0};
  Node* right = Node::Create("right", main->winLayer);
  right->localPosition = {600, 300, 0};
  // With width 0 the height of 300 is not used either: the bubble gets 200 by 140. The last two
  // arguments become its local position.
  MessageModel::ShowMiniTips("第一个", left, 0, 300, 0, 40);
  MiniTips* first = MessageModel::miniTips;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gridL->size, (engine::Vec2{200, 140}));
  EXPECT_TRUE(first->gridL->activeSelf());
  EXPECT_EQ(first->node()->localPosition, (engine::Vec3{0, 40, 0}));

  frames.Advance(5);
  MessageModel::ShowMiniTips("点击这里打开升级界面", right, 280, 150, 0, 40);
  MiniTips* second = MessageModel::miniTips;
  EXPECT_EQ(left->childCount(), 0u) << "the first bubble is gone";
  EXPECT_TRUE(second->gridR->activeSelf());
  EXPECT_FALSE(second->gridL->activeSelf());
  EXPECT_EQ(second->msgR->text, "点击这里打开升级界面");
  EXPECT_EQ(second->gridR->size, (engine::Vec2{280, 150}));
  // This is 14.9 s after the first call, so the first bubble's 10 s must not take down the second.
  frames.Advance(9.9);
  EXPECT_EQ(right->childCount(), 1u);
  frames.Advance(0.2);
  EXPECT_EQ(right->childCount(), 0u) << "10 s after the second call";
  EXPECT_EQ(MessageModel::miniTips, nullptr);

  MessageModel::ShowMiniTips("目标没了", left);
  // The bubble is a child of this node and dies with it. The static pointer has to read null at
  // once, with no frame in between.
  Node::Destroy(left);
  EXPECT_EQ(MessageModel::miniTips, nullptr);
  MessageModel::ShowMiniTips("再来", right);  // must not touch the destroyed bubble
  EXPECT_NE(MessageModel::miniTips, nullptr);
}

TEST_F(MessageTest, AlertAnswersOnceToEveryHandlerAndRefusesASecondYesInTheSameSecond) {
  std::vector<std::string> answers;
  Alert::event_onclick.Add([&](AlertType t) { answers.push_back(t == AlertType::yes ? "a-yes" : "a-no"); });
  Alert::Show("确认分解？", "分解", "取消");
  // Added while the dialog is already up. The second Show must keep the earlier handler, so one
  // yes reaches both, in the order they were added.
  Alert::event_onclick.Add([&](AlertType t) { answers.push_back(t == AlertType::yes ? "b-yes" : "b-no"); });
  Alert::Show("确认分解？", 0, "分解", "取消");
  Alert* a = Alert::ist;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->btnLable1->text, "分解");
  EXPECT_TRUE(a->noBtn->node()->activeSelf());
  frames.Advance(2.0);
  EXPECT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
  EXPECT_EQ(answers, (std::vector<std::string>{"a-yes", "b-yes"}));
  EXPECT_FALSE(a->node()->activeSelf());

  // The next dialog starts with no handlers; its yes in the same second is refused.
  answers.clear();
  Alert::event_onclick.Add([&](AlertType t) { answers.push_back(t == AlertType::yes ? "c-yes" : "c-no"); });
  Alert::Show("第二个");
  EXPECT_EQ(a->btnLable1->text, "确定");
  EXPECT_FALSE(a->noBtn->node()->activeSelf());
  // A refused yes leaves the dialog open and its handler in place, and only queues a message. That
  // is why the same call can still answer one second later.
  a->OnClickYes();
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(a->node()->activeSelf());
  EXPECT_EQ(MessageModel::msgList.back(), "一秒内请勿重复点击！");
  frames.Advance(1.0);
  a->OnClickYes();
  EXPECT_EQ(answers, (std::vector<std::string>{"c-yes"}));
  EXPECT_TRUE(Alert::event_onclick.Empty());
}

TEST_F(MessageTest, NoButtonAnswersNoAndAHandlerMayChainTheNextAlert) {
  std::vector<AlertType> got;
  Alert::event_onclick.Add([&](AlertType t) {
    got.push_back(t);
    // Added while the answer is being delivered. It must neither hear that answer nor be cleared
    // with the old handlers, or the chained alert would go unanswered.
    Alert::event_onclick.Add([&](AlertType u) { got.push_back(u); });
    Alert::Show("再确认一次", "是", "否");
  });
  Alert::Show("真的吗", "是", "否");
  Alert::ist->OnCloseClick();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(Alert::ist->node()->activeSelf()) << "the chained alert is open";
  // No time passes between the two closes, so the one-second limit on yes does not apply to no.
  Alert::ist->OnCloseClick();
  EXPECT_EQ(got, (std::vector<AlertType>{AlertType::no, AlertType::no}));
}

TEST_F(MessageTest, NoticeAndEvents) {
  Node::Create("later", main->msgLayer);
  UINotice::Show("服务器维护中");
  ASSERT_NE(UINotice::ist, nullptr);
  EXPECT_EQ(UINotice::ist->msg->text, "服务器维护中");
  // This sibling now lies after the existing notice, so the second Show has to move the notice
  // back to the end.
  Node::Create("newer", main->msgLayer);
  UINotice::Show("维护结束");
  EXPECT_EQ(main->msgLayer->GetChild(main->msgLayer->childCount() - 1), UINotice::ist->node());

  PowerChangeVo seen;
  MessageModel::Event_PowerChange.Add([&](PowerChangeVo v) { seen = v; });
  MessageModel::PowerChange(100, 250);
  EXPECT_EQ(seen.oldPower, 100);
  EXPECT_EQ(seen.newPower, 250);
  // With no listener the text is dropped; it must not fall through to the toast queue.
  MessageModel::SystemShow("无人收听");
  EXPECT_TRUE(MessageModel::msgList.empty());
}
