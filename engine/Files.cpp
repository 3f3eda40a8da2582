#include "engine/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/ResetHooks.h"

namespace engine {
namespace {
std::string DefaultDataDir() {
  if (std::filesystem::is_directory("assets/templates")) return "assets";
  return IDLERPG_ASSET_DIR;
}
std::string DefaultPersistentDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/idlerpg";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/idlerpg";
  return ".idlerpg";
}
std::string& DataDirRef() {
  static std::string* d = new std::string(DefaultDataDir());
  return *d;
}
std::string& PersistentRef() {
  static std::string* d = new std::string(DefaultPersistentDir());
  return *d;
}
bool g_persistentMade = false;

bool WriteAll(int fd, const std::string& text) {
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

const std::string& Files::DataDir() { return DataDirRef(); }
void Files::SetDataDir(std::string dir) { DataDirRef() = std::move(dir); }

const std::string& Files::PersistentDir() {
  if (!g_persistentMade) {
    std::error_code ec;
    std::filesystem::create_directories(PersistentRef(), ec);
    g_persistentMade = true;
  }
  return PersistentRef();
}

void Files::SetPersistentDir(std::string dir) {
  PersistentRef() = std::move(dir);
  g_persistentMade = false;
}

std::optional<std::string> Files::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool Files::WriteAtomic(const std::string& path, const std::string& text) {
  std::filesystem::path target(path);
  std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string tmp = (dir / (target.filename().string() + ".tmp")).string();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warn("cannot write " + tmp);
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    Log::Warn("cannot write " + path);
    return false;
  }
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool Files::KeepCopy(const std::string& path, const std::string& copy) {
  std::string tmp = copy + ".tmp";
  ::unlink(tmp.c_str());
  if (::link(path.c_str(), tmp.c_str()) == 0) {
    if (::rename(tmp.c_str(), copy.c_str()) == 0) {
      std::filesystem::path target(copy);
      std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
      int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
      }
      return true;
    }
    ::unlink(tmp.c_str());
  }
  std::optional<std::string> text = ReadText(path);
  if (!text) return false;
  return WriteAtomic(copy, *text);
}

bool Files::ReplaceKeepingCopy(const std::string& path, const std::string& copy, const std::string& text) {
  std::string tmp = copy + ".tmp";
  ::unlink(tmp.c_str());
  bool kept = false;
  if (::link(path.c_str(), tmp.c_str()) == 0) {
    kept = ::rename(tmp.c_str(), copy.c_str()) == 0;
    if (!kept) ::unlink(tmp.c_str());
  } else {
    kept = errno == ENOENT;  // no file yet: nothing to keep
  }
  if (!kept && !KeepCopy(path, copy)) Log::Warn("cannot keep " + copy);
  return WriteAtomic(path, text);
}

int Files::RemoveLeftoverTemps() {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(PersistentDir(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::string name = p.filename().string();
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
    std::error_code tec;
    fs::file_type type = it->symlink_status(tec).type();
    if (tec || (type != fs::file_type::regular && type != fs::file_type::symlink)) continue;
    if (::unlink(p.c_str()) == 0) {
      ++removed;
      Log::Info("removed " + name + ", left by a write that did not finish");
    }
  }
  return removed;
}

// Between tests: the default folders again.
namespace {
const bool kResetHooked = ResetHooks::Add([] {
  DataDirRef() = DefaultDataDir();
  PersistentRef() = DefaultPersistentDir();
  g_persistentMade = false;
});
}  // namespace

}  // namespace engine
