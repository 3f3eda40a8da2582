#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The C++ sources of the tree, from the source root, in a fixed order.
std::vector<std::string> Sources(const fs::path& root) {
  std::vector<std::string> out;
  for (const char* dir : {"app", "bench", "combat", "engine", "framework", "growth", "liveops", "persistence", "server",
                          "tests", "tools"}) {
    std::error_code ec;
    // A folder that is absent is passed over without an error.
    if (!fs::is_directory(root / dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root / dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const fs::path& p = it->path();
      if (it->is_regular_file() && (p.extension() == ".cpp" || p.extension() == ".h"))
        out.push_back(fs::relative(p, root).generic_string());
    }
  }
  // Directory iteration has no specified order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Every source file already has the layout .clang-format gives it.
TEST(Format, EverySourceFileFollowsTheClangFormatStyle) {
  if (std::system("clang-format --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "clang-format is not installed";
  const fs::path root = fs::path(IDLERPG_TEST_DIR).parent_path();
  ASSERT_TRUE(fs::exists(root / ".clang-format"));
  // One run over every file; each file that differs is named in an error line.
  std::string cmd = "cd '" + root.string() + "' && clang-format --dry-run --Werror";
  // The quotes keep a path with spaces in one argument.
  for (const std::string& file : Sources(root)) cmd += " '" + file + "'";
  // The process id keeps test runs at the same time from sharing a report.
  const fs::path report = fs::temp_directory_path() / ("idlerpg-format-" + std::to_string(::getpid()) + ".txt");
  cmd += " 2> '" + report.string() + "' > /dev/null";
  const int status = std::system(cmd.c_str());
  std::set<std::string> unformatted;
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find(": error: code should be clang-formatted");
    // Paths are given relative to the root, so the text before the first colon is the file:
    // "app/a.cpp:12:5: error: ..." gives "app/a.cpp". The set folds a file's many errors into one
    // entry.
    if (at != std::string::npos) unformatted.insert(line.substr(0, line.find(':')));
  }
  fs::remove(report);
  // A failing status with no file named means the tool itself did not work, which is told apart
  // from badly laid out files.
  EXPECT_TRUE(status == 0 || !unformatted.empty()) << "clang-format failed to run";
  EXPECT_TRUE(unformatted.empty()) << unformatted.size()
                                   << " file(s) differ from .clang-format (run clang-format -i):\n"
                                   << ::testing::PrintToString(unformatted);
}
