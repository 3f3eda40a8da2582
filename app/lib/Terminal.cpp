/*
 * Runs the game as a text interface: the widget screen becomes numbered lines, typed commands go
 * to a ScriptRunner, and its answers are shown below. Run starts a detached reader thread that
 * only collects input; the main loop takes that input, executes commands, steps the scene,
 * rebuilds the lines and draws. The numbers from ScreenLines are handed to the runner at each
 * rebuild, so that [N] in a command means what was last built. With a terminal on both ends,
 * Player draws a full page in raw mode; otherwise it reads lines and prints plain output.
 */
#include "app/lib/Terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>

#include "app/lib/GameApp.h"
#include "app/lib/ScriptRunner.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/StopSignals.h"
#include "engine/Widgets.h"

namespace Terminal {

namespace {

// Bytes of the UTF-8 character at s[i] (a bad byte counts as one).
size_t CharLength(std::string_view s, size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The high bits of the first byte give the length: 0xE9 >> 4 is 14, so three bytes. A character
  // cut off by the end of the string counts as one byte, which keeps callers within the string and
  // still moving on.
  size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  return i + len > s.size() ? 1 : len;
}

// The end of the escape sequence that starts at s[i] (an ESC).
size_t EscapeEnd(std::string_view s, size_t i) {
  size_t j = i + 1;
  if (j < s.size() && s[j] == '[') {
    // The '[' must be stepped over first, because it lies in the 0x40 to 0x7E range that ends the
    // sequence. "\x1b[31m" then ends after the 'm'; an unfinished sequence ends with the string.
    ++j;
    while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7E)) ++j;
    return std::min(s.size(), j + 1);
  }
  return std::min(s.size(), j + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The escape that sets the foreground to a tag's colour: "#rrggbb", "#rrggbbaa" or a name,
// quoted or not. White, near-white and unknown colours leave the terminal's own colour.
std::string ColourEscape(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  // Nine characters means an alpha pair is present; it is accepted and ignored. "#ffa500" gives
  // 255, 165, 0.
  if (!v.empty() && v[0] == '#' && (v.size() == 7 || v.size() == 9)) {
    int rgb[3];
    for (int k = 0; k < 3; ++k) {
      int hi = HexDigit(v[1 + 2 * k]), lo = HexDigit(v[2 + 2 * k]);
      if (hi < 0 || lo < 0) return "\x1b[39m";
      rgb[k] = hi * 16 + lo;
    }
    // All three channels must reach 240 to count as near-white: "#f0f0f0" takes the terminal's own
    // colour, while "#ffff00" stays yellow.
    if (rgb[0] >= 0xF0 && rgb[1] >= 0xF0 && rgb[2] >= 0xF0) return "\x1b[39m";
    return "\x1b[38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]) + "m";
  }
  static const std::pair<std::string_view, const char*> names[] = {
      {"red", "\x1b[31m"},     {"green", "\x1b[32m"},  {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
      {"magenta", "\x1b[35m"}, {"purple", "\x1b[35m"}, {"cyan", "\x1b[36m"},   {"orange", "\x1b[38;2;255;165;0m"}};
  for (auto& [name, esc] : names)
    if (v == name) return esc;
  return "\x1b[39m";
}

// Splits at line feeds and drops carriage returns. The result has at least one element, which
// callers rely on when they read parts[0] or back(): "" gives one empty line, and "a\n" gives "a"
// and "".
std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> out;
  std::string line;
  for (char c : s) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  out.push_back(line);
  return out;
}

// Counts display columns, not bytes, so wide characters line up. Text already at or over the width
// is returned whole, not cut.
std::string Pad(const std::string& s, int width) {
  int w = engine::Text::DisplayWidth(s);
  return w >= width ? s : s + std::string(static_cast<size_t>(width - w), ' ');
}

using Entry = UiScreen::Entry;
using Control = UiScreen::Control;

std::string Bar(float fill, bool colour) {
  constexpr int kCells = 20;
  // Rounds to the nearest cell: 0.5 fills 10 of 20, 0.02 fills none. The clamp keeps a fill
  // outside 0 to 1 from giving a negative count to the string constructors below.
  int full = std::clamp(static_cast<int>(std::lround(fill * kCells)), 0, kCells);
  if (!colour)
    return "[" + std::string(static_cast<size_t>(full), '#') + std::string(static_cast<size_t>(kCells - full), '-') +
           "]";
  std::string s;
  for (int i = 0; i < kCells; ++i) s += i < full ? "█" : "░";
  return s;
}

// The bracketed kind and state of a control, as the dump writes it.
std::string ControlState(const Entry& e) {
  std::string state;
  switch (e.control) {
    case Control::Button: state = "button"; break;
    case Control::Toggle: state = std::string("toggle ") + (e.on ? "on" : "off"); break;
    case Control::Dropdown:
      state = "dropdown " + std::to_string(e.value) + "/" + std::to_string(e.options.size());
      break;
    case Control::Input: state = "input"; break;
    case Control::None: break;
  }
  if (!e.interactable) state += ", not interactable";
  return "[" + state + "]";
}

}  // namespace

std::string Render(const std::string& rich, bool colour) {
  // Text from a file may hold control characters: they are shown, never sent.
  const std::string s = UiScreen::EscapeControls(rich, true);
  if (!colour) return engine::Text::StripTags(s);
  std::string out;
  // A stack of the open colours, since a terminal has no "previous colour". In
  // "<color=red>a<color=blue>b</color>c</color>" the first closing tag sends red again and the
  // second sends the default colour.
  std::vector<std::string> colours;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      size_t close = s.find('>', i);
      // A '<' without any '>' after it is ordinary text.
      if (close != std::string::npos) {
        std::string_view tag(s.data() + i + 1, close - i - 1);
        std::string esc;
        bool known = true;
        if (tag.starts_with("color=")) {
          colours.push_back(ColourEscape(tag.substr(6)));
          esc = colours.back();
        } else if (tag == "/color") {
          if (!colours.empty()) colours.pop_back();
          esc = colours.empty() ? "\x1b[39m" : colours.back();
        } else if (tag == "b") {
          esc = "\x1b[1m";
        } else if (tag == "/b") {
          esc = "\x1b[22m";
        } else if (tag == "i") {
          esc = "\x1b[3m";
        } else if (tag == "/i") {
          esc = "\x1b[23m";
        } else {
          // Size tags are recognised but send nothing. With any other tag just the '<' is copied
          // as text and the scan goes on at the next character.
          known = tag.starts_with("size=") || tag == "/size";
        }
        if (known) {
          out += esc;
          i = close + 1;
          continue;
        }
      }
    }
    out += s[i++];
  }
  // A colour left open must not run on into whatever is printed next.
  if (!colours.empty()) out += "\x1b[39m";
  return out;
}

std::string Fit(const std::string& line, int width) {
  std::string out;
  int used = 0;
  bool cut = false;
  for (size_t i = 0; i < line.size();) {
    // Escapes are copied whole and take up no columns.
    if (line[i] == '\x1b') {
      size_t end = EscapeEnd(line, i);
      out.append(line, i, end - i);
      i = end;
      continue;
    }
    size_t len = CharLength(line, i);
    std::string ch = line.substr(i, len);
    int w = engine::Text::DisplayWidth(ch);
    // Once something is cut, nothing visible may follow. With width 5, "ab雾岚c" uses 4 columns and
    // 岚 no longer fits; without the flag the narrow 'c' would slip in after the gap.
    if (cut || used + w > width) {
      cut = true;  // the escapes after the cut still apply (a colour's end)
      i += len;
      continue;
    }
    out += ch;
    used += w;
    i += len;
  }
  return out;
}

// Works in three passes over the rows: count the controls for the number column, pair buttons and
// toggles with their label texts, then write the lines. Rows whose text was used as a label are
// left out of the name width and the output.
std::vector<std::string> ScreenLines(const UiScreen& s, bool colour, std::vector<engine::NodeRef>& numbered) {
  numbered.clear();
  const auto rows = s.Rows();
  size_t controls = 0;
  for (auto& r : rows)
    if (!r.folded() && s.entries[r.first].kind == Entry::Kind::Control) ++controls;
  // Room for the widest number and its brackets: 12 controls need 4 columns for "[12]". The count
  // uses the same test as the numbering below (unfolded control rows), so the two agree.
  const int numWidth = static_cast<int>(std::to_string(controls).size()) + 2;
  // The first text below a plain button or toggle is its label: shown beside it.
  std::vector<size_t> label(s.entries.size(), SIZE_MAX);
  std::vector<bool> consumed(s.entries.size(), false);
  for (auto& r : rows) {
    const Entry& e = s.entries[r.first];
    if (r.folded() || e.kind != Entry::Kind::Control || e.cell ||
        (e.control != Control::Button && e.control != Control::Toggle))
      continue;
    // The slash stops a sibling such as "a/bc" from passing as a child of "a/b".
    const std::string prefix = e.path + "/";
    // Relies on the entries below a control following it directly in the list; the search ends at
    // the first path outside it. It also ends at a nested control, so that control's text is not
    // taken by the outer one.
    for (size_t j = r.first + 1; j < s.entries.size() && s.entries[j].path.rfind(prefix, 0) == 0; ++j) {
      if (s.entries[j].kind == Entry::Kind::Control) break;
      if (s.entries[j].kind == Entry::Kind::Text) {
        label[r.first] = j;
        consumed[j] = true;
        break;
      }
    }
  }
  constexpr int kMaxName = 44;
  int nameWidth = 0;
  for (auto& r : rows)
    if (!consumed[r.first])
      nameWidth = std::max(nameWidth, engine::Text::DisplayWidth(s.RelativeLabel(s.entries[r.first])));
  // Longer names are not shortened: Pad leaves them whole, so just their own values shift to the
  // right.
  nameWidth = std::min(nameWidth, kMaxName);
  // Without colour these are empty strings, so the same line building serves both forms.
  const std::string dim = colour ? "\x1b[2m" : "", bright = colour ? "\x1b[1m" : "", reset = colour ? "\x1b[0m" : "";
  // Must match the line layout below: number, one space, name, two spaces. With widths 4 and 10
  // the continuation lines start after 17 spaces.
  const std::string indent(static_cast<size_t>(numWidth + 1 + nameWidth + 2), ' ');

  std::vector<std::string> out;
  // Not a valid window index, so the first row differs from it and gets a window header.
  size_t window = s.windows.size();
  for (auto& r : rows) {
    if (consumed[r.first]) continue;
    const Entry& e = s.entries[r.first];
    if (e.window != window) {
      window = e.window;
      if (!out.empty()) out.push_back("");
      const auto& w = s.windows[window];
      out.push_back(bright + "== " + w.label + reset +
                    (w.covered ? dim + " (covered by " + w.coveredBy + ")" + reset : ""));
    }
    const bool covered = s.windows[window].covered;
    std::string num(static_cast<size_t>(numWidth), ' ');
    std::string name = s.RelativeLabel(e);
    if (name.empty()) name = ".";
    std::string value;
    std::vector<std::string> more;  // further lines of the value
    if (r.folded()) {
      const Entry& last = s.entries[r.last];
      // Adds the part of the last label that goes beyond its path. The label must be at least as
      // long as the path, or substr throws.
      name += ".." + last.label.substr(last.path.size());
      value = ControlState(e) + " (" + std::to_string(r.last - r.first + 1) + " empty)";
    } else if (e.kind == Entry::Kind::Control) {
      // Pushed before the number is read, so the first control is [1] and [N] is numbered[N - 1].
      numbered.push_back(e.node);
      num = Pad("[" + std::to_string(numbered.size()) + "]", numWidth);
      value = ControlState(e);
      std::string shown;
      if (e.cell) {
        shown = e.text.empty() ? "(empty)" : e.text;
      } else if (e.control == Control::Dropdown || e.control == Control::Input) {
        shown = e.control == Control::Input ? "\"" + e.text + "\"" : e.text;
      } else if (label[r.first] != SIZE_MAX) {
        shown = s.entries[label[r.first]].text;
      }
      auto parts = SplitLines(Render(shown, colour));
      value += parts[0].empty() ? "" : " " + parts[0];
      more.assign(parts.begin() + 1, parts.end());
      if (e.control == Control::Dropdown) {
        std::string options;
        // The options are numbered from 0, as the choose command expects, while controls are
        // numbered from 1.
        for (size_t k = 0; k < e.options.size(); ++k)
          options += (k ? "  " : "") + std::to_string(k) + " " + Render(e.options[k], colour);
        more.push_back(options);
      }
    } else if (e.kind == Entry::Kind::Bar) {
      value = Bar(e.fill, colour) + " " + Render(e.text, colour);
    } else {
      auto parts = SplitLines(Render(e.text, colour));
      value = parts[0];
      more.assign(parts.begin() + 1, parts.end());
    }
    std::string line = num + " " + Pad(name, nameWidth) + "  " + value;
    out.push_back(covered ? dim + line + reset : line + reset);
    for (auto& m : more) out.push_back(covered ? dim + indent + m + reset : indent + m + reset);
  }
  return out;
}

std::vector<std::string> Help() {
  return {
      "ADDR: the number shown as [N], or a path from the canvas ('*' matches any run of characters),",
      "      or PATH#N for the N-th match of the path in screen order",
      "  click ADDR        press a button",
      "  toggle ADDR       flip a toggle",
      "  choose ADDR N     pick option N (from 0) of a dropdown",
      "  type ADDR TEXT    type TEXT into an input field and confirm it",
      "  dump              the screen as plain lines (the headless format)",
      "  expect TEXT       check that a visible text contains TEXT; absent TEXT: that none does",
      "  shows PATH TEXT   check that the line at PATH shows TEXT",
      "  refused ADDR [T]  check that a button cannot be pressed now (for the reason T)",
      "  frames N          run N frames at once",
      "  wait S            let S seconds of game time pass at once (Ctrl-C stops it)",
      "  until S TEXT      run until a visible text contains TEXT, at most S seconds (Ctrl-C stops it)",
      "  save FILE         save now and write a copy of the save to FILE",
      "  load FILE         on the login screen: put the save FILE into an empty save folder",
      "  pause, resume     send the game to the background and back",
      "  up, down          scroll the screen by a page (PgUp, PgDn)",
      "  more              the next page of a long answer",
      "  help              this list",
      "  quit              save and leave (also Ctrl-C or Ctrl-D on an empty line)",
      "keys: Up/Down recall earlier commands, Ctrl-U clears the line, Ctrl-L redraws",
  };
}

namespace {

// A signal handler may do very little, so it just sets this flag; the loop in Run turns it into a
// redraw at the new size.
volatile sig_atomic_t g_resized = 0;
void OnResize(int) { g_resized = 1; }

// Two threads share this object. The reader touches bytes_ and lines_ under m_ and sets eof_; the
// rest of the input and screen state belongs to the thread that calls Run. Setup comes before
// StartReader so that raw mode is requested before the first read.
class Player {
 public:
  explicit Player(float fps) : runner_(fps), fps_(fps) {
    full_ = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
    // Colour depends on the output alone: commands piped in with a terminal as output still give
    // coloured lines, in line mode.
    colour_ = ::isatty(STDOUT_FILENO) != 0;
  }
  ~Player() { Restore(); }

  int Run() {
    Setup();
    StartReader();
    runner_.SetProgress([this](double done, double total) { return Progress(done, total); });
    using clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration<double>(1.0 / fps_);
    auto last = clock::now();
    lastBuild_ = last - std::chrono::seconds(1);
    bool first = true;
    while (true) {
      Keys(false);
      while (!pending_.empty()) {
        // Copied and removed before it runs, because a long command calls Progress, and Keys may
        // then add to pending_.
        std::string c = pending_.front();
        pending_.pop_front();
        if (!Execute(c)) return Quit();
      }
      // Ctrl-C or Ctrl-D on an empty line, or a stop signal (SIGINT, SIGTERM, SIGHUP).
      if (quitKey_ || engine::StopSignals::Pending()) return Quit();
      auto now = clock::now();
      double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      // After a long stall the first argument is capped while the second keeps the real time: a 3
      // second gap passes 0.25 and 3.0.
      engine::Scene::Current().Step(static_cast<float>(std::min(dt, 0.25)), dt);
      // The application asked to quit by itself; here SaveOnClose is not called.
      if (engine::Application::QuitRequested()) return Quit(false);
      if (g_resized) {
        g_resized = 0;
        dirty_ = true;
      }
      // The screen changes every frame in a fight: it is looked at twice a second.
      if (dirty_ || now - lastBuild_ >= std::chrono::milliseconds(500)) {
        bool changed = Rebuild();
        // Full mode redraws on a change or on request. Line mode prints once at the start and then
        // after commands, so a screen that keeps changing does not flood the output.
        if (full_ && (changed || dirty_)) Draw();
        if (!full_ && (first || dirty_)) PrintScreen();
        first = false;
        dirty_ = false;
        lastBuild_ = now;
      }
      // The reader sets eof_ after its last push, so once it is seen, empty buffers under the lock
      // mean that no input is left. A line that arrived since Keys gets another pass.
      if (eof_ && pending_.empty()) {
        std::lock_guard<std::mutex> lk(m_);
        if (bytes_.empty() && lines_.empty()) return Quit();
      }
      // Measured from the start of the pass, so the work done counts towards the frame; a pass
      // that overran does not sleep.
      std::this_thread::sleep_until(now + frame);
    }
  }

 private:
  void Setup() {
    // The stop signals are the game's (GameApp): the loop reads them, saves and leaves the
    // terminal as it was.
    if (!full_) return;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnResize;
    ::sigaction(SIGWINCH, &sa, nullptr);
    if (::tcgetattr(STDIN_FILENO, &saved_) == 0) {
      termios raw = saved_;
      // Keys one by one, no echo, Ctrl-C as a key: the prompt is drawn by the game.
      raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
      // With ICRNL off, Enter arrives as '\r', and with IXON off Ctrl-S and Ctrl-Q no longer stop
      // and restart the output.
      raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      // Stays false if the settings could not be read or changed, so Restore does not apply a
      // saved_ that was never filled.
      rawOn_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    // Switches to the alternate screen; leaving it in Restore brings back what the terminal showed
    // before.
    Write("\x1b[?1049h");
  }

  void Restore() {
    // Quit and the destructor both come here; the second call does nothing.
    if (restored_) return;
    restored_ = true;
    if (!full_) return;
    Write("\x1b[0m\x1b[?25h\x1b[?1049l");
    if (rawOn_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }

  int Quit(bool save = true) {
    // Quitting saves the game as closing it does.
    if (save) GameApp::SaveOnClose();
    Restore();
    return 0;
  }

  static void Write(const std::string& s) {
    size_t done = 0;
    // write may take just part of a frame, so the rest is sent in further calls. On an error the
    // remainder is dropped.
    while (done < s.size()) {
      ssize_t n = ::write(STDOUT_FILENO, s.data() + done, s.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  void StartReader() {
    std::thread([this] {
      // A stop signal must not cut the read short (that would look like the end of the input).
      engine::StopSignals::BlockInThisThread();
      if (full_) {
        char buf[256];
        while (true) {
          ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
          if (n <= 0) break;
          // Locked after the read returns: holding the lock while waiting for a key would stall
          // the game loop in Keys.
          std::lock_guard<std::mutex> lk(m_);
          bytes_.append(buf, static_cast<size_t>(n));
        }
      } else {
        std::string line;
        while (std::getline(std::cin, line)) {
          std::lock_guard<std::mutex> lk(m_);
          lines_.push_back(line);
        }
      }
      eof_ = true;
    }).detach();
  }

  // Takes what was typed: edits the prompt, queues commands. True when Ctrl-C was pressed
  // (which stops a running command, clears a typed line, or else quits).
  bool Keys(bool running) {
    std::string in;
    std::vector<std::string> lines;
    {
      std::lock_guard<std::mutex> lk(m_);
      // Swapped out under the lock and handled after it is released, so the reader is not held up
      // by editing or drawing.
      in.swap(bytes_);
      lines.swap(lines_);
    }
    // Whole lines from line mode skip the prompt editing and go straight to the queue.
    for (auto& l : lines) pending_.push_back(l);
    bool interrupt = false;
    bool promptChanged = false;
    for (size_t i = 0; i < in.size(); ++i) {
      char c = in[i];
      // The sequence is kept in a member, so one split after its '[' is completed by a later call.
      if (!escape_.empty()) {
        escape_ += c;
        // After ESC just '[' and 'O' lead on to more bytes. Both lie in the range that ends a
        // sequence, hence the size check on the next branch.
        if (escape_.size() == 2 && c != '[' && c != 'O') escape_.clear();
        else if (escape_.size() > 2 && c >= 0x40 && c <= 0x7E) {
          EscapeKey(escape_);
          escape_.clear();
          promptChanged = true;
        }
        continue;
      }
      switch (c) {
        case '\x1b': escape_ = c; break;
        case '\r':
        case '\n':
          pending_.push_back(typed_);
          // Repeating the last command adds no second entry. Afterwards historyAt_ stands one past
          // the end, which means the fresh line.
          if (!typed_.empty() && (history_.empty() || history_.back() != typed_)) history_.push_back(typed_);
          historyAt_ = history_.size();
          typed_.clear();
          promptChanged = true;
          break;
        case '\x03':
          if (running) interrupt = true;
          else if (!typed_.empty()) typed_.clear();
          else quitKey_ = true;
          promptChanged = true;
          break;
        case '\x04':
          if (typed_.empty() && !running) quitKey_ = true;
          break;
        case '\x7f':
        case '\x08':
          if (!typed_.empty()) {
            // Steps back over the continuation bytes (10xxxxxx) to remove a whole character: 雾 is
            // E9 9B BE, so all three bytes go.
            size_t k = typed_.size() - 1;
            while (k > 0 && (static_cast<unsigned char>(typed_[k]) & 0xC0) == 0x80) --k;
            typed_.resize(k);
          }
          promptChanged = true;
          break;
        case '\x15':
          typed_.clear();
          promptChanged = true;
          break;
        case '\x17': {
          // Skips trailing spaces, then removes the last word and keeps the space before it: "type
          // A foo  " becomes "type A ". A single word leaves an empty line.
          size_t k = typed_.find_last_not_of(' ');
          k = k == std::string::npos ? 0 : typed_.find_last_of(' ', k);
          typed_.resize(k == std::string::npos ? 0 : k + 1);
          promptChanged = true;
          break;
        }
        case '\x0c': dirty_ = true; break;
        default:
          // Without the cast, bytes of multi-byte characters would be negative where char is
          // signed, and would be dropped.
          if (static_cast<unsigned char>(c) >= 0x20) {
            typed_ += c;
            promptChanged = true;
          }
      }
    }
    // If it stayed, the next key would be swallowed as the second byte of a sequence.
    if (!in.empty() && escape_ == "\x1b") escape_.clear();  // a lone Escape
    // Ctrl-C in a terminal that sends it as a signal stops the running command too.
    if (running && engine::StopSignals::TakeInterrupt()) interrupt = true;
    if (promptChanged && full_) DrawPrompt();
    return interrupt;
  }

  void EscapeKey(const std::string& seq) {
    // Arrow keys come as ESC [ or ESC O, depending on the terminal's cursor key mode. With two
    // stored commands Up goes to index 1, then 0, and stays there; Down past the newest gives an
    // empty prompt.
    if (seq == "\x1b[A" || seq == "\x1bOA") {
      if (historyAt_ > 0) typed_ = history_[--historyAt_];
    } else if (seq == "\x1b[B" || seq == "\x1bOB") {
      if (historyAt_ < history_.size()) ++historyAt_;
      typed_ = historyAt_ < history_.size() ? history_[historyAt_] : std::string();
    } else if (seq == "\x1b[5~") {
      Scroll(-1);
    } else if (seq == "\x1b[6~") {
      Scroll(1);
    }
  }

  void Scroll(int pages) {
    // Just the lower end is limited here; Draw clamps the upper end, where the number of lines and
    // the page size are known.
    offset_ = std::max(0, offset_ + pages * std::max(1, PageRows()));
    dirty_ = true;
  }

  // Runs one command; false to quit.
  bool Execute(const std::string& raw) {
    std::string c = raw;
    // On a blank line npos makes the first erase empty the string; in the second, npos + 1 wraps
    // to 0, which is a valid position.
    c.erase(0, c.find_first_not_of(" \t"));
    c.erase(c.find_last_not_of(" \t\r") + 1);
    if (c.empty()) return true;
    if (c == "quit" || c == "exit" || c == "q") return false;
    if (c == "more") {
      // Leaves answer_ and lastTitle_ alone, so repeated "more" keeps paging through the same
      // answer under its own title. The next offset was worked out by the last Draw and is 0 after
      // the final page, which leads back to the start.
      answerTitle_ = lastTitle_;
      answerOffset_ = nextAnswerOffset_;
      dirty_ = true;
      return true;
    }
    answerTitle_ = lastTitle_ = c;
    answerOffset_ = 0;
    dirty_ = true;
    if (c == "up" || c == "down") {
      // Done before the answer is cleared, because PageRows subtracts the answer's rows; the other
      // way round the step could be larger than the page.
      Scroll(c == "down" ? 1 : -1);
      answer_ = {};
      return true;
    }
    if (c == "help") {
      SetAnswer(Help());
      return true;
    }
    running_ = c;
    // Starting the clock now means that a command shorter than 200 ms shows no progress line.
    progressShown_ = std::chrono::steady_clock::now();
    std::ostringstream out;
    std::string error;
    bool ok = runner_.RunLine(c, out, error);
    running_.clear();
    std::vector<std::string> answer;
    std::string text = out.str();
    if (!text.empty()) {
      answer = SplitLines(text);
      // Output that ends in a line feed leaves an empty last piece, which is not a line of the
      // answer.
      if (answer.back().empty()) answer.pop_back();
    }
    if (!ok) {
      auto lines = SplitLines(error);
      for (size_t i = 0; i < lines.size(); ++i) answer.push_back((i == 0 ? "! " : "  ") + lines[i]);
    } else if (answer.empty()) {
      answer.push_back(runner_.lastPressed().empty() ? "ok" : "ok: pressed " + runner_.lastPressed());
    }
    SetAnswer(answer);
    return true;
  }

  void SetAnswer(std::vector<std::string> lines) {
    answer_ = std::move(lines);
    answerOffset_ = 0;
    if (!full_) {
      for (auto& l : answer_) std::cout << UiScreen::EscapeControls(l, false) << "\n";
      std::cout.flush();
    }
  }

  // Called every few frames of a long command.
  bool Progress(double done, double total) {
    // Keys are read on each call, before the throttle below, so Ctrl-C does not wait for the next
    // progress line. Commands entered meanwhile are queued and run later. Returning false asks the
    // runner to stop.
    if (Keys(true) || engine::StopSignals::Pending()) return false;
    auto now = std::chrono::steady_clock::now();
    if (now - progressShown_ < std::chrono::milliseconds(200)) return true;
    progressShown_ = now;
    std::ostringstream ss;
    ss.setf(std::ios::fixed);
    ss.precision(1);
    ss << running_ << ": " << done << " of " << total << (running_.rfind("frames", 0) == 0 ? " frames" : " s")
       << " (Ctrl-C stops)";
    answerTitle_ = running_;
    // Set directly and not through SetAnswer, which would print each progress line in line mode.
    answer_ = {ss.str()};
    if (full_) {
      if (now - lastBuild_ >= std::chrono::milliseconds(500)) {
        Rebuild();
        lastBuild_ = now;
      }
      Draw();
    }
    return true;
  }

  // Builds the screen; true when it differs from the one before.
  bool Rebuild() {
    UiScreen s = UiScreen::Build();
    std::vector<engine::NodeRef> numbered;
    auto lines = ScreenLines(s, colour_, numbered);
    // Handed over even when the text is unchanged, since the same lines may now stand for other
    // nodes.
    runner_.SetNumbered(std::move(numbered));
    if (lines == screen_) return false;
    screen_ = std::move(lines);
    return true;
  }

  void PrintScreen() {
    std::cout << "---- screen, " << screen_.size() << " lines\n";
    for (auto& l : screen_) std::cout << l << "\n";
    std::cout.flush();
  }

  void Size(int& rows, int& cols) const {
    winsize ws{};
    // A call that succeeds but reports zero rows or columns is treated like a failure: LINES and
    // COLUMNS are tried, then 40 by 120.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      rows = ws.ws_row;
      cols = ws.ws_col;
      return;
    }
    const char* l = std::getenv("LINES");
    const char* c = std::getenv("COLUMNS");
    rows = l && std::atoi(l) > 0 ? std::atoi(l) : 40;
    cols = c && std::atoi(c) > 0 ? std::atoi(c) : 120;
  }

  int AnswerRows(int rows) const {
    // The answer gets at most half the window and at least one row: in 24 rows, 30 answer lines
    // get 12 and an empty answer gets 1.
    int cap = std::max(1, rows / 2);
    return std::min(cap, std::max(1, static_cast<int>(answer_.size())));
  }

  int PageRows() const {
    int rows, cols;
    Size(rows, cols);
    // The 3 rows are the heading, the rule and the prompt. Draw uses the same sum: 24 rows with a
    // 5-line answer leave 16.
    return std::max(1, rows - 3 - AnswerRows(rows));
  }

  void Draw() {
    int rows, cols;
    Size(rows, cols);
    const int answerRows = AnswerRows(rows);
    const int page = std::max(1, rows - 3 - answerRows);
    const int total = static_cast<int>(screen_.size());
    offset_ = std::clamp(offset_, 0, std::max(0, total - page));
    std::vector<std::string> out;
    std::ostringstream head;
    head << "雾岚挂机  lines " << (total ? offset_ + 1 : 0) << "-" << std::min(total, offset_ + page) << " of " << total
         << "  (up/down or PgUp/PgDn scroll, help lists the commands)";
    out.push_back((colour_ ? "\x1b[7m" : "") + Fit(head.str(), cols) + (colour_ ? "\x1b[0m" : ""));
    for (int i = 0; i < page; ++i) {
      int k = offset_ + i;
      out.push_back(k < total ? Fit(screen_[static_cast<size_t>(k)], cols) + (colour_ ? "\x1b[0m" : "") : "");
    }
    std::string title = answerTitle_.empty() ? "" : " " + answerTitle_ + " ";
    // Two dashes, the title and this many more fill the row: at 80 columns " help " takes 6, which
    // leaves 72.
    int rule = std::max(0, cols - 2 - engine::Text::DisplayWidth(title));
    std::string line = "──";
    std::string sep = Fit(line + title, cols);
    for (int i = 0; i < rule; ++i) sep += "─";
    out.push_back((colour_ ? "\x1b[2m" : "") + Fit(sep, cols) + (colour_ ? "\x1b[0m" : ""));
    const int answers = static_cast<int>(answer_.size());
    int from = std::min(answerOffset_, std::max(0, answers - 1));
    bool cut = answers - from > answerRows;
    // When lines are left over, the last row holds the hint. With 30 lines and 12 rows, 11 are
    // shown and 19 announced; "more" then starts at 11, then at 22, where the last 8 fit.
    int shown = cut ? answerRows - 1 : answerRows;
    for (int i = 0; i < shown; ++i) {
      int k = from + i;
      out.push_back(k < answers ? Fit(Render(answer_[static_cast<size_t>(k)], colour_), cols) : "");
    }
    if (cut) {
      out.push_back(Fit("… " + std::to_string(answers - from - shown) + " more lines (more shows them)", cols));
      nextAnswerOffset_ = from + shown;
    } else {
      nextAnswerOffset_ = 0;
    }
    // Sent in one write, with the cursor hidden, and drawn over the old page instead of clearing
    // it first, which avoids flicker. Each row erases its own remainder. The prompt comes last
    // without a line feed, which on the bottom row would scroll the page.
    std::string frame = "\x1b[?25l\x1b[H";
    for (auto& l : out) frame += l + "\x1b[K\r\n";
    frame += "\x1b[J";
    frame += PromptText(cols) + "\x1b[K\x1b[?25h";
    Write(frame);
  }

  std::string PromptText(int cols) const {
    std::string shown = typed_;
    // A long line shows its end.
    while (engine::Text::DisplayWidth(shown) > cols - 3 && !shown.empty()) shown.erase(0, CharLength(shown, 0));
    return "> " + shown;
  }

  void DrawPrompt() {
    int rows, cols;
    Size(rows, cols);
    // Works because Draw leaves the cursor on the prompt row, so '\r' returns to its start and the
    // page above is untouched.
    Write("\r" + PromptText(cols) + "\x1b[K");
  }

  ScriptRunner runner_;
  float fps_;
  bool full_ = false, colour_ = false, rawOn_ = false, restored_ = false;
  bool quitKey_ = false;
  termios saved_{};
  // Guards bytes_ and lines_, the two buffers the reader fills.
  std::mutex m_;
  std::string bytes_;
  std::vector<std::string> lines_;
  std::atomic<bool> eof_{false};
  std::deque<std::string> pending_;
  std::string typed_, escape_;
  std::vector<std::string> history_;
  size_t historyAt_ = 0;
  std::vector<std::string> screen_;
  std::vector<std::string> answer_;
  std::string answerTitle_, lastTitle_, running_;
  int answerOffset_ = 0, nextAnswerOffset_ = 0;
  int offset_ = 0;
  // Asks for a rebuild and redraw in the next pass without waiting for the half second; it starts
  // true so that the first pass shows the screen.
  bool dirty_ = true;
  std::chrono::steady_clock::time_point lastBuild_, progressShown_;
};

}  // namespace

// The player is created on the first call; a later call would reuse it and ignore its own fps.
int Run(float fps) {
  // Never freed: its reader thread may still be blocked in a read when the game leaves.
  static Player* player = new Player(fps);
  return player->Run();
}

}  // namespace Terminal
