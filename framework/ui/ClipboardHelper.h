#pragma once
#include <string>

class ClipboardHelper {
 public:
  // Puts the text on the clipboard (engine::Clipboard: always in the process, and on the
  // desktop clipboard when one is available).
  static void CopyToClipboard(const std::string& input);
};
