#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

// The game in the terminal, on the other side of a pseudo-terminal.
class Terminal {
 public:
  explicit Terminal(const std::string& saveDir) {
    pid_ = ::forkpty(&fd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      ::execl(IDLERPG_GAME_BIN, IDLERPG_GAME_BIN, "--data", IDLERPG_ASSET_DIR, "--save-dir", saveDir.c_str(),
              "--set", "desktopClipboard=false", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  bool started() const { return pid_ > 0 && fd_ >= 0; }
  void Send(const std::string& line) {
    std::string l = line + "\n";
    ASSERT_EQ(::write(fd_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
  }
  // Reads the screen until the text shows; false after the time-out.
  bool WaitFor(const std::string& text, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (seen_.find(text, from_) != std::string::npos) {
        from_ = seen_.find(text, from_) + text.size();
        return true;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        char buf[4096];
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) break;
        seen_.append(buf, static_cast<size_t>(n));
      }
    }
    return seen_.find(text, from_) != std::string::npos;
  }
  int Wait(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      char buf[4096];
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) (void)!::read(fd_, buf, sizeof buf);
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    return -2;
  }
  const std::string& seen() const { return seen_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
  std::string seen_;
  size_t from_ = 0;
};

}  // namespace

TEST(TerminalPlayer, StartNewGamePressAButtonAndQuitSaving) {
  testsupport::TempDir save;
  Terminal t(save.str());
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.WaitFor("加载中....", 20)) << t.seen();
  t.Send("wait 5.1");
  ASSERT_TRUE(t.WaitFor("开始新游戏", 20)) << t.seen();
  t.Send("click */newGameBtn");
  ASSERT_TRUE(t.WaitFor("钻石", 20)) << t.seen();
  t.Send("click */bagBtn");
  ASSERT_TRUE(t.WaitFor("InventoryPanel", 20)) << t.seen();
  t.Send("click nothing/here");
  ASSERT_TRUE(t.WaitFor("! click nothing/here: no active, interactable button matches", 20)) << t.seen();
  t.Send("quit");
  EXPECT_EQ(t.Wait(20), 0);
  EXPECT_TRUE(std::filesystem::exists(save.path / "qorpgvesk.json")) << "quitting saves the game";
}
