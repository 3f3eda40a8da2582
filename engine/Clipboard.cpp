#include "engine/Clipboard.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/Log.h"
#include "engine/ResetHooks.h"
#include "engine/Settings.h"
#include "engine/StopSignals.h"

extern char** environ;

namespace engine {

namespace {

struct State {
  std::mutex m;
  std::condition_variable cv;
  std::string text;
  int pending = 0;
};

State& S() {
  static auto* s = new State();
  return *s;
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Only absolute PATH entries are searched: an empty or relative entry would run whatever
// lies in the current folder.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string all(path);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string dir = all.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;
    std::string file = dir + "/" + name;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0) return file;
  }
  return {};
}

// Sends the text on a socket pair rather than a pipe, so that a tool that exits early gives
// an error from send (MSG_NOSIGNAL) instead of a SIGPIPE that would end the game.
void RunTool(std::vector<std::string> cmd, std::string text) {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    Log::Warn("clipboard: cannot make a socket for " + cmd[0]);
    return;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, sv[1], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&fa, STDERR_FILENO + 1);
#endif
  std::vector<char*> argv;
  for (auto& a : cmd) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, cmd[0].c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(sv[1]);
  if (rc != 0) {
    ::close(sv[0]);
    Log::Warn("clipboard: cannot start " + cmd[0]);
    return;
  }
  timeval tv{2, 0};
  ::setsockopt(sv[0], SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = ::send(sv[0], text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::close(sv[0]);
  // The tools fork a server for the selection and their first process ends at once; one that
  // hangs is stopped after a few seconds.
  int status = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  pid_t done = 0;
  while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    Log::Warn("clipboard: " + cmd[0] + " did not finish and was stopped");
  } else if (done > 0 && (sent < text.size() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
    Log::Warn("clipboard: " + cmd[0] + " failed");
  }
}

}  // namespace

std::vector<std::string> Clipboard::DesktopCommand() {
  if (EnvSet("WAYLAND_DISPLAY")) {
    if (auto p = FindOnPath("wl-copy"); !p.empty()) return {p};
  }
  if (EnvSet("DISPLAY")) {
    if (auto p = FindOnPath("xclip"); !p.empty()) return {p, "-selection", "clipboard", "-in"};
    if (auto p = FindOnPath("xsel"); !p.empty()) return {p, "--clipboard", "--input"};
  }
  return {};
}

void Clipboard::SetText(const std::string& text) {
  State& s = S();
  {
    std::lock_guard<std::mutex> lk(s.m);
    s.text = text;
  }
  if (!Settings::Bool("desktopClipboard", false)) return;
  auto cmd = DesktopCommand();
  if (cmd.empty()) return;
  {
    std::lock_guard<std::mutex> lk(s.m);
    ++s.pending;
  }
  auto finished = [] {
    State& st = S();
    std::lock_guard<std::mutex> lk(st.m);
    --st.pending;
    st.cv.notify_all();
  };
  try {
    std::thread([cmd = std::move(cmd), text, finished]() mutable {
      StopSignals::BlockInThisThread();  // they belong to the frame thread
      RunTool(std::move(cmd), std::move(text));
      finished();
    }).detach();
  } catch (const std::system_error&) {
    finished();
    Log::Warn("clipboard: cannot start a worker for the desktop copy");
  }
}

std::string Clipboard::GetText() {
  State& s = S();
  std::lock_guard<std::mutex> lk(s.m);
  return s.text;
}

bool Clipboard::WaitDesktop(double seconds) {
  State& s = S();
  std::unique_lock<std::mutex> lk(s.m);
  return s.cv.wait_for(lk, std::chrono::duration<double>(seconds), [&] { return s.pending == 0; });
}

// Between tests: nothing copied yet. Desktop copies under way finish on their own.
namespace {
const bool kResetHooked = ResetHooks::Add([] {
  std::lock_guard<std::mutex> lk(S().m);
  S().text.clear();
});
}  // namespace

}  // namespace engine
