/*
 * Plays and checks the game from lines of text. Run reads the lines and hands each to RunLine,
 * which splits off the step's name and carries it out: some steps move the clock, some press
 * controls, some compare what is visible. Steps that use a control go through Press, which builds
 * a fresh picture of the screen, picks one control and taps it at its place. Game time moves by
 * stepping the current scene in frames of 1/fps_, and the waiting loops ask before each frame
 * whether to go on. A failure returns false with a message, and Run looks at how that message
 * begins to decide whether to print the screen as well.
 */
#include "app/lib/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Pointer.h"
#include "engine/Scene.h"
#include "engine/StopSignals.h"
#include "engine/Time.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/OtherPlayerModel.h"
#include "engine/Widgets.h"

using engine::Node;

Node* ScriptRunner::UiRoot() { return UiScreen::Root(); }

// The whole text has to match, not a part of it. Example: "a*c" on "abcc" first lets '*' stand for
// "b" and matches the first 'c', finds text left over, returns to the star, lets it stand for "bc"
// and matches the last 'c'.
bool ScriptRunner::Glob(const std::string& p, const std::string& t) {
  // Iterative wildcard match with backtracking to the last '*'.
  size_t pi = 0, ti = 0, star = std::string::npos, mark = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '*') {
      // The star is first taken to match nothing; `mark` remembers where its run begins in the
      // text. Testing for '*' before plain equality keeps it a wildcard even where the text itself
      // holds a '*'.
      star = pi++;
      mark = ti;
    } else if (pi < p.size() && p[pi] == t[ti]) {
      ++pi;
      ++ti;
    } else if (star != std::string::npos) {
      // Mismatch after a star: let that star take one more character and try the rest of the
      // pattern again. Going back to the last star is enough, since it can absorb whatever an
      // earlier one would have.
      pi = star + 1;
      ti = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // Stars left at the end match nothing; anything else left means the text ran out too early, as
  // with "ab*c" on "ab".
  return pi == p.size();
}

// The callback is asked on frames 0, 64, 128 and so on, and the frames between go on unasked.
// Without a callback the stop signal is looked at on every frame.
bool ScriptRunner::Report(double done, double total, int frame) {
  // With a progress callback its owner reads the stop signals (the terminal); else a stop
  // signal stops the run.
  if (progress_) return (frame & 63) != 0 || progress_(done, total);
  return !engine::StopSignals::Pending();
}

bool ScriptRunner::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    // Asked before the step, so a stop at `i` leaves exactly `i` frames run.
    if (!Report(i, n, i)) return false;
    engine::Scene::Current().Step(1.0f / fps_);
  }
  return true;
}

bool ScriptRunner::Wait(double seconds) {
  // The end is measured on the engine's clock rather than in counted frames; a wait of 0 runs no
  // frame.
  double start = engine::Time::time(), end = start + seconds;
  // A small tolerance so float frame times do not add one frame too many.
  for (int i = 0; engine::Time::time() < end - 1e-6; ++i) {
    if (!Report(engine::Time::time() - start, seconds, i)) return false;
    engine::Scene::Current().Step(1.0f / fps_);
  }
  return true;
}

// The text is looked for before the first frame, so one already on the screen succeeds at once,
// even with 0 seconds. False means either a timeout or a stop; the caller tells them apart by the
// time passed.
bool ScriptRunner::WaitFor(double seconds, const std::string& text) {
  // Game time runs as fast as frames are computed, far ahead of the network. Past the deadline
  // the wait goes on in real time while requests are still in flight (up to 30 s), so that a
  // reply a loaded machine delays still arrives.
  using Clock = std::chrono::steady_clock;
  double start = engine::Time::time(), end = start + seconds;
  std::optional<Clock::time_point> graceEnd;
  for (int i = 0; !VisibleTextContains(text); ++i) {
    if (engine::Time::time() >= end - 1e-6) {
      // With no request in flight there is no reply to wait for, so the deadline is final.
      if (engine::Http::Pending() == 0) return false;
      // Set once, on the first pass beyond the deadline, so that later requests cannot extend it.
      if (!graceEnd) graceEnd = Clock::now() + std::chrono::seconds(30);
      if (Clock::now() >= *graceEnd) return false;
      // Frames still run during the extra time, so game time moves past the deadline; the pause
      // keeps the loop from spinning at full speed.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!Report(engine::Time::time() - start, seconds, i)) return false;
    engine::Scene::Current().Step(1.0f / fps_);
  }
  return true;
}

std::vector<std::string> ScriptRunner::DumpLines() const { return UiScreen::Build().DumpLines(); }

void ScriptRunner::Dump(std::ostream& out) const {
  for (auto& l : DumpLines()) out << l << "\n";
}

bool ScriptRunner::VisibleTextContains(const std::string& text) const { return UiScreen::VisibleTextContains(text); }

namespace {

using Entry = UiScreen::Entry;

// Nine digits at most, so the std::stoul calls on such a string cannot overflow: 999999999 fits in
// 32 bits. A longer row of digits is treated as part of a path.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The matches, one line each, with their indexes; runs of empty cells folded.
std::string ListMatches(const std::vector<const Entry*>& m) {
  std::ostringstream ss;
  for (size_t i = 0; i < m.size(); ++i) {
    // `j` ends on the last cell of a run of empty cells with the same path. If matches 3 to 7 are
    // such a run, one line covers #3..#7 and says 5 empty.
    size_t j = i;
    if (m[i]->emptyCell())
      while (j + 1 < m.size() && m[j + 1]->emptyCell() && m[j + 1]->path == m[i]->path) ++j;
    if (j > i) {
      // The second label is cut to what follows its path. This needs every label to be at least as
      // long as its path, because substr throws beyond the end.
      ss << "\n  #" << i + 1 << "..#" << j + 1 << " " << m[i]->label << ".." << m[j]->label.substr(m[j]->path.size())
         << " (" << j - i + 1 << " empty)";
    } else {
      std::string shows = UiScreen::Shows(*m[i]);
      if (m[i]->emptyCell()) shows = "(empty)";
      ss << "\n  #" << i + 1 << " " << m[i]->label << (shows.empty() ? "" : "  " + shows);
    }
    // Continues after the folded run; the loop's own increment steps past `j`.
    i = j;
  }
  return ss.str();
}

// A hidden control of the kind whose path matches, for the refusal.
std::string HiddenMatch(const engine::Node* n, const engine::Node* root, UiScreen::Control kind,
                        const std::string& pattern) {
  // Searches the node tree itself, parent before children, and so finds nodes that the screen's
  // entries leave out. The first hit ends the search, and an empty string means none.
  std::string path = n->PathFrom(root);
  if (UiScreen::ControlOn(n, kind) && ScriptRunner::Glob(pattern, path)) return path;
  for (size_t i = 0; i < n->childCount(); ++i) {
    std::string hit = HiddenMatch(n->GetChild(i), root, kind, pattern);
    if (!hit.empty()) return hit;
  }
  return {};
}

// Moves a scroll position (0 to 1) so that [lo, hi] comes within [viewLo, viewHi]; `over` is how
// much longer the content is than its view. True when it moved.
bool Bring(float& pos, float lo, float hi, float viewLo, float viewHi, float over) {
  // Content no longer than its view cannot scroll, and the test keeps the divisions below from
  // dividing by zero.
  if (!(over > 0)) return false;
  // Example: content 300 and view 100 give `over` 200; an upper edge 50 beyond the view raises the
  // position by 50 / 200 = 0.25. If the item sticks out at both ends, the upper edge decides.
  float p = pos;
  if (hi > viewHi) p += (hi - viewHi) / over;
  else if (lo < viewLo) p -= (viewLo - lo) / over;
  p = std::clamp(p, 0.0f, 1.0f);
  // Compared after clamping, so a view already at its limit does not count as moved.
  bool moved = p != pos;
  pos = p;
  return moved;
}

// Scrolls the scroll views that hold the node, innermost first, so that it shows, as a player
// swipes a list before tapping a cell. False when nothing needed to move.
bool ScrollIntoView(const engine::Node* n) {
  bool moved = false;
  for (const engine::Node* a = n->parent(); a; a = a->parent()) {
    auto* scroll = a->GetComponent<engine::ScrollRect>();
    // The node must lie inside the scrolled content: a control that belongs to the scroll view but
    // not to its content does not move with it.
    if (!scroll || !scroll->enabled() || !scroll->content || !n->IsChildOf(scroll->content)) continue;
    // Measured anew for each scroll view, as an inner one may just have moved the node.
    engine::Rect view = engine::Pointer::RectOf(a), r = engine::Pointer::RectOf(n),
                 content = engine::Pointer::RectOf(scroll->content);
    if (scroll->vertical)
      moved |= Bring(scroll->verticalNormalizedPosition, r.yMin, r.yMax, view.yMin, view.yMax,
                     content.height() - view.height());
    if (scroll->horizontal)
      moved |= Bring(scroll->horizontalNormalizedPosition, r.xMin, r.xMax, view.xMin, view.xMax,
                     content.width() - view.width());
  }
  return moved;
}

}  // namespace

// Works in stages: find one entry for the address, ask whether it can be pressed, scroll if it is
// out of view, tap, then make sure the tap reached it. Each refusal returns null with a message
// that starts with the step and the address.
engine::Behaviour* ScriptRunner::Press(const std::string& step, UiScreen::Control kind, const std::string& address,
                                       std::string& error, bool dryRun) {
  // Cleared before anything can fail, so a refused press or a dry run leaves no label from an
  // earlier one.
  lastPressed_.clear();
  const std::string what = step + " " + address + ": ";
  const std::string kindName = UiScreen::KindName(kind);
  // `target` and the matches point into this object's entries, so it has to stay alive and
  // unchanged until the end.
  UiScreen screen = UiScreen::Build(false);
  const Entry* target = nullptr;
  // An address of digits alone is a number from the numbered list, never a path.
  if (AllDigits(address)) {
    size_t number = std::stoul(address);
    // Numbers start at 1, so number N is element N - 1; 0, a number past the end and an empty
    // reference are all refused below.
    engine::Node* node = number >= 1 && number <= numbered_.size() ? numbered_[number - 1].get() : nullptr;
    if (!node) {
      error = what + "no control numbered " + address + " on the screen";
      return nullptr;
    }
    // The list was numbered on an earlier screen, so the node has to be found again among what is
    // visible now.
    for (auto& e : screen.entries)
      if (e.node.get() == node && e.kind == Entry::Kind::Control) target = &e;
    if (!target) {
      error = what + "[" + address + "] is not visible any more";
      return nullptr;
    }
    if (target->control != kind) {
      error = what + "[" + address + "] is a " + UiScreen::KindName(target->control) + ", not a " + kindName;
      return nullptr;
    }
  } else {
    std::string pattern = address;
    size_t index = 0;
    size_t hash = address.rfind('#');
    // "List/Cell#3" becomes the pattern "List/Cell" with index 3. If no digits follow the last
    // '#', it stays part of the path, and index 0 means that none was given.
    if (hash != std::string::npos && AllDigits(address.substr(hash + 1))) {
      pattern = address.substr(0, hash);
      index = std::stoul(address.substr(hash + 1));
    }
    std::vector<const Entry*> matches;
    for (auto& e : screen.entries)
      if (e.kind == Entry::Kind::Control && e.control == kind && Glob(pattern, e.path)) matches.push_back(&e);
    if (matches.empty()) {
      // Serves the message alone: tells a control that exists but is hidden from a path that
      // matches nothing.
      engine::Node* root = UiRoot();
      std::string hidden;
      for (size_t i = 0; root && i < root->childCount() && hidden.empty(); ++i)
        hidden = HiddenMatch(root->GetChild(i), root, kind, pattern);
      error = what + (hidden.empty() ? "no " + kindName + " matches" : hidden + " is not visible");
      return nullptr;
    }
    // "PATH#0" and a plain path both have index 0; the shortened pattern shows that a suffix was
    // really written.
    if (hash != std::string::npos && index == 0 && pattern != address) {
      error = what + "indexes start at #1";
      return nullptr;
    }
    if (index > matches.size()) {
      error = what + "only " + std::to_string(matches.size()) + " " + kindName + (matches.size() == 1 ? "" : "s") +
              " match:" + ListMatches(matches);
      return nullptr;
    }
    // Several matches without an index are refused rather than guessed at, and the list shows
    // which #N is which.
    if (index == 0 && matches.size() > 1) {
      error = what + std::to_string(matches.size()) + " " + kindName +
              "s match; add #N to pick one:" + ListMatches(matches);
      return nullptr;
    }
    // Index 0 can get here only with a single match. Otherwise #3 is matches[2].
    target = matches[index == 0 ? 0 : index - 1];
  }
  engine::Behaviour* control = UiScreen::ControlOn(target->node.get(), kind);
  engine::Pointer::Check check = engine::Pointer::CheckPress(control);
  // Scrolling is tried just for a control that is off the screen, and the check is repeated
  // because its place has changed. A dry run must leave the screen as it is, so there an
  // off-screen control stays refused.
  if (check.block == engine::Pointer::Block::OffScreen && !dryRun && ScrollIntoView(target->node.get()))
    check = engine::Pointer::CheckPress(control);
  if (check.block != engine::Pointer::Block::None) {
    error = what + target->label + " is " + engine::Pointer::Describe(check);
    return nullptr;
  }
  if (dryRun) return control;
  // The tap goes to a point, not to the control, so what answers there may be something else. The
  // comparison below reports that, but by then the tap has been made.
  engine::Behaviour* reached = engine::Pointer::PressAt(check.point);
  if (reached != control) {
    error = what + "the tap on " + target->label + " did not reach it";
    return nullptr;
  }
  lastPressed_ = target->label;
  return reached;
}

namespace {
// With base "scripts", "a.sav" becomes "scripts/a.sav". An absolute name, or any name without a
// base, is returned unchanged.
std::string Resolve(const std::string& base, const std::string& file) {
  std::filesystem::path p(file);
  return p.is_absolute() || base.empty() ? file : (std::filesystem::path(base) / p).string();
}
}  // namespace

bool ScriptRunner::SaveFixture(const std::string& file, std::string& error) {
  if (GameModel::GameState != GAME_STATE::in_game) {
    error = "save: no game is running";
    return false;
  }
  // Makes a regular save first, with 0 meaning failure; last_sd is read after it so that the copy
  // holds the current game.
  if (SaveDataModel::SaveGame() == 0) {
    error = "save: the game could not be saved (see the log)";
    return false;
  }
  const std::string path = Resolve(baseDir_, file);
  if (!engine::Files::WriteAtomic(path, SaveDataModel::last_sd)) {
    error = "save: cannot write " + path;
    return false;
  }
  return true;
}

bool ScriptRunner::LoadFixture(const std::string& file, std::string& error) {
  if (GameModel::GameState != GAME_STATE::no_game) {
    error = "load: a game is already entered; load before pressing 进入游戏";
    return false;
  }
  const std::string path = Resolve(baseDir_, file);
  std::optional<std::string> text = engine::Files::ReadText(path);
  // An empty file counts as unreadable, so it never becomes a save.
  if (!text || text->empty()) {
    error = "load: cannot read " + path;
    return false;
  }
  // The name comes from the server chosen at this moment, so a script has to choose the server
  // before this step.
  const std::string name = SaveDataModel::FileNameFor(ConfigManager::servercode);
  if (name.empty()) {
    error = "load: the chosen server's code cannot name a save file";
    return false;
  }
  // Anything there, a file that cannot be read included, is never written over.
  engine::FileRead held = engine::Files::Read(SaveDataModel::FilePath(name));
  // A missing or empty file may be written, and so may one that holds just a UTF-8 byte order
  // mark.
  if (held.status == engine::FileRead::Status::Unreadable ||
      (held.ok() && !held.text.empty() && held.text != "\xEF\xBB\xBF")) {
    error = "load: the save folder already holds " + name + "; start from a fresh --save-dir";
    return false;
  }
  if (!engine::Files::WriteAtomic(SaveDataModel::FilePath(name), *text)) {
    error = "load: cannot write " + name + " into the save folder";
    return false;
  }
  return true;
}

bool ScriptRunner::Click(const std::string& address, std::string& error) {
  return Press("click", UiScreen::Control::Button, address, error) != nullptr;
}

bool ScriptRunner::Flip(const std::string& address, std::string& error) {
  return Press("toggle", UiScreen::Control::Toggle, address, error) != nullptr;
}

bool ScriptRunner::Choose(const std::string& address, int index, std::string& error) {
  // A refused press gives null, which the cast passes on, so the message from Press stays in
  // `error`. The dropdown is tapped before the option is picked.
  auto* d = dynamic_cast<engine::Dropdown*>(Press("choose", UiScreen::Control::Dropdown, address, error));
  if (!d) return false;
  if (!d->Choose(index)) {
    error = "choose " + address + ": no option " + std::to_string(index) + " (it has " +
            std::to_string(d->options.size()) + ", numbered from 0)";
    return false;
  }
  return true;
}

bool ScriptRunner::Type(const std::string& address, const std::string& text, std::string& error) {
  auto* f = dynamic_cast<engine::InputField*>(Press("type", UiScreen::Control::Input, address, error));
  return f && f->Type(text);
}

namespace {
std::string Seconds(double s) {
  std::ostringstream ss;
  ss.setf(std::ios::fixed);
  ss.precision(1);
  ss << s;
  return ss.str();
}

std::string Trim(const std::string& s) {
  // The carriage return is included because getline leaves it on lines that end in CR LF.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

// Each step's branch returns by itself, so reaching the end means the name is unknown. A '#' makes
// a comment only as the first character; later in a line it belongs to an address such as PATH#2.
bool ScriptRunner::RunLine(const std::string& raw, std::ostream& out, std::string& error) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return true;
  size_t sp = line.find_first_of(" \t");
  std::string cmd = line.substr(0, sp);
  std::string arg = sp == std::string::npos ? "" : Trim(line.substr(sp));
  // The step is run by calling RunLine again; a nested `try` is refused, so this goes one level
  // deep.
  if (cmd == "try") {
    // A step whose failure does not fail the script: play that takes what the game offers.
    if (arg.empty() || arg.rfind("try", 0) == 0) {
      error = "try: expected one step";
      return false;
    }
    std::string why;
    if (!RunLine(arg, out, why)) {
      ++triesFailed_;
      // Logs the first line of the reason, leaving out lists of matches.
      engine::Log::Info("try " + arg + ": " + why.substr(0, why.find('\n')));
    }
    // A stop signal has to end the script even from inside a `try`. No message is set, and Run
    // looks at the signal before it would print one.
    return !engine::StopSignals::Pending();
  }
  auto number = [&](double& v) {
    try {
      size_t used = 0;
      v = std::stod(arg, &used);
      // stod accepts "inf" and "nan" and stops at the first character it cannot use, so "5s" gives
      // used 1 of 2. `v` may be set even on failure and counts only when this returns true.
      if (used != arg.size() || !std::isfinite(v) || v < 0) throw std::invalid_argument(arg);
      return true;
    } catch (const std::exception&) {
      error = cmd + ": expected a non-negative number, got '" + arg + "'";
      return false;
    }
  };
  if (cmd == "frames") {
    double v;
    if (!number(v)) return false;
    // 2.5 fails because its floor is 2, and the upper limit keeps the cast to int in range.
    if (v != std::floor(v) || v > 1e8) {
      error = "frames: expected a whole number of frames, got '" + arg + "'";
      return false;
    }
    if (!Frames(static_cast<int>(v))) {
      error = "frames: stopped";
      return false;
    }
    return true;
  }
  if (cmd == "wait") {
    double v;
    if (!number(v)) return false;
    if (v > 1e7) {
      error = "wait: too long: '" + arg + "'";
      return false;
    }
    double start = engine::Time::time();
    if (!Wait(v)) {
      error = "wait: stopped after " + Seconds(engine::Time::time() - start) + " of " + arg + " s";
      return false;
    }
    return true;
  }
  if (cmd == "until") {
    std::istringstream in(arg);
    double v = 0;
    std::string text;
    // The text is the rest of the line, spaces included: "until 5 New day" waits up to 5 s for
    // "New day". The negated comparison also refuses NaN.
    if (!(in >> v) || !(v >= 0) || v > 1e7 || !std::getline(in >> std::ws, text) || text.empty()) {
      error = "until: expected seconds and a text, got '" + arg + "'";
      return false;
    }
    double start = engine::Time::time();
    if (!WaitFor(v, text)) {
      // WaitFor returns false for a stop and for a timeout; less time passed than asked for means
      // it was stopped.
      if (engine::Time::time() - start < v - 1e-6) {
        error = "until: stopped after " + Seconds(engine::Time::time() - start) + " s";
        return false;
      }
      error = "until: no visible text contained '" + text + "' within " + arg.substr(0, arg.find(' ')) + " s";
      return false;
    }
    return true;
  }
  if (cmd == "click") {
    if (arg.empty()) {
      error = "click: expected a node path or number";
      return false;
    }
    return Click(arg, error);
  }
  if (cmd == "save" || cmd == "load") {
    if (arg.empty()) {
      error = cmd + ": expected a file name";
      return false;
    }
    return cmd == "save" ? SaveFixture(arg, error) : LoadFixture(arg, error);
  }
  if (cmd == "shows") {
    // The first space ends the path, so a path that contains one needs '*' in its place.
    size_t space = arg.find(' ');
    if (arg.empty() || space == std::string::npos) {
      error = "shows: expected a node path and a text";
      return false;
    }
    std::string pattern = arg.substr(0, space), text = Trim(arg.substr(space));
    // PATH#N: the N-th line whose path matches, in screen order.
    size_t index = 0, hash = pattern.rfind('#');
    std::string glob = pattern;
    if (hash != std::string::npos && AllDigits(pattern.substr(hash + 1))) {
      glob = pattern.substr(0, hash);
      index = std::stoul(pattern.substr(hash + 1));
    }
    UiScreen screen = UiScreen::Build(false);
    std::vector<std::string> seen;
    size_t n = 0;
    for (auto& e : screen.entries) {
      // The counter moves only on entries whose path matches. For "Cell#2" the first match gives n
      // = 1 and is skipped, the second is examined, and later ones are skipped again.
      if (!Glob(glob, e.path) || (index > 0 && ++n != index)) continue;
      std::string shown = engine::Text::StripTags(e.text);
      // Without #N, one matching line that shows the text is enough.
      if (shown.find(text) != std::string::npos) return true;
      seen.push_back(e.label + ": " + shown);
    }
    error = "shows " + pattern + ": " + (seen.empty() ? "nothing visible at that path" : "shows instead:");
    for (auto& l : seen) error += "\n  " + l;
    return false;
  }
  if (cmd == "refused") {
    size_t space = arg.find(' ');
    std::string address = arg.substr(0, space), reason = space == std::string::npos ? "" : Trim(arg.substr(space));
    if (address.empty()) {
      error = "refused: expected a node path or number";
      return false;
    }
    std::string why;
    // A dry run, so nothing is tapped or scrolled. An address that matches nothing also counts as
    // refused; the reason text can narrow that down.
    if (Press("click", UiScreen::Control::Button, address, why, true)) {
      error = "refused " + address + ": it could be pressed";
      return false;
    }
    if (why.find(reason) == std::string::npos) {
      error = "refused " + address + ": refused for another reason: " + why;
      return false;
    }
    return true;
  }
  if (cmd == "toggle") {
    if (arg.empty()) {
      error = "toggle: expected a node path or number";
      return false;
    }
    return Flip(arg, error);
  }
  if (cmd == "choose" || cmd == "type") {
    size_t space = arg.find(' ');
    if (arg.empty() || space == std::string::npos) {
      error = cmd + ": expected a node path or number and " + (cmd == "choose" ? "an option number" : "a text");
      return false;
    }
    std::string path = arg.substr(0, space), rest = Trim(arg.substr(space));
    if (cmd == "type") return Type(path, rest, error);
    try {
      size_t used = 0;
      int index = std::stoi(rest, &used);
      // Refuses "2nd", where stoi reads just the 2. Whether the number is a valid option is
      // decided by Choose.
      if (used != rest.size()) throw std::invalid_argument(rest);
      return Choose(path, index, error);
    } catch (const std::exception&) {
      error = "choose: expected an option number, got '" + rest + "'";
      return false;
    }
  }
  if (cmd == "pause" || cmd == "resume") {
    engine::Scene::Current().SetPaused(cmd == "pause");
    return true;
  }
  if (cmd == "player") {
    // A developer's look at another player: downloads the team snapshot of the player key and
    // writes what the client rebuilt from it (no window shows other players).
    std::istringstream in(arg);
    std::string key;
    double v = 0;
    if (!(in >> key >> v) || !(v >= 0) || v > 1e7) {
      error = "player: expected a player key and seconds, got '" + arg + "'";
      return false;
    }
    OtherPlayerModel& cache = OtherPlayerModel::Ist();
    // Forgets a snapshot held from before, so that finding the key again means a new one has
    // arrived.
    cache.opDic.erase(key);
    const double end = engine::Time::time() + v;
    // Zero makes the first pass ask at once. Started at 100 s with a limit of 12 s, requests go
    // out at about 100, 105 and 110 s.
    double next = 0;
    // Asked again every 5 seconds: an upload may still be on its way there.
    while (!cache.opDic.count(key)) {
      const double now = engine::Time::time();
      if (now >= end - 1e-6 || engine::StopSignals::Pending()) {
        error = "player: no snapshot of " + key + " arrived within " + Seconds(v) + " s";
        return false;
      }
      if (now >= next) {
        cache.Load_PlayerDataNew(key);
        next = now + 5;
      }
      // Moves game time on, toward both the next request and the deadline.
      engine::Scene::Current().Step(1.0f / fps_);
    }
    // The loop ended because the key is present, so this lookup does not insert an empty entry.
    const OtherPlayerVo& p = *cache.opDic[key];
    size_t worn = 0;
    for (const auto& e : p.equip)
      if (e && e->pos == static_cast<int32_t>(EQUIP_POS::use)) ++worn;
    // A snapshot without a hero is printed with level and power 0.
    out << "player " << key << " name=" << p.nickname << " level=" << (p.hero ? p.hero->level : 0)
        << " power=" << (p.hero ? p.hero->power : 0) << " worn=" << worn << "\n";
    out.flush();
    return true;
  }
  if (cmd == "dump") {
    Dump(out);
    out.flush();
    return true;
  }
  // Looks at the screen as it stands and runs no frame, as `absent` does, so a step that lets time
  // pass has to come first if the text needs it.
  if (cmd == "expect") {
    if (arg.empty()) {
      error = "expect: expected a text";
      return false;
    }
    if (!VisibleTextContains(arg)) {
      error = "expect: no visible text contains '" + arg + "'";
      return false;
    }
    return true;
  }
  if (cmd == "absent") {
    if (arg.empty()) {
      error = "absent: expected a text";
      return false;
    }
    if (VisibleTextContains(arg)) {
      error = "absent: a visible text contains '" + arg + "'";
      return false;
    }
    return true;
  }
  error = "unknown step '" + cmd + "'";
  return false;
}

// The first failing step ends the script with 1. The end of the input, a quit request and a stop
// signal all give 0.
int ScriptRunner::Run(std::istream& script, std::ostream& out, std::ostream& err, const std::string& name) {
  std::string line;
  int no = 0;
  // A stop signal ends the script where it is (a read of the script it cuts short ends too).
  while (!engine::StopSignals::Pending() && std::getline(script, line)) {
    // Blank lines and comments are counted too, so the number in a message matches the line in the
    // script.
    ++no;
    std::string error;
    if (!RunLine(line, out, error)) {
      // A stop makes the running step fail, but that is no fault of the script, so nothing is
      // printed.
      if (engine::StopSignals::Pending()) return 0;
      err << name << ":" << no << ": " << error << "\n";
      static const char* screenSteps[] = {"expect",  "absent", "until",  "shows", "click",
                                          "refused", "toggle", "choose", "type"};
      // Tests whether the message begins with one of these names. For such steps the screen helps
      // to explain the failure; others, such as `save`, get the message alone.
      if (std::any_of(std::begin(screenSteps), std::end(screenSteps),
                      [&](const char* s) { return error.rfind(s, 0) == 0; })) {
        err << "--- visible UI\n";
        Dump(err);
      }
      return 1;
    }
    // Once the game has asked to quit, the remaining lines are not run.
    if (engine::Application::QuitRequested()) return 0;
  }
  return 0;
}
