#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/GameApp.h"
#include "app/lib/ScriptRunner.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "tests/support/TestSupport.h"

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseFixtureData("app/fixtures");
    main = Main::BuildScene();
    window = ResourceManager::Ist().Load(ResourceType::Root, "UI/Sample", main->msgLayer);
    window->Find("buttons/ok")->GetComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
  }
  int Run(const std::string& script) {
    std::istringstream in(script);
    out.str("");
    err.str("");
    return runner.Run(in, out, err, "t");
  }
  Main* main = nullptr;
  engine::Node* window = nullptr;
  ScriptRunner runner{60};
  std::ostringstream out, err;
  int clicks = 0;
};

TEST_F(RunnerTest, ClickByExactAndWildcardPath) {
  EXPECT_EQ(Run("click msgLayer/Sample/buttons/ok\n# a comment\n\nclick */ok\n"), 0) << err.str();
  EXPECT_EQ(clicks, 2);
}

TEST_F(RunnerTest, ClickFailsUnlessExactlyOneActiveInteractableButtonMatches) {
  EXPECT_EQ(Run("click */hidden\n"), 1);  // inactive and not interactable
  EXPECT_NE(err.str().find("t:1: click */hidden: no active, interactable button matches"), std::string::npos);
  engine::Node* second = ResourceManager::Ist().Load(ResourceType::Root, "UI/Sample", main->tipLayer);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Run("click */ok\n"), 1);
  EXPECT_NE(err.str().find("several buttons match"), std::string::npos);
  EXPECT_NE(err.str().find("tipLayer/Sample/buttons/ok"), std::string::npos);
  EXPECT_EQ(clicks, 0);
}

TEST_F(RunnerTest, DumpListsVisibleTextsAndButtonsLayerByLayer) {
  ResourceManager::Ist().Load(ResourceType::Root, "UI/Sample", main->sceneLayer);
  EXPECT_EQ(Run("dump\n"), 0);
  EXPECT_EQ(out.str(),
            "sceneLayer/Sample/goodsName: <color=#ff0000>铁矿</color>\n"
            "sceneLayer/Sample/buttons/ok [button]\n"
            "msgLayer/Sample/goodsName: <color=#ff0000>铁矿</color>\n"
            "msgLayer/Sample/buttons/ok [button]\n");
  window->SetActive(false);
  EXPECT_EQ(Run("dump\n"), 0);
  EXPECT_EQ(out.str().find("msgLayer"), std::string::npos);
}

TEST_F(RunnerTest, ExpectMatchesTextWithOrWithoutColourTags) {
  EXPECT_EQ(Run("expect 铁矿\nexpect color=#ff0000\n"), 0) << err.str();
  EXPECT_EQ(Run("expect 金币\n"), 1);
  EXPECT_NE(err.str().find("t:1: expect: no visible text contains '金币'"), std::string::npos);
  EXPECT_NE(err.str().find("--- visible UI\nmsgLayer/Sample/goodsName"), std::string::npos);
}

TEST_F(RunnerTest, FramesAndWaitAdvanceGameTime) {
  EXPECT_EQ(Run("frames 30\nwait 1.5\n"), 0);
  EXPECT_EQ(engine::Time::frameCount(), 120);
  EXPECT_NEAR(engine::Time::time(), 2.0, 1e-4);
}

TEST_F(RunnerTest, TogglesDropdownsAndInputFieldsAreOperatedLikeButtons) {
  EXPECT_EQ(Run("toggle */flag\nchoose */pick 2\ntype */nick 雾岚挂机英雄\n"), 0) << err.str();
  EXPECT_TRUE(window->Find("flag")->GetComponent<engine::Toggle>()->isOn());
  EXPECT_EQ(window->Find("pick")->GetComponent<engine::Dropdown>()->value(), 2);
  EXPECT_EQ(window->Find("nick")->GetComponent<engine::InputField>()->text(), "雾岚挂机");
  EXPECT_EQ(Run("choose */pick 3\n"), 1);
  EXPECT_NE(err.str().find("choose */pick: no option 3 (it has 3)"), std::string::npos) << err.str();
  EXPECT_EQ(Run("toggle */nothing\n"), 1);
  EXPECT_NE(err.str().find("no active, interactable toggle matches"), std::string::npos);
  EXPECT_EQ(Run("choose */pick two\n"), 1);
  EXPECT_NE(err.str().find("choose: expected an option number, got 'two'"), std::string::npos);
  EXPECT_EQ(Run("type */nick\n"), 1);
}

TEST_F(RunnerTest, BadStepsStopTheRunWithTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"dance\n", "t:1: unknown step 'dance'"},
      {"frames\n", "t:1: frames: expected a non-negative number, got ''"},
      {"frames 2.5\n", "t:1: frames: expected a whole number"},
      {"dump\nwait -1\n", "t:2: wait: expected a non-negative number"},
      {"wait soon\n", "t:1: wait: expected a non-negative number, got 'soon'"},
      {"click\n", "t:1: click: expected a node path"},
      {"expect\n", "t:1: expect: expected a text"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " -> " << err.str();
  }
}

TEST(GameAppArgs, ParsesFlagsAndRejectsBadOnes) {
  auto parse = [](std::vector<std::string> args, AppOptions& o, std::string& e) {
    std::vector<char*> argv{const_cast<char*>("idlerpg")};
    for (auto& a : args) argv.push_back(a.data());
    return GameApp::ParseArgs(static_cast<int>(argv.size()), argv.data(), o, e);
  };
  AppOptions o;
  std::string e;
  EXPECT_TRUE(parse({"--headless", "--fps", "30", "--script", "s.txt", "--data", "d", "--save-dir", "x"}, o, e));
  EXPECT_TRUE(o.headless);
  EXPECT_FLOAT_EQ(o.fps, 30);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_FALSE(o.seeded);
  EXPECT_TRUE(parse({"--seed", "18446744073709551615"}, o, e));
  EXPECT_TRUE(o.seeded);
  EXPECT_EQ(o.seed, 18446744073709551615u);
  for (auto bad : std::vector<std::vector<std::string>>{
           {"--fps", "0"}, {"--fps", "x"}, {"--script"}, {"--nope"}, {"--seed", "-1"}, {"--seed", "1x"}, {"--seed"}}) {
    AppOptions o2;
    EXPECT_FALSE(parse(bad, o2, e)) << bad[0];
  }
}
