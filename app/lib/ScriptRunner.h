#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/Node.h"

// Runs scripted play steps against the scene, one per line ('#' starts a comment):
//   frames N      run N frames
//   wait S        run frames until S seconds of game time have passed
//   until S TEXT  run frames until a visible text contains TEXT; fail after S seconds
//   click PATH    click the one active, interactable button at PATH ('*' matches any run)
//   dump          print the visible UI
//   expect TEXT   fail unless a visible text contains TEXT
//   absent TEXT   fail when a visible text contains TEXT
//   toggle PATH   flip the one active, interactable toggle at PATH
//   choose PATH N pick option N of the dropdown at PATH
//   type PATH T   type the text T into the input field at PATH and confirm it
//   pause, resume the application goes to the background and comes back
class ScriptRunner {
 public:
  explicit ScriptRunner(float fps = 60) : fps_(fps) {}

  // Runs one step. On failure returns false and sets `error`.
  bool RunLine(const std::string& line, std::ostream& out, std::string& error);
  // Runs a whole script; returns the exit code (0 when every step passed). Failures are
  // reported on `err` with the line number and, for a failed expect, a dump.
  int Run(std::istream& script, std::ostream& out, std::ostream& err, const std::string& name = "script");

  void Frames(int n);
  void Wait(double seconds);
  // Runs frames until a visible text contains `text`; false when S seconds of game time passed.
  bool WaitFor(double seconds, const std::string& text);
  // Every visible text and button line, layer by layer from the bottom.
  std::vector<std::string> DumpLines() const;
  void Dump(std::ostream& out) const;
  bool Click(const std::string& pattern, std::string& error);
  bool Flip(const std::string& pattern, std::string& error);
  bool Choose(const std::string& pattern, int index, std::string& error);
  bool Type(const std::string& pattern, const std::string& text, std::string& error);
  bool VisibleTextContains(const std::string& text) const;

  // Matches '*' against any run of characters.
  static bool Glob(const std::string& pattern, const std::string& text);
  // The UI root (the "Canvas" node) whose children are the layers.
  static engine::Node* UiRoot();

 private:
  float fps_;
};
