/*
 * Plays the game binary through a pseudo-terminal or a pair of pipes as a person at the keyboard
 * would, then checks the text rendering inside the test process. GameProcess owns the child and
 * its descriptors: sending writes to it, and waiting collects its output in one growing string
 * from which the last screen is rebuilt. Output is read only while waiting, so a check sees what
 * the last wait collected. WaitFor searches on from its previous hit, so texts must be awaited in
 * the order the game prints them. NewGame brings a fresh process to the running game.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/lib/Terminal.h"
#include "app/lib/UiScreen.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "tests/support/TestSupport.h"

namespace {

// The game in the terminal, on the other side of a pseudo-terminal (or of two pipes).
class GameProcess {
 public:
  GameProcess(const std::string& saveDir, bool pty, int rows = 50, int cols = 160) {
    // A pseudo-terminal has one descriptor for both directions, so writeFd_ equals fd_. The window
    // size is set before the game starts and can read it.
    if (pty) {
      winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
      pid_ = ::forkpty(&fd_, nullptr, nullptr, &ws);
      if (pid_ == 0) Exec(saveDir);
      writeFd_ = fd_;
      return;
    }
    int in[2], out[2];
    // On failure pid_ stays -1, and started() tells the test.
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    // The child must drop its copy of the writing end of its own input: while that is open,
    // closing the test's end would not give the game an end of input.
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(in[1]);
      ::close(out[0]);
      Exec(saveDir);
    }
    ::close(in[0]);
    ::close(out[1]);
    fd_ = out[0];
    writeFd_ = in[1];
  }
  ~GameProcess() {
    // Ends a game that a failed assertion left running. Once Wait has collected the process its id
    // may belong to another one, so exited_ holds the signal back.
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    // With a pseudo-terminal both members name one descriptor, which must be closed once.
    if (writeFd_ >= 0 && writeFd_ != fd_) ::close(writeFd_);
    if (fd_ >= 0) ::close(fd_);
  }
  bool started() const { return pid_ > 0 && fd_ >= 0; }
  void Signal(int sig) const { ::kill(pid_, sig); }
  void Send(const std::string& line) { SendRaw(line + "\n"); }
  void SendRaw(const std::string& s) {
    // A failed ASSERT leaves this function only; the calling test goes on, with the failure
    // recorded.
    ASSERT_EQ(::write(writeFd_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  void CloseInput() {
    ::close(writeFd_);
    // Keeps the destructor from closing the descriptor a second time. With pipes, the game's
    // output can still be read after this.
    writeFd_ = -1;
  }
  void Resize(int rows, int cols) {
    winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    ::ioctl(fd_, TIOCSWINSZ, &ws);
  }
  // Reads until the text shows after what was found before; false after the time-out.
  bool WaitFor(const std::string& text, double seconds) {
    // from_ moves behind the hit only on success. A text found once must be printed again before a
    // second wait for it succeeds.
    return Until([&] { return seen_.find(text, from_) != std::string::npos; }, seconds) &&
           (from_ = seen_.find(text, from_) + text.size(), true);
  }
  // Reads until the game has drawn the whole screen again (a frame ends by showing the cursor).
  bool WaitRedraw(double seconds) {
    size_t frames = Frames();
    // A new cursor-home alone may be the start of a frame that is only half read. The cursor must
    // also be shown after the last home before Screen is worth reading.
    return Until(
        [&] { return Frames() > frames && seen_.find("\x1b[?25h", seen_.rfind("\x1b[H")) != std::string::npos; },
        seconds);
  }
  // The last full screen as a terminal shows it: lines from the last cursor-home on, with the
  // line erasures and carriage returns applied and the other escapes dropped.
  std::vector<std::string> Screen() const {
    size_t home = seen_.rfind("\x1b[H");
    // The home sequence is three bytes long. Without any, as in output to a pipe, the whole text
    // is taken.
    std::string f = home == std::string::npos ? seen_ : seen_.substr(home + 3);
    std::vector<std::string> lines{""};
    size_t col = 0;
    for (size_t i = 0; i < f.size(); ++i) {
      char c = f[i];
      if (c == '\x1b') {
        // Skips the sequence up to its final byte, 0x40 to 0x7E; the loop's own step then passes
        // that byte.
        size_t j = i + 1;
        if (j < f.size() && f[j] == '[') {
          ++j;
          while (j < f.size() && !(f[j] >= 0x40 && f[j] <= 0x7E)) ++j;
        }
        // Erasing cuts the current line at the cursor. After "abc", a carriage return and an
        // erasure the line is empty.
        if (f.compare(i, 3, "\x1b[K") == 0 || f.compare(i, 3, "\x1b[J") == 0)
          lines.back().resize(std::min(col, lines.back().size()));
        i = j;
      } else if (c == '\n') {
        lines.emplace_back();
        col = 0;
      } else if (c == '\r') {
        col = 0;
      } else {
        // After a carriage return new bytes replace the old ones: "ab", a return and "X" leave
        // "Xb". The column counts bytes here, not the cells of a terminal.
        std::string& l = lines.back();
        if (col < l.size()) l[col] = c;
        else l += c;
        ++col;
      }
    }
    return lines;
  }
  std::string ScreenText() const {
    std::string s;
    for (auto& l : Screen()) s += l + "\n";
    return s;
  }
  // Goes on reading while it waits, so that the game cannot block on a full output buffer while it
  // shuts down. Gives the exit code, -1 for an end by a signal and -2 for the time-out.
  int Wait(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      Read(20);
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    return -2;
  }
  const std::string& seen() const { return seen_; }

 private:
  [[noreturn]] static void Exec(const std::string& saveDir) {
    ::execl(IDLERPG_GAME_BIN, IDLERPG_GAME_BIN, "--data", IDLERPG_ASSET_DIR, "--save-dir", saveDir.c_str(), "--set",
            "desktopClipboard=false", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  size_t Frames() const {
    size_t n = 0;
    for (size_t at = seen_.find("\x1b[H"); at != std::string::npos; at = seen_.find("\x1b[H", at + 1)) ++n;
    return n;
  }
  void Read(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) > 0) {
      char buf[8192];
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n > 0) seen_.append(buf, static_cast<size_t>(n));
    }
  }
  template <class P>
  bool Until(P pred, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      Read(50);
    }
    return true;
  }
  pid_t pid_ = -1;
  int fd_ = -1, writeFd_ = -1;
  bool exited_ = false;
  std::string seen_;
  size_t from_ = 0;
};

// The number the screen shows for the control whose path ends with `path`.
int NumberOf(const std::string& screen, const std::string& path) {
  std::smatch m;
  std::regex re("\\[(\\d+)\\] +[^\\n]*" + path + " ");
  return std::regex_search(screen, m, re) ? std::stoi(m[1]) : -1;
}

// Waits out the login screen's loading and starts a new game; false (with the screen in the
// failure) when a step does not show.
::testing::AssertionResult NewGame(GameProcess& t) {
  if (!t.started()) return ::testing::AssertionFailure() << "the game did not start";
  if (!t.WaitFor("加载中....", 20)) return ::testing::AssertionFailure() << t.seen();
  t.Send("wait 5.1");
  if (!t.WaitFor("开始新游戏", 20)) return ::testing::AssertionFailure() << t.seen();
  t.Send("click */newGameBtn");
  if (!t.WaitFor("钻石", 20)) return ::testing::AssertionFailure() << t.seen();
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(TerminalPlayer, StartNewGamePressAButtonAndQuitSaving) {
  testsupport::TempDir save;
  GameProcess t(save.str(), true);
  ASSERT_TRUE(NewGame(t));
  // The hero's name is drawn in its tag's colour.
  EXPECT_TRUE(t.WaitFor("\x1b[38;2;255;200;0m英雄", 20));
  t.Send("click */bagBtn");
  ASSERT_TRUE(t.WaitFor("InventoryPanel", 20)) << t.seen();
  t.Send("quit");
  EXPECT_EQ(t.Wait(20), 0);
  EXPECT_TRUE(std::filesystem::exists(save.path / "qorpgvesk.json")) << "quitting saves the game";
}

TEST(TerminalPlayer, TheAnswerAndTheTypedLineSurviveRedrawsAndThePageFollowsTheWindow) {
  testsupport::TempDir save;
  GameProcess t(save.str(), true);
  ASSERT_TRUE(NewGame(t));
  t.Send("click nothing/here");
  ASSERT_TRUE(t.WaitFor("! click nothing/here: no button matches", 20)) << t.seen();
  t.SendRaw("cli");
  ASSERT_TRUE(t.WaitFor("> cli", 20));
  // The fight redraws the screen twice a second, and a resize at once.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) t.Resize(30, 120);
    ASSERT_TRUE(t.WaitRedraw(20)) << round;
    std::vector<std::string> screen = t.Screen();
    std::string text = t.ScreenText();
    EXPECT_NE(text.find("! click nothing/here: no button matches"), std::string::npos) << round << "\n" << text;
    EXPECT_EQ(screen.back(), "> cli") << round << "\n" << text;
    EXPECT_LE(screen.size(), round == 1 ? 30u : 50u) << text;
  }
  // The numbers of the screen address its controls (on a screen tall enough to list the bag's).
  t.Resize(50, 160);
  ASSERT_TRUE(t.WaitRedraw(20));
  const int bag = NumberOf(t.ScreenText(), "bottom/bagBtn");
  ASSERT_GT(bag, 0) << t.ScreenText();
  t.SendRaw("\x15");  // clears the typed line
  t.Send("click " + std::to_string(bag));
  ASSERT_TRUE(t.WaitFor("ok: pressed sceneLayer/UIMain/bottom/bagBtn", 20)) << t.ScreenText();
  ASSERT_TRUE(t.WaitFor("menuLayer/InventoryPanel", 20));
  t.Send("help");
  ASSERT_TRUE(t.WaitFor("choose ADDR N", 20));
  t.Send("quit");
  EXPECT_EQ(t.Wait(20), 0);
}

TEST(TerminalPlayer, CtrlCEndsALongWaitAndNotTheGame) {
  testsupport::TempDir save;
  GameProcess t(save.str(), true);
  ASSERT_TRUE(NewGame(t));
  t.Send("wait 1000000");
  ASSERT_TRUE(t.WaitFor("(Ctrl-C stops)", 20)) << t.ScreenText();
  t.SendRaw("\x03");
  ASSERT_TRUE(t.WaitFor("! wait: stopped after", 20)) << t.ScreenText();
  t.Send("expect 钻石");
  ASSERT_TRUE(t.WaitFor("ok", 20)) << "the game goes on";
  t.SendRaw("\x03");  // on an empty line: quits, saving
  EXPECT_EQ(t.Wait(20), 0);
  EXPECT_TRUE(std::filesystem::exists(save.path / "qorpgvesk.json"));
}

// The terminal closed (SIGHUP) or the game asked to end (SIGTERM): one final save, the terminal
// restored, a clean exit.
TEST(TerminalPlayer, AStopSignalSavesAndLeavesTheTerminalAsItWas) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    testsupport::TempDir save;
    GameProcess t(save.str(), true);
    ASSERT_TRUE(NewGame(t));
    std::filesystem::remove(save.path / "qorpgvesk.json");
    t.Signal(sig);
    EXPECT_EQ(t.Wait(20), 0);
    EXPECT_TRUE(std::filesystem::exists(save.path / "qorpgvesk.json"));
    EXPECT_NE(t.seen().find("\x1b[?1049l"), std::string::npos) << "the terminal's own screen is back";
  }
}

TEST(TerminalPlayer, WorksLineByLineThroughAPipe) {
  testsupport::TempDir save;
  GameProcess t(save.str(), false);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.WaitFor("加载中....", 20)) << t.seen();
  t.Send("wait 5.1");
  ASSERT_TRUE(t.WaitFor("开始新游戏", 20)) << t.seen();
  const int start = NumberOf(t.seen(), "newGameBtn");
  ASSERT_GT(start, 0) << t.seen();
  t.Send("click " + std::to_string(start));
  ASSERT_TRUE(t.WaitFor("ok: pressed msgLayer/UILogin/ingameBtn/newGameBtn", 20)) << t.seen();
  ASSERT_TRUE(t.WaitFor("钻石", 20));
  t.Send("click */nothing");
  ASSERT_TRUE(t.WaitFor("! click */nothing: no button matches", 20));
  EXPECT_EQ(t.seen().find("\x1b["), std::string::npos) << "no escapes into a pipe";
  t.CloseInput();
  EXPECT_EQ(t.Wait(20), 0) << "the end of the input quits";
  EXPECT_TRUE(std::filesystem::exists(save.path / "qorpgvesk.json"));
}

TEST(TerminalView, ColourTagsBecomeAnsiColoursAndLinesFitTheWidth) {
  using Terminal::Fit;
  using Terminal::Render;
  EXPECT_EQ(Render("<color='#FFC800'>英雄</color> Lv.1", true), "\x1b[38;2;255;200;0m英雄\x1b[39m Lv.1");
  EXPECT_EQ(Render("<color=#ff0000>a<color=#00ff00>b</color>c</color>", true),
            "\x1b[38;2;255;0;0ma\x1b[38;2;0;255;0mb\x1b[38;2;255;0;0mc\x1b[39m");
  EXPECT_EQ(Render("<color=#ffffff>白</color><color=red>红</color><b>粗</b><size=30>大</size>", true),
            "\x1b[39m白\x1b[39m\x1b[31m红\x1b[39m\x1b[1m粗\x1b[22m大");
  EXPECT_EQ(Render("<color=#ff0000>铁矿</color> 1<2", false), "铁矿 1<2");
  EXPECT_EQ(Render("<color=#ff0000>open", true), "\x1b[38;2;255;0;0mopen\x1b[39m")
      << "an unclosed tag ends with the line";
  EXPECT_EQ(Fit("\x1b[31m英雄ab\x1b[39m", 5), "\x1b[31m英雄a\x1b[39m");
  EXPECT_EQ(Fit("英雄", 3), "英") << "a wide character that does not fit is left out";
  EXPECT_EQ(Fit("abc", 10), "abc");
}

// Text from the save (a name) holding control characters reaches the terminal escaped: no escape
// sequence of a file is ever sent; the game's own colour tags still colour it, and line breaks stay.
TEST(TerminalView, ControlCharactersOfATextAreShownEscaped) {
  using Terminal::Render;
  const std::string name =
      "勇\x1b[2J者\a\t\x7f\xC2\x9B"
      "31m\xE2\x80\xAE\xFF";
  const std::string shown = "勇\\x1B[2J者\\x07\\t\\x7F\\u009B31m\\u202E\\xFF";
  EXPECT_EQ(Render("<color=#ff0000>" + name + "</color>\n二", true), "\x1b[38;2;255;0;0m" + shown + "\x1b[39m\n二");
  EXPECT_EQ(Render(name, false), shown);
  EXPECT_EQ(UiScreen::EscapeControls(shown, false), shown) << "escaping twice changes nothing";

  engine::Scene::Reset();
  Main* main = Main::BuildScene();
  engine::Node* win = engine::Node::Create("Win", main->winLayer);
  win->isRect = true;
  win->size = {720, 1280};
  engine::Node* label = engine::Node::Create("name", win);
  label->isRect = true;
  label->size = {300, 40};
  label->AddComponent<engine::Text>()->text = "<color=#ff0000>" + name + "</color>\n二";
  const std::vector<std::string> dump = UiScreen::Build().DumpLines();
  ASSERT_FALSE(dump.empty());
  const std::string all = [&] {
    std::string s;
    for (auto& l : dump) s += l + "\n";
    return s;
  }();
  EXPECT_NE(all.find("winLayer/Win/name: " + shown + "\\n二\n"), std::string::npos) << all;
  for (char c : all) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << all;
  std::vector<engine::NodeRef> numbered;
  for (const std::string& line : Terminal::ScreenLines(UiScreen::Build(), true, numbered))
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '\x1b') {
        EXPECT_TRUE(line.compare(i, 2, "\x1b[") == 0 && line.compare(i, 4, "\x1b[2J") != 0) << line;
      }
  engine::Scene::Reset();
}

TEST(TerminalView, NumbersControlsMergesButtonLabelsAndBreaksLines) {
  engine::Scene::Reset();
  Main* main = Main::BuildScene();
  auto rect = [](const char* name, engine::Node* parent, engine::Vec2 size, engine::Vec2 pos) {
    engine::Node* n = engine::Node::Create(name, parent);
    n->isRect = true;
    n->size = size;
    n->localPosition = {pos.x, pos.y, 0};
    return n;
  };
  engine::Node* win = rect("Win", main->winLayer, {720, 1280}, {});
  rect("title", win, {300, 40}, {0, 500})->AddComponent<engine::Text>()->text = "<color=#ff0000>标题</color>\n第二行";
  engine::Node* ok = rect("okBtn", win, {100, 50}, {0, 0});
  ok->AddComponent<engine::Button>();
  rect("label", ok, {100, 50}, {})->AddComponent<engine::Text>()->text = "确定";
  engine::Node* flag = rect("flag", win, {100, 50}, {0, -100});
  flag->AddComponent<engine::Toggle>()->SetIsOn(true, false);
  std::vector<engine::NodeRef> numbered;
  auto lines = Terminal::ScreenLines(UiScreen::Build(), false, numbered);
  ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "== winLayer/Win");
  EXPECT_EQ(lines[1], "    title  标题");
  EXPECT_EQ(lines[2], "           第二行");
  EXPECT_EQ(lines[3], "[1] okBtn  [button] 确定");
  EXPECT_EQ(lines[4], "[2] flag   [toggle on]");
  ASSERT_EQ(numbered.size(), 2u);
  EXPECT_EQ(numbered[0].get(), ok);
  EXPECT_EQ(numbered[1].get(), flag);
}
