#pragma once
#include <optional>
#include <string>

namespace engine {

// The game's two folders: the read-only data folder (assets) and the persistent folder (the
// player's saves and preferences).
class Files {
 public:
  static const std::string& DataDir();
  static void SetDataDir(std::string dir);
  // Default: $XDG_DATA_HOME/idlerpg, else ~/.local/share/idlerpg. Created on first use.
  static const std::string& PersistentDir();
  static void SetPersistentDir(std::string dir);

  // Reads a whole file; nullopt when it cannot be read.
  static std::optional<std::string> ReadText(const std::string& path);
  // Writes a temporary file in the same folder, flushes and syncs it, renames it over the
  // target and syncs the folder. False (and the old file untouched) on any failure.
  static bool WriteAtomic(const std::string& path, const std::string& text);
  // Makes `copy` hold what `path` holds now, replacing an older `copy` atomically: a hard link
  // when the file system allows one (files written by WriteAtomic are never changed in place,
  // so the link keeps the old content), else a copy written with WriteAtomic. False when
  // `path` cannot be read or the copy cannot be made; `path` is never changed.
  static bool KeepCopy(const std::string& path, const std::string& copy);
  // WriteAtomic of the text over `path`, with what `path` held kept as `copy` first (both in one
  // folder). The copy is a hard link without a sync of its own: the folder's one sync after
  // the rename makes both names durable, so the write costs one sync of the file and one of the
  // folder. The new bytes are synced before the rename, so a crash at any point leaves `path`
  // with the old or the new text, never part of one. A copy that cannot be made is logged and
  // does not stop the write; false when the write failed (`path` then holds what it held).
  static bool ReplaceKeepingCopy(const std::string& path, const std::string& copy, const std::string& text);
  // Removes the temporary files ("<name>.tmp") that WriteAtomic and KeepCopy leave in the
  // persistent folder when the process is killed while writing. Run at start-up, before
  // anything writes there. Returns how many were removed.
  static int RemoveLeftoverTemps();
};

}  // namespace engine
