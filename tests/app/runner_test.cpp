/*
 * Drives a ScriptRunner inside the test process on a scene built from fixture data, and checks its
 * return code, its messages and the effect on the widgets. SetUp builds the scene and loads one
 * sample window, whose ok button counts into clicks, and Bag adds a second window whose cells have
 * counters of their own. Run feeds a script to the runner as a stream named "t", so a failing
 * first step is reported as "t:1:". Err and Out search the streams of the latest Run. The last
 * test needs no scene and checks the parsing of the command line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/lib/GameApp.h"
#include "app/lib/ScriptRunner.h"
#include "engine/Describable.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/support/TestSupport.h"

using engine::Node;

namespace {

// A list cell that shows what it is told.
class TestCell : public engine::Behaviour, public engine::Describable {
 public:
  std::string shows;
  std::string Describe() const override { return shows; }
};

// The position is relative to the parent. With centred rectangles a 1280 high window reaches from
// y -640 to 640, so a child at y -500 lies near its lower edge.
Node* Rect(const std::string& name, Node* parent, engine::Vec2 size, engine::Vec2 pos = {}) {
  Node* n = Node::Create(name, parent);
  n->isRect = true;
  n->size = size;
  n->localPosition = {pos.x, pos.y, 0};
  return n;
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseFixtureData("app/fixtures");
    // The whole binary runs in one process: every test starts from an empty scene.
    engine::Scene::Reset();
    // The order matters: the scene is emptied before it is built, and the sample window needs the
    // msgLayer that the build creates.
    main = Main::BuildScene();
    window = ResourceManager::Ist().Load(ResourceType::Root, "UI/Sample", main->msgLayer);
    window->Find("buttons/ok")->GetComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
  }
  int Run(const std::string& script) {
    std::istringstream in(script);
    // Emptying both streams keeps an old message from satisfying a later check. The runner itself
    // is kept, so its base folder, numbered controls, progress callback and last pressed path
    // carry over from one Run to the next within a test.
    out.str("");
    err.str("");
    return runner.Run(in, out, err, "t");
  }
  bool Err(const std::string& text) const { return err.str().find(text) != std::string::npos; }
  bool Out(const std::string& text) const { return out.str().find(text) != std::string::npos; }
  // A window on the menu layer with a row of cells at the bottom of the screen; each cell
  // counts its clicks.
  Node* Bag(const std::vector<std::string>& shows) {
    Node* bag = Rect("Bag", main->menuLayer, {720, 1280});
    // The counters get their size before a cell can be clicked. The listeners hold an index and
    // not a pointer into the vector; a second call of Bag would set the counts back to zero.
    cellClicks.assign(shows.size(), 0);
    for (size_t i = 0; i < shows.size(); ++i) {
      // Cells are 100 wide and 120 apart: five of them have their centres at x -300, -180, -60, 60
      // and 180, which stays inside the 720 wide window. They share one name, so a path to them is
      // ambiguous on purpose.
      Node* cell = Rect("Cell", bag, {100, 100}, {-300.0f + 120.0f * static_cast<float>(i), -500});
      cell->AddComponent<engine::Button>()->onClick.AddListener([this, i] { ++cellClicks[i]; });
      cell->AddComponent<TestCell>()->shows = shows[i];
      // A text inside the cell, apart from what the cell describes. `expect` finds this "Lv.9",
      // while the dump prints the description alone, so a cell with an empty description is listed
      // as empty in spite of its label.
      Rect("label", cell, {100, 20})->AddComponent<engine::Text>()->text = "Lv.9";
    }
    return bag;
  }
  Main* main = nullptr;
  Node* window = nullptr;
  // 60 frames make one second of game time.
  ScriptRunner runner{60};
  std::ostringstream out, err;
  int clicks = 0;
  std::vector<int> cellClicks;
};

}  // namespace

TEST_F(RunnerTest, ClickByExactAndWildcardPath) {
  EXPECT_EQ(Run("click msgLayer/Sample/buttons/ok\n# a comment\n\nclick */ok\n"), 0) << err.str();
  EXPECT_EQ(clicks, 2);
  // The wildcard is resolved: the runner remembers the full path of the button it pressed.
  EXPECT_EQ(runner.lastPressed(), "msgLayer/Sample/buttons/ok");
}

TEST_F(RunnerTest, ATryStepRunsItsStepAndAFailureOnlyCounts) {
  // The two good clicks are counted, and three tries fail: a hidden button, a text that is not
  // there, and a step whose number cannot be read. None of them ends the run or writes to the
  // error stream.
  EXPECT_EQ(Run("try click */ok\ntry click */hidden\ntry expect 没有的字\ntry frames x\nclick */ok\n"), 0) << err.str();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(runner.triesFailed(), 3);
  EXPECT_EQ(err.str(), "");
  // A `try` with no step, or around another `try`, is an error of the script itself and ends the
  // run. The inner click is not made, so clicks stays at 2.
  EXPECT_EQ(Run("try\n"), 1);
  EXPECT_EQ(Run("try try click */ok\n"), 1);
  EXPECT_TRUE(Err("t:1: try: expected one step")) << err.str();
  EXPECT_EQ(clicks, 2);
}

TEST_F(RunnerTest, RefusesWhatAPlayerCouldNotPressAndSaysWhy) {
  auto* ok = window->Find("buttons/ok")->GetComponent<engine::Button>();
  // The cases run in order and build on each other: the cover added by the fifth one stays and
  // also covers the controls of the three after it.
  struct Case {
    const char* script;
    const char* message;
    std::function<void()> setUp;
  } cases[] = {
      {"click */hidden\n", "t:1: click */hidden: msgLayer/Sample/buttons/hidden is not visible", [] {}},
      {"click nothing/here\n", "t:1: click nothing/here: no button matches", [] {}},
      {"click */ok\n", "msgLayer/Sample/buttons/ok is not interactable", [&] { ok->interactable = false; }},
      {"click */ok\n", "msgLayer/Sample/buttons/ok is not visible (off screen",
       [&] {
         // Far to the right of a screen 720 wide, so the button is still active but out of view.
         window->localPosition = {2000, 0, 0};
       }},
      // A window with a blocking background takes every press below it: it is modal.
      {"click */ok\n", "msgLayer/Sample/buttons/ok is covered by tipLayer/Cover",
       [&] {
         Rect("Cover", main->tipLayer, {720, 1280})->AddComponent<engine::Image>();
       }},
      {"toggle */flag\n", "msgLayer/Sample/flag is covered by tipLayer/Cover", [] {}},
      {"choose */pick 1\n", "msgLayer/Sample/pick is covered by tipLayer/Cover", [] {}},
      {"type */nick 英雄\n", "msgLayer/Sample/nick is covered by tipLayer/Cover", [] {}},
  };
  for (auto& c : cases) {
    c.setUp();
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_TRUE(Err(c.message)) << c.script << " -> " << err.str();
    // Undoes what a case did to the button and the window, so that the next one fails for its own
    // reason. The cover is left in place.
    ok->interactable = true;
    window->localPosition = {10, 20, 0};
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(window->Find("flag")->GetComponent<engine::Toggle>()->isOn());
  EXPECT_TRUE(Err("--- visible UI\n")) << "a refused press shows the screen";

  ASSERT_EQ(Run("dump\n"), 0);
  // The dump marks the whole window as covered, in the words a refused press uses.
  EXPECT_TRUE(Out("== msgLayer/Sample (covered by tipLayer/Cover)\n")) << out.str();
  // An overlay that lets presses through covers nothing.
  main->tipLayer->Find("Cover")->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(Run("click */ok\ndump\n"), 0) << err.str();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Out("== msgLayer/Sample\n"));
}

// `refused` checks a press without making it; `shows` reads the line at a path.
TEST_F(RunnerTest, RefusedAndShowsCheckWithoutPressing) {
  // A cover over the sample window; the bag's cells below it stay free.
  Rect("Cover", main->tipLayer, {720, 700}, {0, 290})->AddComponent<engine::Image>();
  // The cover reaches from y 290 - 350 = -60 up to 640, and the cells at y -500 reach up to -450,
  // so the two do not meet.
  Bag({"<color=#ff0000>木剑</color> Lv.1", "铁盾 Lv.2"});
  // With a reason, `refused` needs that very reason; without one it takes any. `shows` accepts a
  // path that matches both cells without an index, where `click` would ask for one.
  EXPECT_EQ(Run("refused */ok covered by tipLayer/Cover\nrefused */ok\nrefused */hidden not visible\n"
                "shows */goodsName 铁矿\nshows */Cell#2 铁盾\nshows */Cell 木剑 Lv.1\n"),
            0)
      << err.str();
  EXPECT_EQ(clicks, 0);
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"refused */Cell#1\n", "t:1: refused */Cell#1: it could be pressed"},
      {"refused */ok not interactable\n",
       "refused for another reason: click */ok: msgLayer/Sample/buttons/ok is covered"},
      {"shows */goodsName 金币\n", "t:1: shows */goodsName: shows instead:\n  msgLayer/Sample/goodsName: 铁矿"},
      {"shows */nothing 金币\n", "nothing visible at that path"},
      {"shows */goodsName\n", "shows: expected a node path and a text"},
  };
  // `refused` fails both when the press would work and when it is refused for a reason other than
  // the one given. `shows` prints what stands at the path instead.
  for (auto& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_TRUE(Err(c.message)) << c.script << " -> " << err.str();
  }
  EXPECT_EQ(cellClicks, (std::vector<int>{0, 0}));
}

// Fixture saves: `load` puts a save into an empty save folder before a game is entered; both
// steps refuse what would lose a save or cannot work.
TEST_F(RunnerTest, LoadAndSaveStepsRefuseWhatWouldLoseASave) {
  testsupport::TempDir dir;
  std::ofstream(dir.path / "fixture.json") << "{\"vercode\":\"x\"}";
  // The file names of both steps are taken relative to this folder, as the full path in the
  // message below shows.
  runner.SetBaseDir(dir.str());
  EXPECT_EQ(Run("save out.json\n"), 1);
  EXPECT_TRUE(Err("t:1: save: no game is running")) << err.str();
  EXPECT_EQ(Run("load missing.json\n"), 1);
  EXPECT_TRUE(Err("load: cannot read " + (dir.path / "missing.json").string())) << err.str();

  const std::string target = SaveDataModel::FilePath(SaveDataModel::FileNameFor("default"));
  ASSERT_EQ(Run("load fixture.json\n"), 0) << err.str();
  // The save is copied byte for byte, though it is hardly a complete one: `load` leaves its
  // content as it is.
  EXPECT_EQ(testsupport::ReadBytes(target), "{\"vercode\":\"x\"}");
  EXPECT_EQ(Run("load fixture.json\n"), 1) << "a second load would replace the first";
  EXPECT_TRUE(Err("load: the save folder already holds qorpgvesk.json")) << err.str();
  // The save from the first load is still there, so both refusals apply now. The message shows
  // that the entered game is reported first.
  GameModel::GameState = GAME_STATE::in_game;
  EXPECT_EQ(Run("load fixture.json\n"), 1);
  EXPECT_TRUE(Err("load: a game is already entered")) << err.str();
}

TEST_F(RunnerTest, APathThatMatchesSeveralControlsTakesAnIndexInScreenOrder) {
  Bag({"<color=#ff0000>木剑</color> Lv.1", "", "", "", "铁矿 ×3"});
  // The path alone is no longer enough with five matches. The list numbers them from 1, strips the
  // colour tags and folds neighbouring empty cells into one range, here #2 to #4.
  EXPECT_EQ(Run("click */Bag/Cell\n"), 1);
  EXPECT_TRUE(
      Err("t:1: click */Bag/Cell: 5 buttons match; add #N to pick one:\n"
          "  #1 menuLayer/Bag/Cell#1  木剑 Lv.1\n"
          "  #2..#4 menuLayer/Bag/Cell#2..#4 (3 empty)\n"
          "  #5 menuLayer/Bag/Cell#5  铁矿 ×3\n"))
      << err.str();
  // Cells 5, 1 and 3 are pressed in that order, which leaves the counts 1, 0, 1, 0, 1. A full path
  // takes an index in the same way as a wildcard.
  EXPECT_EQ(Run("click */Bag/Cell#5\nclick menuLayer/Bag/Cell#1\nclick */Cell#3\n"), 0) << err.str();
  EXPECT_EQ(cellClicks, (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(runner.lastPressed(), "menuLayer/Bag/Cell#3");

  EXPECT_EQ(Run("click */Cell#6\n"), 1);
  EXPECT_TRUE(Err("click */Cell#6: only 5 buttons match:\n  #1 menuLayer/Bag/Cell#1  木剑 Lv.1")) << err.str();
  EXPECT_EQ(Run("click */Cell#0\n"), 1);
  EXPECT_TRUE(Err("click */Cell#0: indexes start at #1")) << err.str();

  // Two windows with one button path: the topmost is #1.
  Node* second = ResourceManager::Ist().Load(ResourceType::Root, "UI/Sample", main->tipLayer);
  // Adds 10 where the first window's button adds 1, so the sum tells which of the two was pressed.
  second->Find("buttons/ok")->GetComponent<engine::Button>()->onClick.AddListener([this] { clicks += 10; });
  EXPECT_EQ(Run("click */ok\n"), 1);
  EXPECT_TRUE(
      Err("2 buttons match; add #N to pick one:\n  #1 tipLayer/Sample/buttons/ok\n  #2 msgLayer/Sample/buttons/ok"))
      << err.str();
  // The index only picks the button; the press must still pass the check for covers.
  EXPECT_EQ(Run("click */ok#2\n"), 1) << "the lower one lies under the upper one's button";
  EXPECT_TRUE(Err("msgLayer/Sample/buttons/ok is covered by tipLayer/Sample")) << err.str();
  EXPECT_EQ(Run("click */ok#1\n"), 0) << err.str();
  EXPECT_EQ(clicks, 10);
}

TEST_F(RunnerTest, TheTerminalsNumbersAddressTheControlsItShowed) {
  Node* bag = Bag({"木剑", "铁剑"});
  // Numbers start at 1 in the order of this list. Number 1 is the bag's second child, so the click
  // on it counts at index 1.
  runner.SetNumbered({bag->GetChild(1), window->Find("buttons/ok"), window->Find("flag")});
  EXPECT_EQ(Run("click 1\nclick 2\ntoggle 3\n"), 0) << err.str();
  EXPECT_EQ(cellClicks, (std::vector<int>{0, 1}));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(window->Find("flag")->GetComponent<engine::Toggle>()->isOn());
  // A number must lie in the list and must name a control of the kind the step works on. 0 is
  // refused just as 4 is, one past the end.
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"toggle 2\n", "toggle 2: [2] is a button, not a toggle"},
      {"click 4\n", "click 4: no control numbered 4 on the screen"},
      {"click 0\n", "click 0: no control numbered 0 on the screen"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_TRUE(Err(c.message)) << c.script << " -> " << err.str();
  }
  // The button itself stays active and only its parent is switched off. Its number is still known,
  // so the message differs from the one for an unknown number.
  window->Find("buttons")->SetActive(false);
  EXPECT_EQ(Run("click 2\n"), 1);
  EXPECT_TRUE(Err("click 2: [2] is not visible any more")) << err.str();
}

TEST_F(RunnerTest, AClickScrollsAListToBringItsCellIntoView) {
  Node* list = Rect("List", main->menuLayer, {720, 1280});
  // The view is 200 high and a row 100, so about two of the ten rows fit at a time.
  Node* view = Rect("scroll", list, {200, 200});
  Node* content = Rect("layout", view, {200, 0});
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  content->AddComponent<engine::LayoutGroup>();
  // The listeners hold a reference to this vector, which must therefore outlive the clicks below;
  // each has its own copy of the row's index.
  std::vector<int> rowClicks(10, 0);
  for (int i = 0; i < 10; ++i)
    Rect("row", content, {200, 100})->AddComponent<engine::Button>()->onClick.AddListener([&rowClicks, i] {
      ++rowClicks[i];
    });
  // Places the rows below each other before the first press looks for them.
  content->GetComponent<engine::LayoutGroup>()->ForceLayout();
  EXPECT_EQ(Run("click */row#8\n"), 0) << err.str();
  // 1 is the top of the list, and a smaller value means it has been scrolled down.
  EXPECT_LT(scroll->verticalNormalizedPosition, 1);
  EXPECT_EQ(Run("click */row#1\n"), 0) << err.str();
  // Row #8 is index 7 and row #1 is index 0: a press that had missed its row after the scrolling
  // would show up in another place.
  EXPECT_EQ(rowClicks, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1) << "back at the top for the first row";
}

TEST_F(RunnerTest, DumpListsTheTopmostWindowFirstWithControlStatesAndFoldsEmptyCells) {
  ResourceManager::Ist().Load(ResourceType::Root, "UI/Sample", main->sceneLayer);
  // Two lines of text, each in its own colour tag. The dump drops the tags and writes the line
  // break as a backslash and an n, so that a node keeps to one line.
  window->Find("goodsName")->GetComponent<engine::Text>()->text =
      "<color=#ff0000>铁矿</color>\n<color='#FFC800'>英雄</color>";
  Bag({"<color=#ff0000>木剑</color> Lv.1", "", "", "铁矿 ×3", ""});
  // The full paths are needed here because both layers hold a window named Sample. The settings go
  // to the upper one, and the lower one must keep its defaults.
  EXPECT_EQ(Run("toggle msgLayer/Sample/flag\nchoose msgLayer/Sample/pick 2\ntype msgLayer/Sample/nick 雾岚\ndump\n"),
            0)
      << err.str();
  window->Find("buttons/ok")->GetComponent<engine::Button>()->interactable = false;
  EXPECT_EQ(Run("dump\n"), 0);
  // Windows come from the top layer down. "2/3" is the chosen option counted from 0 and then the
  // number of options, so the last of three reads 2/3. Two empty cells side by side are folded, a
  // single one is written out, and the hidden button is not listed.
  EXPECT_EQ(out.str(),
            "== msgLayer/Sample\n"
            "msgLayer/Sample/goodsName: 铁矿\\n英雄\n"
            "msgLayer/Sample/buttons/ok [button, not interactable]\n"
            "msgLayer/Sample/flag [toggle on]\n"
            "msgLayer/Sample/pick [dropdown 2/3: 三] 0:一 1:二 2:三\n"
            "msgLayer/Sample/nick [input: 雾岚]\n"
            "== menuLayer/Bag\n"
            "menuLayer/Bag/Cell#1 [button] 木剑 Lv.1\n"
            "menuLayer/Bag/Cell#2..#3 [button] (2 empty)\n"
            "menuLayer/Bag/Cell#4 [button] 铁矿 ×3\n"
            "menuLayer/Bag/Cell#5 [button] (empty)\n"
            "== sceneLayer/Sample\n"
            "sceneLayer/Sample/goodsName: 铁矿\n"
            "sceneLayer/Sample/buttons/ok [button]\n"
            "sceneLayer/Sample/flag [toggle off]\n"
            "sceneLayer/Sample/pick [dropdown 0/3: 一] 0:一 1:二 2:三\n"
            "sceneLayer/Sample/nick [input: ]\n");
  window->SetActive(false);
  EXPECT_EQ(Run("dump\n"), 0);
  EXPECT_FALSE(Out("msgLayer"));
}

TEST_F(RunnerTest, ExpectReadsTextsDescriptionsAndInputsWithTheTagsStripped) {
  Bag({"<color=#ff0000>木剑</color> Lv.1"});
  // The texts come from a plain label, a cell's description, the label inside that cell and, after
  // `type`, an input field. `absent color=` proves that the tags are not part of what is searched.
  EXPECT_EQ(Run("expect 铁矿\nexpect 木剑 Lv.1\nexpect Lv.9\nabsent color=\ntype */nick 英雄\nexpect 英雄\n"), 0)
      << err.str();
  EXPECT_EQ(Run("expect 金币\n"), 1);
  EXPECT_TRUE(Err("t:1: expect: no visible text contains '金币'"));
  EXPECT_TRUE(Err("--- visible UI\n== msgLayer/Sample\nmsgLayer/Sample/goodsName: 铁矿\n")) << err.str();
}

TEST_F(RunnerTest, FramesAndWaitAdvanceGameTimeAndALongRunCanBeStopped) {
  EXPECT_EQ(Run("frames 30\nwait 1.5\n"), 0);
  // 30 frames and 1.5 seconds at 60 frames a second, 30 + 90 = 120, which is 2.0 seconds in all.
  EXPECT_EQ(engine::Time::frameCount(), 120);
  EXPECT_NEAR(engine::Time::time(), 2.0, 1e-4);
  std::vector<double> reported;
  // The callback gets how far the step is and its full length, and ends the step by returning
  // false. This one lets each step go on to about 1.
  runner.SetProgress([&](double done, double total) {
    reported.push_back(total);
    return done < 1.0;
  });
  EXPECT_EQ(Run("wait 100\n"), 1);
  EXPECT_TRUE(Err("t:1: wait: stopped after 1.")) << err.str();
  // The clock stood at 2.0 and the stopped wait added little more than 1 second, far less than the
  // 100 asked for.
  EXPECT_LT(engine::Time::time(), 4.5);
  EXPECT_EQ(Run("until 100 金币\n"), 1);
  EXPECT_TRUE(Err("t:1: until: stopped after 1.")) << err.str();
  EXPECT_EQ(Run("frames 1000\n"), 1);
  EXPECT_TRUE(Err("t:1: frames: stopped")) << err.str();
  EXPECT_EQ(reported.front(), 100);
}

TEST_F(RunnerTest, TogglesDropdownsAndInputFieldsAreOperatedLikeButtons) {
  EXPECT_EQ(Run("toggle */flag\nchoose */pick 2\ntype */nick 雾岚挂机英雄\n"), 0) << err.str();
  EXPECT_TRUE(window->Find("flag")->GetComponent<engine::Toggle>()->isOn());
  EXPECT_EQ(window->Find("pick")->GetComponent<engine::Dropdown>()->value(), 2);
  // Six characters are typed and the field keeps four. The limit counts characters and not bytes,
  // as each of these takes three bytes in UTF-8.
  EXPECT_EQ(window->Find("nick")->GetComponent<engine::InputField>()->text(), "雾岚挂机");
  // Options count from 0, unlike the #N of a path, so 3 is one too many for three options.
  EXPECT_EQ(Run("choose */pick 3\n"), 1);
  EXPECT_TRUE(Err("choose */pick: no option 3 (it has 3, numbered from 0)")) << err.str();
  EXPECT_EQ(Run("toggle */nothing\n"), 1);
  EXPECT_TRUE(Err("toggle */nothing: no toggle matches"));
  EXPECT_EQ(Run("click */flag\n"), 1);
  EXPECT_TRUE(Err("click */flag: no button matches")) << "a toggle is not a button";
  EXPECT_EQ(Run("choose */pick two\n"), 1);
  EXPECT_TRUE(Err("choose: expected an option number, got 'two'"));
  // The text is required: `type` with a path alone fails.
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
      {"click\n", "t:1: click: expected a node path or number"},
      {"expect\n", "t:1: expect: expected a text"},
  };
  // A message names the line of the bad step and not the first line: after a good `dump`, the wait
  // on the second line gives "t:2:".
  for (auto& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_TRUE(Err(c.message)) << c.script << " -> " << err.str();
  }
}

TEST(GameAppArgs, ParsesFlagsAndRejectsBadOnes) {
  // The arguments are taken by value, so the parser gets writable characters that live until the
  // call returns. The program name goes first, as in a real argv.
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
  // The same options object goes through all the good calls, so the fields a call does not name
  // can be checked as well: seeded is false and webPort stays -1 until their flags come.
  EXPECT_FALSE(o.seeded);
  EXPECT_TRUE(parse({"--seed", "18446744073709551615"}, o, e));
  EXPECT_TRUE(o.seeded);
  // The largest 64-bit number is a valid seed. The "-1" below must be refused, as a plain unsigned
  // conversion would turn it into this same value.
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_EQ(o.webPort, -1);
  EXPECT_TRUE(parse({"--web", "0"}, o, e));
  EXPECT_EQ(o.webPort, 0);
  EXPECT_TRUE(parse({"--web", "65535"}, o, e));
  EXPECT_EQ(o.webPort, 65535);
  // Numbers out of range, numbers with letters behind them, flags without their value and an
  // unknown flag. Port 65535 passed above and 65536 is the first one refused.
  for (auto bad : std::vector<std::vector<std::string>>{{"--fps", "0"},
                                                        {"--fps", "x"},
                                                        {"--script"},
                                                        {"--nope"},
                                                        {"--seed", "-1"},
                                                        {"--seed", "1x"},
                                                        {"--seed"},
                                                        {"--web"},
                                                        {"--web", "65536"},
                                                        {"--web", "-1"},
                                                        {"--web", "80x"}}) {
    AppOptions o2;
    EXPECT_FALSE(parse(bad, o2, e)) << bad[0];
  }
}
