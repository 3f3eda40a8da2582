/*
 * Steps the power popup frame by frame from a MessageModel::PowerChange call to its own hiding. An
 * increase shows the popup, sets a start, a target and a speed, and each frame moves the shown
 * number towards the target. When the count ends, the gain sign appears and a hide is due 1.5
 * seconds later. A new increase can arrive in the middle of a count or during that wait, and the
 * tests pin down what each case does to the start value and the hide.
 */
#include "growth/hero/PowerChange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/NumContainer.h"
#include "tests/support/TestSupport.h"

using engine::Node;

namespace {

class PowerChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    Node* n = engine::Templates::Load("Msg/PowerChange", Node::Create("msgLayer"));
    ASSERT_NE(n, nullptr);
    popup = n->GetComponent<PowerChange>();
    ASSERT_NE(popup, nullptr);
  }
  // The pictures a digit display shows, left to right.
  static std::vector<std::string> Shown(const NumContainer* num) {
    // A display keeps pictures it does not need as inactive nodes, so only the active ones form
    // the number.
    std::vector<std::string> out;
    for (auto* im : num->picList)
      if (im->node()->activeSelf()) out.push_back(im->sprite);
    return out;
  }
  bool Visible() const { return popup->node()->activeSelf(); }

  PowerChange* popup = nullptr;
  testsupport::FrameDriver frames;
};

TEST_F(PowerChangeTest, HidesItselfAndListensOnceActive) {
  EXPECT_FALSE(Visible());
  // The popup already listens while hidden; otherwise the first increase could not bring it up.
  EXPECT_EQ(MessageModel::Event_PowerChange.Count(), 1u);
  MessageModel::PowerChange(150, 150);
  MessageModel::PowerChange(150, 120);
  EXPECT_FALSE(Visible()) << "no popup for a power that does not rise";
  Node::Destroy(popup->node());
  EXPECT_TRUE(MessageModel::Event_PowerChange.Empty()) << "a destroyed popup stops listening";
}

TEST_F(PowerChangeTest, ShownWithNothingToCountItHidesAtOnce) {
  popup->node()->SetActive(true);  // as the login shows it
  frames.Step();
  EXPECT_FALSE(Visible()) << "an empty popup does not stay on the screen";
  MessageModel::PowerChange(100, 150);
  // 60 frames are one second. The count of 50 ends after 50 of them at one per frame, and the
  // other ten are well short of the 1.5 s before hiding.
  frames.Step(60);
  EXPECT_TRUE(Visible()) << "a finished count stays until its hide";
}

TEST_F(PowerChangeTest, SecondIncreaseDuringACountCountsBothFromTheFirstStart) {
  MessageModel::PowerChange(100, 150);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(popup->curPower, 100);
  EXPECT_EQ(popup->targetPower, 150);
  // The speed is the whole distance per second, 150 - 100, which makes a count last about a second
  // whatever its size.
  EXPECT_EQ(popup->speed, 50);
  EXPECT_EQ(Shown(popup->numPic), (std::vector<std::string>{"Num/Altas_p/1", "Num/Altas_p/0", "Num/Altas_p/0"}));
  EXPECT_EQ(Shown(popup->addNum), (std::vector<std::string>{"Num/Ext/AddPic", "Num/Altas_2/5", "Num/Altas_2/0"}));
  EXPECT_FALSE(popup->addObj->activeSelf());

  frames.Step();  // 1/60 s × 50 has no whole part: one step of 1
  EXPECT_EQ(popup->curPower, 101);

  MessageModel::PowerChange(150, 170);
  // The merged count begins again at 100, not at 101 or 150, so the gain shown is the sum 50 + 20
  // = 70.
  EXPECT_EQ(popup->curPower, 100);
  EXPECT_EQ(popup->targetPower, 170);
  EXPECT_EQ(popup->speed, 70);
  EXPECT_EQ(Shown(popup->addNum), (std::vector<std::string>{"Num/Ext/AddPic", "Num/Altas_2/7", "Num/Altas_2/0"}));

  // 70 / 60 is 1.17 per frame, of which the whole part 1 is used, so going from 100 to 170 takes
  // 70 frames.
  ASSERT_TRUE(frames.RunUntil([&] { return popup->curPower >= 170; }, 70));
  EXPECT_EQ(popup->curPower, 170);
  EXPECT_EQ(popup->speed, 0);
  EXPECT_EQ(Shown(popup->numPic), (std::vector<std::string>{"Num/Altas_p/1", "Num/Altas_p/7", "Num/Altas_p/0"}));
  ASSERT_TRUE(popup->addObj->activeSelf());
  const Node* digits = popup->numPic->node();
  EXPECT_FLOAT_EQ(popup->addObj->localPosition.x, digits->localPosition.x + 3 * 30) << "right of three digits";
  EXPECT_FLOAT_EQ(popup->addObj->localPosition.y, 24);

  frames.Advance(1.4);
  EXPECT_TRUE(Visible());
  frames.Advance(0.2);
  EXPECT_FALSE(Visible()) << "hidden 1.5 s after the count ended";

  // A finished count starts the next one at the old power.
  MessageModel::PowerChange(170, 180);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(popup->curPower, 170);
  EXPECT_EQ(popup->speed, 10);
}

TEST_F(PowerChangeTest, ANewIncreaseCancelsThePendingHide) {
  // A rise of 1 is finished in a single frame, so its hide is already pending when the next
  // increase arrives.
  MessageModel::PowerChange(10, 11);
  frames.Step();
  EXPECT_EQ(popup->curPower, 11);
  frames.Advance(1.0);
  MessageModel::PowerChange(11, 20);
  frames.Advance(1.0);  // past the first count's hide time
  EXPECT_TRUE(Visible());
}

TEST_F(PowerChangeTest, StepsAreLimitedToThe32BitRange) {
  MessageModel::PowerChange(0, 1000000000000);
  frames.Step();  // 1/60 s × 10^12 is far beyond the 32-bit range
  // One frame asks for about 16.7 billion but moves by 2^31 at most. That is one more than a
  // signed 32-bit integer holds, so the shown power itself must be wider.
  EXPECT_EQ(popup->curPower, 2147483648);
  EXPECT_TRUE(Visible());

  MessageModel::PowerChange(1000000000000, 1000000006000);
  EXPECT_EQ(popup->curPower, 0) << "restarted where the unfinished count started";
  // The speed spans from the restart at 0 to the new target, not just the 6000 between the two
  // powers passed in.
  EXPECT_EQ(popup->speed, 1000000006000);
}

TEST_F(PowerChangeTest, ACountLastsAboutOneSecond) {
  MessageModel::PowerChange(0, 6000);
  int n = 0;
  // The bound of 1000 frames ends the loop if the count ever stalls.
  while (popup->curPower < 6000 && n < 1000) {
    frames.Step();
    ++n;
  }
  // 6000 per second is about 100 per frame, so close to 60 frames are expected; the lower bound
  // leaves room for rounding.
  EXPECT_GE(n, 55);
  EXPECT_LE(n, 60);
}

}  // namespace
