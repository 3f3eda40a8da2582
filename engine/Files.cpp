/*
 * Finds the game's folders and reads, replaces and sets aside files so that a crash or a full disk
 * does not leave half a file. Writes go to a fresh temporary name beside the target and reach the
 * real name by a rename, followed by a sync of the folder. Kept copies use a hard link where
 * possible, which works because a rename gives the path a new file and leaves the linked one
 * alone. The folder paths and the temporary-name counter are shared by the whole process, and
 * start-up clears leftover temporaries before the first write.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Digest.h"
#include "engine/Log.h"
#include "engine/ResetHooks.h"

namespace engine {
namespace {
std::string DefaultDataDir() {
  // Looked up relative to the current folder, so a run from the project root uses its own assets.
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
// True once creating the folder was tried, even if that failed; a new folder clears it, so each
// gets its own try.
bool g_persistentMade = false;

constexpr int kTempAttempts = 100;

// Atomic, so that two threads never take the same number; the process id in the name keeps
// processes apart.
std::atomic<uint32_t> g_tempCounter{0};

// A name for a temporary file beside the target, fresh within this process:
// "<target>.<pid>-<n>.tmp".
std::string TempName(const std::string& target) {
  return target + "." + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter.fetch_add(1)) + ".tmp";
}

// Creates a new temporary file beside the target: never one that is there already, never
// through a link.
int CreateTemp(const std::string& target, std::string& tmp) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    tmp = TempName(target);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Just a taken name is worth another try; other errors return -1 at once with errno still set.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A rename may be lost in a power cut until its folder is synced. Failure is ignored: the file
// itself is already in place.
void SyncFolder(const std::filesystem::path& dir) {
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool WriteAll(int fd, const std::string& text) {
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked: after 4096 of 10000, the next call starts at 4096
    // with 5904 left.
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

FileRead Files::Read(const std::string& path, size_t maxBytes) {
  FileRead r;
  auto fail = [&](std::string why) {
    r.status = FileRead::Status::Unreadable;
    r.why = std::move(why);
    r.text.clear();
    return r;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOTDIR means that a part of the path is a file, so nothing can be there; r still says
    // Missing.
    if (errno == ENOENT || errno == ENOTDIR) return r;
    return fail(std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  // Without waiting: a pipe put there since the look above opens at once and is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return r;
    return fail(std::strerror(errno));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // The path may have changed since stat, so the open descriptor is checked again; what passes
  // here is what gets read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("not a regular file");
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes)
    return fail("larger than " + std::to_string(maxBytes) + " bytes");
  r.text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    if (n == 0) break;
    // The file can grow after fstat, so the limit is also held on the bytes really read. Exactly
    // maxBytes passes, one more fails.
    if (r.text.size() + static_cast<size_t>(n) > maxBytes)
      return fail("larger than " + std::to_string(maxBytes) + " bytes");
    r.text.append(buf, static_cast<size_t>(n));
  }
  r.status = FileRead::Status::Ok;
  return r;
}

std::optional<std::string> Files::ReadText(const std::string& path, size_t maxBytes) {
  FileRead r = Read(path, maxBytes);
  if (!r.ok()) return std::nullopt;
  return std::move(r.text);
}

bool Files::WriteAtomic(const std::string& path, const std::string& text) {
  std::filesystem::path target(path);
  std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string tmp;
  int fd = CreateTemp(path, tmp);
  if (fd < 0) {
    Log::Warn("cannot write a temporary file for " + path);
    return false;
  }
  // The bytes are synced before the rename; otherwise a crash could leave the new name on a file
  // without its content.
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  // close comes first in the condition so that it runs even after a failed write, and its own
  // error counts as a failure too.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    Log::Warn("cannot write " + path);
    return false;
  }
  SyncFolder(dir);
  return true;
}

bool Files::KeepCopy(const std::string& path, const std::string& copy) {
  std::filesystem::path target(copy);
  std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    std::string tmp = TempName(copy);
    // link refuses a name that exists, so the link is made under a temporary name and then renamed
    // over the old copy.
    if (::link(path.c_str(), tmp.c_str()) != 0) {
      if (errno == EEXIST) continue;
      break;
    }
    if (::rename(tmp.c_str(), copy.c_str()) == 0) {
      SyncFolder(dir);
      return true;
    }
    ::unlink(tmp.c_str());
    break;
  }
  // Reached when linking or renaming failed, for instance on a file system without hard links: the
  // bytes are copied instead.
  std::optional<std::string> text = ReadText(path);
  if (!text) return false;
  return WriteAtomic(copy, *text);
}

bool Files::KeepAside(const std::string& path, std::string* keptAs, const std::string& base) {
  const std::string& stem = base.empty() ? path : base;
  struct stat st {};
  // lstat looks at a link itself, so a link whose target is gone still counts as something to
  // keep. With nothing there, *keptAs is left alone.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  if (S_ISREG(st.st_mode)) {
    FileRead r = Read(path);
    if (r.ok()) {
      std::string kept = stem + ".kept-" + Digest::Md5Hex(r.text).substr(0, 8);
      if (keptAs) *keptAs = kept;
      struct stat ks {};
      if (::lstat(kept.c_str(), &ks) == 0 && S_ISREG(ks.st_mode)) return true;  // kept before
      return KeepCopy(path, kept);
    }
  }
  // Not readable as a file: moved aside whole, named by what it is, never replacing anything.
  std::string identity = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
                         std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                         std::to_string(st.st_mtim.tv_nsec);
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    // The attempt number goes into the hash, so a taken name leads to a different one on the next
    // round.
    std::string kept = stem + ".kept-" + Digest::Md5Hex(identity + "#" + std::to_string(attempt)).substr(0, 8);
    // A plain rename could replace an earlier kept file; with this flag it fails with EEXIST
    // instead.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) {
      if (keptAs) *keptAs = kept;
      std::filesystem::path p(path);
      SyncFolder(p.has_parent_path() ? p.parent_path() : std::filesystem::path("."));
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool Files::ReplaceKeepingCopy(const std::string& path, const std::string& copy, const std::string& text) {
  bool kept = false;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    std::string tmp = TempName(copy);
    if (::link(path.c_str(), tmp.c_str()) == 0) {
      // No folder sync here: the one at the end of WriteAtomic covers this rename as well, so the
      // copy must come first.
      kept = ::rename(tmp.c_str(), copy.c_str()) == 0;
      if (!kept) ::unlink(tmp.c_str());
      break;
    }
    if (errno == EEXIST) continue;
    // Counting a missing file as kept spares the very first write a pointless second try and a
    // warning.
    kept = errno == ENOENT;  // no file yet: nothing to keep
    break;
  }
  if (!kept && !KeepCopy(path, copy)) Log::Warn("cannot keep " + copy);
  return WriteAtomic(path, text);
}

int Files::RemoveLeftoverTemps() {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code ec;
  // A folder that cannot be listed sets ec and ends the loop, with the count reached so far.
  for (fs::directory_iterator it(PersistentDir(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::string name = p.filename().string();
    // "a.tmp" qualifies, while a file named just ".tmp" has nothing before the ending and stays.
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
    std::error_code tec;
    // The link itself is examined and later unlinked, never its target; folders and devices are
    // passed over.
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
// Clearing the flag along with the path makes the next PersistentDir call create the default
// folder again if it is gone.
const bool kResetHooked = ResetHooks::Add([] {
  DataDirRef() = DefaultDataDir();
  PersistentRef() = DefaultPersistentDir();
  g_persistentMade = false;
  g_tempCounter = 0;
});
}  // namespace

}  // namespace engine
