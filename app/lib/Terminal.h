#pragma once
#include <string>
#include <vector>

#include "app/lib/UiScreen.h"
#include "engine/Node.h"

// The game in a terminal: the screen as numbered lines, the answer to the last command under
// it, and a prompt whose typed text survives every redraw. On a terminal (standard input and
// output both) the page follows the window's size; otherwise it works line by line: commands
// are read as lines and the screen is printed after each.
namespace Terminal {

// Rich text with ANSI colours for its colour tags (white and unknown colours in the terminal's
// own colour; other tags dropped), or with the tags stripped when `colour` is false. Control
// characters of the text are shown escaped (UiScreen::EscapeControls), line breaks kept.
std::string Render(const std::string& rich, bool colour);
// Cuts a line that may hold escapes to `width` display columns (a wide character takes two).
std::string Fit(const std::string& line, int width);

// The screen as the terminal shows it: window headers, then one line per row with the number
// of each control ([12]) and its path below the window; a plain control shows its first text
// beside it, multi-line texts continue on lines of their own. `numbered` receives the numbered
// controls, number 1 first.
std::vector<std::string> ScreenLines(const UiScreen& s, bool colour, std::vector<engine::NodeRef>& numbered);

// Every command, one line each.
std::vector<std::string> Help();

// Plays in the terminal until quit (which saves the game) or the end of the input; returns the
// exit code.
int Run(float fps);

}  // namespace Terminal
