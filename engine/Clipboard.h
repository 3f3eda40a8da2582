#pragma once
#include <string>
#include <vector>

namespace engine {

// The clipboard. The text copied last is always kept in the process. When the setting
// "desktopClipboard" is on and a desktop clipboard tool is found on PATH (wl-copy under
// Wayland, else xclip or xsel under X11), the text is also handed to that tool: started
// directly (no shell) with fixed arguments, the text on its standard input, on a worker
// thread so the frame never waits for it. Without a tool the copy stays in the process.
class Clipboard {
 public:
  static void SetText(const std::string& text);
  // The text copied last in this process (empty before the first copy).
  static std::string GetText();
  // The tool a copy would run now: its full path, then its arguments; empty when none.
  static std::vector<std::string> DesktopCommand();
  // Waits at most `seconds` for the desktop copies under way; true when none is left.
  static bool WaitDesktop(double seconds);
};

}  // namespace engine
