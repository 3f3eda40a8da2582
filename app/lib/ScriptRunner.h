#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/lib/UiScreen.h"
#include "engine/Node.h"

// Runs scripted play steps against the scene, one per line ('#' starts a comment):
//   frames N      run N frames
//   wait S        run frames until S seconds of game time have passed
//   until S TEXT  run frames until a visible text contains TEXT; fail after S seconds
//   click ADDR    press the button at ADDR as a tap at its place on the screen
//   dump          print the visible UI (UiScreen::DumpLines)
//   expect TEXT   fail unless a visible text contains TEXT (colour tags stripped)
//   absent TEXT   fail when a visible text contains TEXT
//   toggle ADDR   flip the toggle at ADDR
//   choose ADDR N pick option N (from 0) of the dropdown at ADDR
//   type ADDR T   type the text T into the input field at ADDR and confirm it
//   shows PATH TEXT  fail unless a visible line at PATH (a text, number, bar, input or cell;
//                 PATH may end in #N) shows TEXT, tags stripped
//   refused ADDR [TEXT]  fail unless the button at ADDR cannot be pressed now (and the refusal
//                 contains TEXT); nothing is pressed
//   save FILE     save the running game now and write a copy of its save file to FILE (a
//                 fixture a later script can start from)
//   load FILE     before a game is entered: put the save FILE into the save folder as the
//                 chosen server's save, so "进入游戏" loads it (refused when the folder
//                 already holds a save of that server)
//   pause, resume the application goes to the background and comes back
//   try STEP      run STEP; its failure does not fail the script (counted in triesFailed)
//
// FILE is relative to the script's folder (see SetBaseDir).
//
// An address is a path from the canvas ('*' matches any run of characters) that matches one
// control of the kind on the screen, or PATH#N for the N-th match in screen order (from 1), or
// the number the terminal shows for a control. Only what a player could press now is pressed:
// a control that is covered, hidden or not interactable is refused with the reason.
class ScriptRunner {
 public:
  explicit ScriptRunner(float fps = 60) : fps_(fps) {}

  // Runs one step. On failure returns false and sets `error`.
  bool RunLine(const std::string& line, std::ostream& out, std::string& error);
  // Runs a whole script; returns the exit code (0 when every step passed). Failures are
  // reported on `err` with the line number and, for a failed expect, a dump.
  int Run(std::istream& script, std::ostream& out, std::ostream& err, const std::string& name = "script");

  // Long runs of frames report their progress (game seconds or frames done, of the total)
  // every few frames; the callback returns false to stop the run there.
  using Progress = std::function<bool(double done, double total)>;
  void SetProgress(Progress p) { progress_ = std::move(p); }
  // The folder that relative file names of `save` and `load` start from (default: the
  // working folder).
  void SetBaseDir(std::string dir) { baseDir_ = std::move(dir); }

  // False when the progress callback stopped the run.
  bool Frames(int n);
  bool Wait(double seconds);
  // Runs frames until a visible text contains `text`; false when S seconds of game time passed.
  bool WaitFor(double seconds, const std::string& text);
  std::vector<std::string> DumpLines() const;
  void Dump(std::ostream& out) const;
  bool Click(const std::string& address, std::string& error);
  bool Flip(const std::string& address, std::string& error);
  bool Choose(const std::string& address, int index, std::string& error);
  bool Type(const std::string& address, const std::string& text, std::string& error);
  bool VisibleTextContains(const std::string& text) const;

  // The controls the terminal numbered on the screen it shows, number 1 first.
  void SetNumbered(std::vector<engine::NodeRef> controls) { numbered_ = std::move(controls); }
  // How many `try` steps failed so far.
  int triesFailed() const { return triesFailed_; }
  // The label of the control the last press reached ("" when none).
  const std::string& lastPressed() const { return lastPressed_; }

  // Matches '*' against any run of characters.
  static bool Glob(const std::string& pattern, const std::string& text);
  // The UI root (the "Canvas" node) whose children are the layers.
  static engine::Node* UiRoot();

 private:
  // Finds the control of the kind at the address and presses it as a tap (only checks that it
  // could, with `dryRun`); null with the refusal in `error`.
  engine::Behaviour* Press(const std::string& step, UiScreen::Control kind, const std::string& address,
                           std::string& error, bool dryRun = false);
  bool Report(double done, double total, int frame);

  float fps_;
  Progress progress_;
  std::vector<engine::NodeRef> numbered_;
  std::string lastPressed_;
  int triesFailed_ = 0;
  std::string baseDir_;
  bool SaveFixture(const std::string& file, std::string& error);
  bool LoadFixture(const std::string& file, std::string& error);
};
