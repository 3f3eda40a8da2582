/*
 * Checks the row of images that spells out a number: the style's prefix pictures come first, then
 * digits from the style's atlas, and images left over are hidden. The fixture loads the shipped
 * template, so its tests depend on that template's image count and picture size. Two further tests
 * build small containers themselves, to cover a row that is too short and the binding of images by
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/ui/NumContainer.h"
#include "tests/support/TestSupport.h"

using engine::Node;

// Loads the number template anew for each test. The tests call SetNumber and then read the result
// mainly from the images themselves, through their active flags and sprites.
class NumContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    Node* n = engine::Templates::Load("Number/NumContainer", Node::Create("root"));
    ASSERT_NE(n, nullptr);
    num = n->GetComponent<NumContainer>();
    ASSERT_NE(num, nullptr);
    // Six images are the least these tests need: two Crit prefixes and the four digits of 1203.
    ASSERT_GE(num->picList.size(), 6u);
  }
  // The pictures shown, left to right; a hidden image ends the row.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto* im : num->picList) {
      if (!im->node()->activeSelf()) break;
      out.push_back(im->sprite);
      // Checked in passing, so each test that lists the sprites also covers the step that sets an
      // image to its sprite's own size.
      EXPECT_TRUE(im->nativeSizeSet) << im->sprite;
    }
    return out;
  }
  // Counts over the whole row without stopping at a hidden image. Compared with the length of
  // Shown(), it reveals an image left active behind a gap.
  size_t ShownCount() const {
    size_t n = 0;
    for (auto* im : num->picList) n += im->node()->activeSelf() ? 1 : 0;
    return n;
  }
  NumContainer* num = nullptr;
};

TEST_F(NumContainerTest, SaysTheNumberItShows) {
  EXPECT_EQ(num->Describe(), "");
  num->SetNumber(1203, NumberType::Power);
  EXPECT_EQ(num->Describe(), "1203");
  num->SetNumber(1203, NumberType::Crit);
  // The description is text of its own and doesn't mirror the pictures: Crit has one tag and a
  // minus here, but two prefix images in the row.
  EXPECT_EQ(num->Describe(), "[Crit]-1203");
  num->SetNumber(45, NumberType::AddHp);
  EXPECT_EQ(num->Describe(), "+45");
  num->SetNumber(0, NumberType::Power);
  EXPECT_EQ(num->Describe(), "");
}

TEST_F(NumContainerTest, ZeroAndNegativeNumbersShowNoDigit) {
  num->SetNumber(88, NumberType::Power);
  num->SetNumber(0, NumberType::Power);
  EXPECT_EQ(ShownCount(), 0u);
  EXPECT_EQ(num->extLen, 0);
  // A negative value keeps its style's prefix but has no digits, so only one image stays active.
  num->SetNumber(-5, NumberType::Hurt);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Num/Ext/DesPic"}));
  EXPECT_EQ(ShownCount(), 1u);
}

TEST_F(NumContainerTest, CritShowsItsTwoPrefixesThenTheDigitsMostSignificantFirst) {
  num->SetNumber(1203, NumberType::Crit);
  // extLen is the number of prefix images in front of the digits. With 2 here, the digits of 1203
  // take the images at index 2 to 5.
  EXPECT_EQ(num->extLen, 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Num/Ext/Crit", "Num/Ext/DesPic", "Num/Altas_1/1", "Num/Altas_1/2",
                                               "Num/Altas_1/0", "Num/Altas_1/3"}));
  EXPECT_EQ(ShownCount(), 6u);
  // A shorter style afterwards rewrites the second image as a digit.
  num->SetNumber(7, NumberType::Hurt);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Num/Ext/DesPic", "Num/Altas_1/7"}));
  // The earlier row used six images, so the four behind the new digit must have been hidden again.
  EXPECT_EQ(ShownCount(), 2u);
}

TEST_F(NumContainerTest, EachStyleHasItsAtlasAndPrefixes) {
  struct Case {
    NumberType type;
    std::vector<std::string> pictures;
  };
  const Case cases[] = {
      {NumberType::Power, {"Num/Altas_p/4", "Num/Altas_p/2"}},
      {NumberType::Hurt, {"Num/Ext/DesPic", "Num/Altas_1/4", "Num/Altas_1/2"}},
      {NumberType::MagicHurt, {"Num/Ext/MagicDes", "Num/Altas_1/4", "Num/Altas_1/2"}},
      {NumberType::Crit, {"Num/Ext/Crit", "Num/Ext/DesPic", "Num/Altas_1/4", "Num/Altas_1/2"}},
      {NumberType::MagicCrit, {"Num/Ext/MagicCrit", "Num/Altas_1/4", "Num/Altas_1/2"}},
      {NumberType::AddHp, {"Num/Ext/AddPic", "Num/Altas_2/4", "Num/Altas_2/2"}},
      {NumberType::Miss, {"Num/Ext/Miss", "Num/Altas_1/4", "Num/Altas_1/2"}},
      {NumberType::Drug, {"Num/Ext/Drug", "Num/Altas_1/4", "Num/Altas_1/2"}},
      {NumberType::Green, {"Num/Ext/AddPic", "Num/Altas_2/4", "Num/Altas_2/2"}},
  };
  // One container runs through the styles without a reset, so a shorter row must also clean up
  // after a longer one, as when MagicCrit's three pictures follow Crit's four.
  for (const Case& c : cases) {
    num->SetNumber(42, c.type);
    EXPECT_EQ(Shown(), c.pictures) << static_cast<int>(c.type);
    EXPECT_EQ(ShownCount(), c.pictures.size()) << static_cast<int>(c.type);
  }
}

TEST_F(NumContainerTest, LargestPowerFitsAndAnUnknownStyleShowsNothing) {
  // The largest int64 value has 19 digits and Power has no prefix, so the number has to fill the
  // template's whole row, with its leading 9 and 2 in the first two images.
  num->SetNumber(9223372036854775807, NumberType::Power);
  auto shown = Shown();
  ASSERT_EQ(shown.size(), num->picList.size());
  EXPECT_EQ(shown.front(), "Num/Altas_p/9");
  EXPECT_EQ(shown[1], "Num/Altas_p/2");

  // The values 9 and -1 lie outside the styles in the table above. Such a style has no prefix and
  // an empty path, and the full row shown before must be hidden although 42 has digits.
  num->SetNumber(42, static_cast<NumberType>(9));
  EXPECT_EQ(num->extLen, 0);
  EXPECT_EQ(num->GetPath(static_cast<NumberType>(-1)), "");
  EXPECT_EQ(ShownCount(), 0u);
}

// A row shorter than the number keeps the most significant digits.
TEST(NumContainerShort, DigitsBeyondTheImagesAreLeftOut) {
  Node* root = Node::Create("num");
  auto* num = root->AddComponent<NumContainer>();
  for (int i = 0; i < 4; ++i)
    num->picList.push_back(Node::Create("p" + std::to_string(i), root)->AddComponent<engine::Image>());
  // One of the four images goes to the Hurt prefix, which leaves three for the digits: 123456
  // shows 1, 2 and 3.
  num->SetNumber(123456, NumberType::Hurt);
  std::vector<std::string> sprites;
  for (auto* im : num->picList) sprites.push_back(im->node()->activeSelf() ? im->sprite : "");
  EXPECT_EQ(sprites, (std::vector<std::string>{"Num/Ext/DesPic", "Num/Altas_1/1", "Num/Altas_1/2", "Num/Altas_1/3"}));
  // More prefixes than images: the prefixes that fit, no digit, nothing out of range.
  num->picList.resize(1);
  num->SetNumber(5, NumberType::Crit);
  EXPECT_EQ(num->picList[0]->sprite, "Num/Ext/Crit");
}

TEST(NumContainerBind, ATemplateCanNameTheImagesInOrder) {
  auto j = nlohmann::json::parse(R"({
    "name": "num",
    "components": [{"type": "NumContainer", "fields": {"picList": ["b", "a"]}}],
    "children": [{"name": "a", "Image": {}}, {"name": "b", "Image": {}}, {"name": "label", "Text": {}}]
  })");
  auto r = engine::Templates::Build(j, nullptr, "test");
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  auto* num = r.node->GetComponent<NumContainer>();
  ASSERT_EQ(num->picList.size(), 2u);
  // The order in the field decides, not the order of the children, where a comes first. SetNumber
  // fills the images by index, so this order is the reading order.
  EXPECT_EQ(num->picList[0]->node()->name(), "b");

  auto bad = nlohmann::json::parse(
      R"({"name": "num", "components": [{"type": "NumContainer", "fields": {"picList": ["x"]}}]})");
  // A name that matches no node has to be reported as a build error.
  EXPECT_FALSE(engine::Templates::Build(bad, nullptr, "test").errors.empty());
}

TEST_F(NumContainerTest, WidthIsThatOfThePicturesShown) {
  num->SetNumber(0, NumberType::Power);
  EXPECT_FLOAT_EQ(num->Width(), 0);
  num->SetNumber(1203, NumberType::Power);
  // A picture is 30 wide here, so four digits give 120.
  EXPECT_FLOAT_EQ(num->Width(), 4 * 30);
  num->SetNumber(7, NumberType::Crit);  // two prefix pictures and one digit
  EXPECT_FLOAT_EQ(num->Width(), 3 * 30);
  // Spacing counts only between pictures: three of them have two gaps, so the width is 90 + 4 =
  // 94.
  num->node()->GetComponent<engine::LayoutGroup>()->spacing.x = 2;
  EXPECT_FLOAT_EQ(num->Width(), 3 * 30 + 2 * 2);
}
