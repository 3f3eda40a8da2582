/*
 * Checks a bar made of two fill images: on a change the upper one jumps to the target, and the
 * main one follows after 0.5 s at a speed given in seconds per full bar. SetBar and ResProgress
 * cancel a movement as well as a pending start, and a bar without the upper image moves at once.
 * The tests advance game time through the frame driver, so the expected fills follow from the time
 * elapsed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "framework/ui/Progress.h"
#include "tests/support/TestSupport.h"

using engine::Node;

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    Node* n = engine::Templates::Load("UI/Widgets/Progress", Node::Create("root"));
    ASSERT_NE(n, nullptr);
    bar = n->GetComponent<Progress>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->topMask, nullptr);
    frames.dt = 0.125f;  // adds up exactly, so the 0.5 s start falls on a frame
    // Times in the tests count from here, so the game clock needn't start at zero.
    t0 = engine::Time::time();
  }
  float Main() const { return bar->mask->fillAmount; }
  float Top() const { return bar->topMask->fillAmount; }
  // Steps until this much game time has passed since the start of the test.
  void StepTo(double t) {
    while (engine::Time::time() - t0 < t - 1e-9) frames.Step();
  }
  double t0 = 0;
  Progress* bar = nullptr;
  testsupport::FrameDriver frames;
};

TEST_F(ProgressTest, ANewBarIsFull) {
  EXPECT_EQ(Main(), 1.0f);
  EXPECT_FALSE(bar->IsDoing());
}

TEST_F(ProgressTest, TheUpperImageJumpsAndTheMainImageFollowsHalfASecondLater) {
  bar->SetSpeed(2);
  bar->SetBar(0.8f);
  bar->SetChange(-1, 0.3f);
  EXPECT_EQ(Top(), 0.3f);
  EXPECT_EQ(bar->curValue, 0.8f) << "a negative start is the main image's fill";
  EXPECT_FALSE(bar->isAdd);
  StepTo(0.5);
  EXPECT_EQ(Main(), 0.8f) << "the main image waits";
  EXPECT_TRUE(bar->IsDoing()) << "the movement started at 0.5 s";
  StepTo(1.0);
  // Half a second of movement at two seconds per bar takes off 0.25, from 0.8 to 0.55.
  EXPECT_NEAR(Main(), 0.8f - 0.5f / 2, 1e-6);
  // Half a bar at two seconds per bar: it arrives 1 s after it started.
  StepTo(1.375);
  // After 0.875 s of movement the fill is 0.8 - 0.4375 = 0.3625, still short of the target.
  EXPECT_GT(Main(), 0.3f);
  EXPECT_TRUE(bar->IsDoing());
  StepTo(1.625);
  // The exact comparison relies on the last step stopping at the target: 1.125 s of movement would
  // otherwise take the fill down to 0.2375.
  EXPECT_EQ(Main(), 0.3f);
  EXPECT_FALSE(bar->IsDoing());
}

TEST_F(ProgressTest, ASecondChangeWhileWaitingJoinsTheFirstStartWithTheLatestTarget) {
  bar->SetChange(1.0f, 0.5f);
  StepTo(0.25);
  // This replaces the target but doesn't restart the wait. The movement still begins at 0.5 s, so
  // at 0.625 s one frame of 0.125 s has passed at the default of one second per bar.
  bar->SetChange(-1, 0.2f);
  EXPECT_EQ(Top(), 0.2f);
  StepTo(0.375);
  EXPECT_EQ(Main(), 1.0f);
  StepTo(0.625);
  EXPECT_NEAR(Main(), 1.0f - 0.125f, 1e-6) << "started 0.5 s after the first call";
  StepTo(2.0);
  EXPECT_EQ(Main(), 0.2f);
  EXPECT_FALSE(bar->IsDoing());
}

TEST_F(ProgressTest, ARisingChangeMovesUp) {
  bar->SetBar(0.25f);
  bar->SetChange(-1, 0.75f);
  EXPECT_TRUE(bar->isAdd);
  StepTo(0.75);
  EXPECT_NEAR(Main(), 0.25f + 0.25f, 1e-6);
  StepTo(1.5);
  EXPECT_EQ(Main(), 0.75f);
}

TEST_F(ProgressTest, SetBarAndResetStopAMovementAndAPendingStart) {
  bar->SetChange(1.0f, 0.0f);
  StepTo(0.75);
  // Makes sure that the bar is really moving, or the SetBar call below would stop nothing.
  ASSERT_TRUE(bar->IsDoing());
  bar->SetBar(0.6f);
  EXPECT_EQ(Top(), 0.6f);
  EXPECT_FALSE(bar->IsDoing());
  StepTo(2.0);
  EXPECT_EQ(Main(), 0.6f);

  bar->SetChange(-1, 0.1f);  // start pending
  bar->ResProgress();
  // One second after the change, twice the delay, the cancelled start must not have fired.
  StepTo(3.0);
  EXPECT_EQ(Main(), 0.0f);
  EXPECT_EQ(Top(), 0.0f);
  EXPECT_EQ(bar->curValue, 0.0f);
  EXPECT_FALSE(bar->IsDoing());
}

TEST_F(ProgressTest, WithoutAnUpperImageTheMovementStartsAtOnce) {
  bar->topMask = nullptr;
  bar->SetChange(0.0f, 1.0f);
  EXPECT_TRUE(bar->IsDoing());
  StepTo(0.5);
  EXPECT_NEAR(Main(), 0.5f, 1e-6);
  StepTo(1.125);
  EXPECT_EQ(Main(), 1.0f);
}

TEST_F(ProgressTest, ASpeedOfZeroGoesStraightToTheTarget) {
  bar->topMask = nullptr;
  // The speed is the time for a full bar, so zero leaves no duration to spread the change over and
  // the first frame has to land on the target.
  bar->SetSpeed(0);
  bar->SetChange(0.0f, 0.4f);
  frames.Step();
  EXPECT_EQ(Main(), 0.4f);
  EXPECT_FALSE(bar->IsDoing());
}

TEST_F(ProgressTest, CaptionAndVisibility) {
  bar->SetText("50%");
  EXPECT_EQ(bar->numTxt->text, "50%");
  bar->numTxt = nullptr;
  bar->SetText("60%");  // a bar without caption ignores it
  bar->SetEnable(false);
  EXPECT_FALSE(bar->node()->activeSelf());
  bar->SetEnable(true);
  EXPECT_TRUE(bar->node()->activeSelf());
}
