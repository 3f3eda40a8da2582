/*
 * Hands the text straight to the engine's clipboard, keeping no state.
 */
#include "framework/ui/ClipboardHelper.h"

#include "engine/Clipboard.h"

void ClipboardHelper::CopyToClipboard(const std::string& input) { engine::Clipboard::SetText(input); }
