#include "engine/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::string& DataDirRef() {
  static std::string* d = new std::string([] {
    if (std::filesystem::is_directory("assets/templates")) return std::string("assets");
    return std::string(IDLERPG_ASSET_DIR);
  }());
  return *d;
}
}  // namespace

const std::string& Files::DataDir() { return DataDirRef(); }
void Files::SetDataDir(std::string dir) { DataDirRef() = std::move(dir); }

std::optional<std::string> Files::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace engine
