/*
 * Checks that copied text is kept in the process and, with the desktop setting on, is also handed
 * to a clipboard tool found through PATH and the display variables. The fixture fills a temporary
 * folder with small shell scripts that play the tools. What they record is read back after
 * WaitDesktop has returned true. A tool that fails, cannot be run or is switched off must leave
 * GetText unchanged.
 */
#include "engine/Clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;

// A desktop with one stand-in clipboard tool on PATH that records its arguments and input.
class DesktopClipboard : public ::testing::Test {
 protected:
  // PATH is replaced, not extended, so tools installed on the machine cannot be picked. The
  // display variables start each test as an X session.
  void SetUp() override {
    engine::Settings::Set("desktopClipboard", true);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", ":99", 1);
    ::setenv("PATH", bin().c_str(), 1);
    ::setenv("CLIP_OUT", (dir.path / "out").c_str(), 1);
    ::setenv("CLIP_ARGS", (dir.path / "args").c_str(), 1);
    fs::create_directory(bin());
  }
  std::string bin() const { return (dir.path / "bin").string(); }
  void Tool(const std::string& name, const std::string& body) {
    fs::path p = dir.path / "bin" / name;
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
  }
  // Writes one argument per line. The script names /bin/cat in full because PATH holds only the
  // test's folder.
  void RecordingTool(const std::string& name) {
    Tool(name, "printf '%s\\n' \"$@\" > \"$CLIP_ARGS\"\nexec /bin/cat > \"$CLIP_OUT\"\n");
  }
  testsupport::TempDir dir;
};

TEST_F(DesktopClipboard, TheTextReachesTheToolOnItsInputAndNeverItsCommandLine) {
  RecordingTool("xclip");
  // A shell that ran the touch commands in the text would create the files here, where the checks
  // below look.
  fs::current_path(dir.path);
  const std::string text = "key'; touch pwned; $(touch pwned2) `touch pwned3` \"x\"\n玩家 -o";
  engine::Clipboard::SetText(text);
  EXPECT_EQ(engine::Clipboard::GetText(), text);
  ASSERT_TRUE(engine::Clipboard::WaitDesktop(10));
  EXPECT_EQ(ReadBytes(dir.path / "out"), text);
  EXPECT_EQ(ReadBytes(dir.path / "args"), "-selection\nclipboard\n-in\n");
  EXPECT_FALSE(fs::exists(dir.path / "pwned"));
  EXPECT_FALSE(fs::exists(dir.path / "pwned2"));
  EXPECT_FALSE(fs::exists(dir.path / "pwned3"));
}

TEST_F(DesktopClipboard, TheToolIsChosenByTheDisplayKind) {
  // Tools are added one at a time to show the order of choice: xclip beats xsel, and wl-copy is
  // passed over until WAYLAND_DISPLAY is set.
  RecordingTool("xsel");
  EXPECT_EQ(engine::Clipboard::DesktopCommand(), (std::vector<std::string>{bin() + "/xsel", "--clipboard", "--input"}));
  RecordingTool("xclip");
  EXPECT_EQ(engine::Clipboard::DesktopCommand()[0], bin() + "/xclip");
  RecordingTool("wl-copy");
  EXPECT_EQ(engine::Clipboard::DesktopCommand()[0], bin() + "/xclip");  // no Wayland display
  ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  EXPECT_EQ(engine::Clipboard::DesktopCommand(), (std::vector<std::string>{bin() + "/wl-copy"}));
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("DISPLAY");
  EXPECT_TRUE(engine::Clipboard::DesktopCommand().empty());
}

TEST_F(DesktopClipboard, RelativePathEntriesAndNonExecutablesAreNotRun) {
  RecordingTool("xclip");
  // From inside bin, both "." and the empty entry in ".::bin" mean this folder, so xclip would be
  // found if relative entries counted.
  fs::current_path(dir.path / "bin");
  ::setenv("PATH", ".::bin", 1);
  EXPECT_TRUE(engine::Clipboard::DesktopCommand().empty());
  ::setenv("PATH", bin().c_str(), 1);
  fs::permissions(dir.path / "bin" / "xclip", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(engine::Clipboard::DesktopCommand().empty());
  engine::Clipboard::SetText("abc");
  EXPECT_TRUE(engine::Clipboard::WaitDesktop(10));
  EXPECT_EQ(engine::Clipboard::GetText(), "abc");
  EXPECT_FALSE(fs::exists(dir.path / "out"));
}

TEST_F(DesktopClipboard, AToolThatFailsOrStopsReadingLeavesTheCopyInTheProcess) {
  Tool("xclip", "exit 3\n");
  std::string big(4 << 20, 'x');  // more than the socket holds, so the send meets a closed reader
  engine::Clipboard::SetText(big);
  // True means the hand-over has ended, not that the tool succeeded: this one exits with 3.
  ASSERT_TRUE(engine::Clipboard::WaitDesktop(20));
  EXPECT_EQ(engine::Clipboard::GetText(), big);
}

TEST_F(DesktopClipboard, TheSettingOffKeepsTheCopyInTheProcess) {
  RecordingTool("xclip");
  engine::Settings::Set("desktopClipboard", false);
  engine::Clipboard::SetText("abc");
  EXPECT_TRUE(engine::Clipboard::WaitDesktop(10));
  EXPECT_EQ(engine::Clipboard::GetText(), "abc");
  EXPECT_FALSE(fs::exists(dir.path / "out"));
}

}  // namespace
