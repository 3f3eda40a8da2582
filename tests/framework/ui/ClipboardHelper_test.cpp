/*
 * Checks that text handed to the clipboard helper reads back unchanged from the engine clipboard,
 * multi-byte characters and a trailing line break included, and that copying an empty string
 * replaces the earlier text.
 */
#include "framework/ui/ClipboardHelper.h"

#include <gtest/gtest.h>

#include "engine/Clipboard.h"

namespace {

TEST(ClipboardHelper, CopiedTextComesBackFromTheClipboard) {
  EXPECT_EQ(engine::Clipboard::GetText(), "");
  ClipboardHelper::CopyToClipboard("JX-AB12C-DE34F");
  EXPECT_EQ(engine::Clipboard::GetText(), "JX-AB12C-DE34F");
  ClipboardHelper::CopyToClipboard("群号：123456789\n");
  EXPECT_EQ(engine::Clipboard::GetText(), "群号：123456789\n");
  ClipboardHelper::CopyToClipboard("");
  EXPECT_EQ(engine::Clipboard::GetText(), "");
}

}  // namespace
