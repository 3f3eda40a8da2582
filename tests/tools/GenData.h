#pragma once
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Runs tools/gen_data.py from the tests.
namespace gendata {

inline bool HavePython() { return std::system("python3 -c \"\" > /dev/null 2>&1") == 0; }

inline std::string Command(const std::string& args) {
  const std::filesystem::path script = std::filesystem::path(IDLERPG_TEST_DIR) / ".." / "tools" / "gen_data.py";
  return "python3 \"" + script.string() + "\" " + args;
}

// Standard output of the generator run with args; ok is false when it did not exit with 0.
inline std::string Output(const std::string& args, bool& ok) {
  std::string out;
  FILE* p = popen(Command(args).c_str(), "r");
  if (!p) {
    ok = false;
    return out;
  }
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ok = pclose(p) == 0;
  return out;
}

}  // namespace gendata
