#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// What reading a file found.
struct FileRead {
  enum class Status {
    Ok,  // the whole text of a regular file
    Missing,  // nothing at the path
    Unreadable,  // something at the path that cannot be read as a file (see Files::Read)
  };
  Status status = Status::Missing;
  std::string text;
  std::string why;  // Unreadable: the reason, for the log

  bool ok() const { return status == Status::Ok; }
};

// The game's two folders: the read-only data folder (assets) and the persistent folder (the
// player's saves and preferences).
class Files {
 public:
  // The largest file the game reads: far above any table, template, setting or save it writes.
  static constexpr size_t kMaxReadBytes = size_t{32} << 20;

  static const std::string& DataDir();
  static void SetDataDir(std::string dir);
  // Default: $XDG_DATA_HOME/idlerpg, else ~/.local/share/idlerpg. Created on first use.
  static const std::string& PersistentDir();
  static void SetPersistentDir(std::string dir);

  // Reads a whole regular file of at most maxBytes (links followed). Anything else that is at
  // the path is Unreadable and never read: a folder, a device, a pipe or socket (opened without
  // waiting for a writer), a file without read permission, a larger file, a read error.
  static FileRead Read(const std::string& path, size_t maxBytes = kMaxReadBytes);
  // The text of Read; nullopt unless it was Ok.
  static std::optional<std::string> ReadText(const std::string& path, size_t maxBytes = kMaxReadBytes);
  // Writes a new temporary file beside the target (created exclusively under a fresh name, so no
  // file or link already there is ever opened), flushes and syncs it, renames it over the target
  // and syncs the folder. False (and the old file untouched) on any failure: a full disk, a
  // file-size limit (SIGXFSZ is ignored by the game, see StopSignals), a read-only folder.
  static bool WriteAtomic(const std::string& path, const std::string& text);
  // Makes `copy` hold what `path` holds now, replacing an older `copy` atomically: a hard link
  // when the file system allows one (files written by WriteAtomic are never changed in place,
  // so the link keeps the old content), else a copy written with WriteAtomic. False when
  // `path` cannot be read or the copy cannot be made; `path` is never changed.
  static bool KeepCopy(const std::string& path, const std::string& copy);
  // Keeps whatever is at `path` before something replaces it, under "<base>.kept-<8 hex
  // digits>" (base: `path` unless given; the name kept in *keptAs). A regular file that can be
  // read is copied, named by its content, so the same content is kept once; anything else (a file that cannot be read,
  // a folder, a device, a link to one) is moved aside whole. True when it is kept or nothing is there.
  static bool KeepAside(const std::string& path, std::string* keptAs = nullptr, const std::string& base = "");
  // WriteAtomic of the text over `path`, with what `path` held kept as `copy` first (both in one
  // folder). The copy is a hard link without a sync of its own: the folder's one sync after
  // the rename makes both names durable, so the write costs one sync of the file and one of the
  // folder. The new bytes are synced before the rename, so a crash at any point leaves `path`
  // with the old or the new text, never part of one. A copy that cannot be made is logged and
  // does not stop the write; false when the write failed (`path` then holds what it held).
  static bool ReplaceKeepingCopy(const std::string& path, const std::string& copy, const std::string& text);
  // Removes the temporary files ("*.tmp") that WriteAtomic and KeepCopy leave in the persistent
  // folder when the process is killed while writing. Run at start-up, before anything writes
  // there. Returns how many were removed.
  static int RemoveLeftoverTemps();
};

}  // namespace engine
