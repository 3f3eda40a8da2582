#pragma once
#include <optional>
#include <string>

namespace engine {

// The read-only data folder (assets) of the game.
class Files {
 public:
  static const std::string& DataDir();
  static void SetDataDir(std::string dir);
  // Reads a whole file; nullopt when it cannot be read.
  static std::optional<std::string> ReadText(const std::string& path);
};

}  // namespace engine
