/*
 * Turns the active nodes under the root canvas into a flat list of windows and entries, and writes
 * that list out as text lines. Build gathers the windows topmost first, walks each one for its
 * entries, labels the windows, works out covering if asked, drops windows without entries, and
 * then labels the entries and finds captions. Those steps depend on each other, since covering
 * copies window labels and entries hold indexes into the window list. Rows, DumpLine and DumpLines
 * read the finished lists, while VisibleTextContains searches the live tree and builds nothing.
 */
#include "app/lib/UiScreen.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Describable.h"
#include "engine/Pointer.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "framework/ui/Progress.h"

using engine::Node;

namespace {

using Control = UiScreen::Control;
using Entry = UiScreen::Entry;

// Takes the first match in component order and skips destroyed or disabled components. The
// dynamic_cast also accepts classes derived from T. Null means the node has no such component.
template <class T>
T* Enabled(const Node* n) {
  for (auto& c : n->components())
    if (!c->destroyed() && c->enabled())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

// The first enabled control of the node, and its kind.
engine::Behaviour* ControlOf(const Node* n, Control& kind) {
  // Component order decides here, not the order of the kinds below: a node with a toggle before a
  // button counts as a toggle.
  for (auto& c : n->components()) {
    if (c->destroyed() || !c->enabled()) continue;
    engine::Behaviour* b = c.get();
    kind = dynamic_cast<engine::Button*>(b)       ? Control::Button
           : dynamic_cast<engine::Toggle*>(b)     ? Control::Toggle
           : dynamic_cast<engine::Dropdown*>(b)   ? Control::Dropdown
           : dynamic_cast<engine::InputField*>(b) ? Control::Input
                                                  : Control::None;
    if (kind != Control::None) return b;
  }
  // Callers pass an uninitialised kind, and a node without enabled components never sets it in the
  // loop, so it is set here.
  kind = Control::None;
  return nullptr;
}

// Looks strictly below n and skips inactive branches. Visit uses it to tell a description that
// stands for its whole subtree from one on a container whose cells describe themselves, such as a
// list of described buttons, where each button should keep its own text.
bool HasDescribedControlBelow(const Node* n) {
  for (size_t i = 0; i < n->childCount(); ++i) {
    const Node* c = n->GetChild(i);
    if (!c->activeSelf()) continue;
    Control kind;
    if (ControlOf(c, kind) && Enabled<engine::Describable>(c)) return true;
    if (HasDescribedControlBelow(c)) return true;
  }
  return false;
}

// Appends entries in tree order, a node before its descendants. The caption search in Build and
// the window headers in DumpLines both rely on that order.
class Walker {
 public:
  explicit Walker(UiScreen& s) : s_(s) {}

  // quiet: inside a described node or a bar, whose texts are not listed.
  void Visit(Node* n, const std::string& path, size_t window, bool quiet) {
    // The node's own flag is enough, because the walk never gets below an inactive parent and
    // Build has checked the root.
    if (!n->activeSelf()) return;
    auto* text = Enabled<engine::Text>(n);
    auto* desc = Enabled<engine::Describable>(n);
    auto* bar = Enabled<Progress>(n);
    Control kind;
    engine::Behaviour* control = ControlOf(n, kind);
    bool childQuiet = quiet;
    // A node can have both a text and a control. It then gets two entries with the same node and
    // path, the text first.
    if (text && !quiet && !desc && !bar) Add(Entry::Kind::Text, n, path, window).text = text->text;
    if (control) {
      // Controls are listed even when quiet is set, so a button inside a described cell can still
      // be found.
      Entry& e = Add(Entry::Kind::Control, n, path, window);
      Fill(e, control, kind);
      if (desc) {
        // This runs after Fill, so the description replaces a dropdown's caption or an input's
        // typed text in e.text.
        e.cell = true;
        e.text = desc->Describe();
        childQuiet = true;
      }
    } else if (bar) {
      if (!quiet) {
        Entry& e = Add(Entry::Kind::Bar, n, path, window);
        float fill = bar->mask ? bar->mask->fillAmount : bar->curValue;
        // A fill that is NaN or infinite becomes 0, and others are held to 0 to 1. DumpLine can
        // then turn it into a whole percent from 0 to 100.
        e.fill = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
        if (bar->numTxt && bar->numTxt->isActiveAndEnabled()) e.text = bar->numTxt->text;
      }
      childQuiet = true;
    } else if (desc && !HasDescribedControlBelow(n)) {
      // A picture number that shows nothing has no line.
      std::string shown = quiet ? std::string() : desc->Describe();
      if (!shown.empty()) Add(Entry::Kind::Value, n, path, window).text = std::move(shown);
      // The texts below stay unlisted even if the description came out empty, because the node
      // still answers for them.
      childQuiet = true;
    }
    for (size_t i = 0; i < n->childCount(); ++i) {
      Node* c = n->GetChild(i);
      Visit(c, path + "/" + c->name(), window, childQuiet);
    }
  }

 private:
  // The reference points into the entries vector and holds only until the next Add, which may move
  // the storage. Visit therefore finishes an entry before it goes on to the children.
  Entry& Add(Entry::Kind kind, Node* n, const std::string& path, size_t window) {
    Entry& e = s_.entries.emplace_back();
    e.kind = kind;
    e.node = n;
    e.path = path;
    e.window = window;
    return e;
  }
  // Copies the control's state as it is now, so an entry does not follow later changes. Fields
  // that the kind does not use keep their defaults.
  static void Fill(Entry& e, engine::Behaviour* control, Control kind) {
    e.control = kind;
    if (auto* b = dynamic_cast<engine::Button*>(control)) {
      e.interactable = b->interactable;
    } else if (auto* t = dynamic_cast<engine::Toggle*>(control)) {
      e.interactable = t->interactable;
      e.on = t->isOn();
    } else if (auto* d = dynamic_cast<engine::Dropdown*>(control)) {
      e.interactable = d->interactable;
      e.value = d->value();
      e.options = d->options;
      e.text = d->captionText();
    } else if (auto* f = dynamic_cast<engine::InputField*>(control)) {
      e.interactable = f->interactable;
      e.text = f->text();
    }
  }
  UiScreen& s_;
};

// "#N" labels for paths that several listed nodes share, numbered in screen order.
template <class T, class PathOf, class NodeOf, class SetLabel>
void Number(std::vector<T>& items, PathOf path, NodeOf node, SetLabel set) {
  // The first pass collects the distinct nodes for each path, and the second hands out labels,
  // because an item can't know whether it needs a number until all have been seen. Nodes are
  // compared, not items: if node A has a text and a control and node B shares its path, the three
  // items get #1, #1 and #2.
  std::map<std::string, std::vector<const Node*>> nodes;
  for (auto& it : items) {
    auto& list = nodes[path(it)];
    if (std::find(list.begin(), list.end(), node(it)) == list.end()) list.push_back(node(it));
  }
  for (auto& it : items) {
    auto& list = nodes[path(it)];
    // A path with a single node keeps its plain form, even when that node has several items.
    if (list.size() < 2) {
      set(it, path(it));
      continue;
    }
    size_t index = static_cast<size_t>(std::find(list.begin(), list.end(), node(it)) - list.begin()) + 1;
    set(it, path(it) + "#" + std::to_string(index));
  }
}

// Line breaks are replaced before EscapeControls runs, which would otherwise write them as \x0A.
// Carriage returns are dropped, so a Windows line end gives one \n.
std::string OneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c != '\r') out += c;
  }
  return UiScreen::EscapeControls(out, false);
}

// The code point of the UTF-8 character at s[i] and its length; length 0 for a byte that
// starts no valid character (overlong, surrogate, beyond U+10FFFF, cut short).
uint32_t DecodeAt(std::string_view s, size_t i, size_t& len) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  len = 0;
  if (c < 0x80) {
    len = 1;
    return c;
  }
  // The top bits of the first byte give the length: 110 means 2 bytes, 1110 means 3 and 11110
  // means 4. Other bytes from 0x80 up, including continuation bytes, start no character.
  size_t n = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // The mask keeps the payload bits of the first byte, and each later byte adds six more. For E2
  // 82 AC the value goes from 2 to 0x82 to 0x20AC.
  uint32_t cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // The least code point for each length, indexed by n. C0 80 decodes to 0 in two bytes, which is
  // below 0x80, so it is refused as overlong.
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  len = n;
  return cp;
}

std::string Plain(const std::string& s) { return OneLine(engine::Text::StripTags(s)); }

// The window (a direct child of a layer) that holds the node, or null.
const Node* WindowNodeOf(const Node* n, const Node* root) {
  // Climbs until the grandparent is the root. A null node, the root itself and a layer all end in
  // null.
  for (; n && n->parent(); n = n->parent())
    if (n->parent()->parent() == root) return n;
  return nullptr;
}

// Tests a grid of points on each window and marks it covered when every point hits a window above
// it. It needs the windows still in their first order, topmost first, with labels set and entry
// indexes not yet renumbered.
void WorkOutCovering(UiScreen& s, const Node* root) {
  std::map<const Node*, size_t> index;
  for (size_t w = 0; w < s.windows.size(); ++w) index[s.windows[w].node.get()] = w;
  // Windows of one size and place (full-screen ones) sample the same points.
  std::map<std::pair<float, float>, const Node*> hits;
  auto windowAt = [&](engine::Vec2 p) {
    // The hit test runs only when the point is new to the map. A null result is stored too, so a
    // miss is not tested again.
    auto [it, added] = hits.try_emplace({p.x, p.y}, nullptr);
    if (added) it->second = WindowNodeOf(engine::Pointer::TargetAt(p), root);
    return it->second;
  };
  // Starts at 1 because nothing lies above the topmost window.
  for (size_t w = 1; w < s.windows.size(); ++w) {
    Node* win = s.windows[w].node.get();
    if (!win) continue;
    engine::Rect r = engine::Pointer::VisibleRectOf(win);
    if (r.empty()) {
      // A window without a size of its own: the area of what it shows.
      bool any = false;
      for (auto& e : s.entries) {
        if (e.window != w || !e.node) continue;
        engine::Rect er = engine::Pointer::VisibleRectOf(e.node.get());
        if (er.empty()) continue;
        r = any ? engine::Rect{std::min(r.xMin, er.xMin), std::min(r.yMin, er.yMin), std::max(r.xMax, er.xMax),
                               std::max(r.yMax, er.yMax)}
                : er;
        any = true;
      }
      // Neither the window nor its entries have a visible area, so there is nothing to sample and
      // it stays uncovered.
      if (!any) continue;
    }
    constexpr int kSteps = 4;
    std::map<size_t, int> coverers;
    bool all = true;
    for (int i = 0; i < kSteps && all; ++i)
      for (int j = 0; j < kSteps && all; ++j) {
        // Points sit in the middle of each grid cell, off the edges. A window from x 0 to 400 is
        // sampled at 50, 150, 250 and 350.
        engine::Vec2 p{r.xMin + r.width() * (i + 0.5f) / kSteps, r.yMin + r.height() * (j + 0.5f) / kSteps};
        const Node* top = windowAt(p);
        auto it = top ? index.find(top) : index.end();
        // A lower index means higher on screen. A miss, a hit on this window or a hit on one below
        // it shows that the point is not covered, and one such point ends both loops.
        if (it == index.end() || it->second >= w) all = false;
        else ++coverers[it->second];
      }
    if (!all) continue;
    // Several windows may cover it together, and the one with the most points is named. On a tie
    // max_element keeps the first, which is the topmost since the map is sorted by index.
    auto most = std::max_element(coverers.begin(), coverers.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    s.windows[w].covered = true;
    s.windows[w].coveredBy = s.windows[most->first].label;
  }
}

// Only the shown text loses its tags, so a match can run across a tag, while the searched text is
// taken literally.
bool Contains(const std::string& shown, const std::string& text) {
  return engine::Text::StripTags(shown).find(text) != std::string::npos;
}

// Stops at the first match. Unlike Walker it has no quiet state, so texts inside a described cell
// count as well as the description.
bool SearchTexts(const Node* n, const std::string& text) {
  if (!n->activeSelf()) return false;
  for (auto& c : n->components()) {
    if (c->destroyed() || !c->enabled()) continue;
    const engine::Behaviour* b = c.get();
    if (auto* t = dynamic_cast<const engine::Text*>(b); t && Contains(t->text, text)) return true;
    if (auto* d = dynamic_cast<const engine::Describable*>(b); d && Contains(d->Describe(), text)) return true;
    if (auto* f = dynamic_cast<const engine::InputField*>(b); f && Contains(f->text(), text)) return true;
    if (auto* d = dynamic_cast<const engine::Dropdown*>(b); d && Contains(d->captionText(), text)) return true;
  }
  for (size_t i = 0; i < n->childCount(); ++i)
    if (SearchTexts(n->GetChild(i), text)) return true;
  return false;
}

}  // namespace

Node* UiScreen::Root() { return engine::Scene::Current().FindRoot("Canvas"); }

UiScreen UiScreen::Build(bool covering) {
  UiScreen s;
  Node* root = Root();
  if (!root || !root->activeInHierarchy()) return s;
  // Topmost first: the last layer's last window first.
  for (size_t l = root->childCount(); l-- > 0;) {
    Node* layer = root->GetChild(l);
    if (!layer->activeSelf()) continue;
    for (size_t i = layer->childCount(); i-- > 0;) {
      Node* win = layer->GetChild(i);
      if (!win->activeSelf()) continue;
      Window& w = s.windows.emplace_back();
      w.path = layer->name() + "/" + win->name();
      w.node = win;
    }
  }
  Walker walker(s);
  for (size_t w = 0; w < s.windows.size(); ++w) walker.Visit(s.windows[w].node.get(), s.windows[w].path, w, false);
  // Labels come before covering, which copies them into coveredBy, and before empty windows go. A
  // window may therefore be called #2 although no #1 is listed.
  Number(
      s.windows, [](const Window& w) { return w.path; }, [](const Window& w) { return w.node.get(); },
      [](Window& w, std::string l) { w.label = std::move(l); });
  // Covering is worked out over every open window: one that shows nothing may still cover.
  if (covering) WorkOutCovering(s, root);
  // Windows that show nothing are left out.
  std::vector<size_t> renumber(s.windows.size(), 0);
  std::vector<Window> shown;
  for (size_t w = 0; w < s.windows.size(); ++w) {
    bool used = std::any_of(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.window == w; });
    if (!used) continue;
    renumber[w] = shown.size();
    shown.push_back(std::move(s.windows[w]));
  }
  s.windows = std::move(shown);
  // Must follow the loop above, which still matches entries by their old index.
  for (auto& e : s.entries) e.window = renumber[e.window];
  Number(
      s.entries, [](const Entry& e) { return e.path; }, [](const Entry& e) { return e.node.get(); },
      [](Entry& e, std::string l) { e.label = std::move(l); });
  // A plain control's caption: the first text below it before any other control.
  for (size_t i = 0; i < s.entries.size(); ++i) {
    Entry& c = s.entries[i];
    if (c.kind != Entry::Kind::Control || c.cell) continue;
    // The slash keeps a control "Buy" from taking texts of a sibling "BuyAll". Tree order puts the
    // entries below a control right after it, so the scan can stop at the first path without the
    // prefix.
    const std::string prefix = c.path + "/";
    for (size_t j = i + 1; j < s.entries.size() && s.entries[j].path.rfind(prefix, 0) == 0; ++j) {
      // A text after a nested control may belong to that control, so the search gives up here.
      if (s.entries[j].kind == Entry::Kind::Control) break;
      if (s.entries[j].kind == Entry::Kind::Text) {
        c.caption = s.entries[j].text;
        break;
      }
    }
  }
  return s;
}

// Splits the entries into rows without gaps or overlap. Only neighbouring empty cells with the
// same path and control kind are joined: if entries 3 to 6 qualify they give one row {3, 6}, and
// any other entry is a row of its own.
std::vector<UiScreen::Row> UiScreen::Rows() const {
  std::vector<Row> rows;
  for (size_t i = 0; i < entries.size(); ++i) {
    size_t j = i;
    if (entries[i].emptyCell())
      while (j + 1 < entries.size() && entries[j + 1].emptyCell() && entries[j + 1].path == entries[i].path &&
             entries[j + 1].control == entries[i].control)
        ++j;
    rows.push_back({i, j});
    i = j;
  }
  return rows;
}

const char* UiScreen::KindName(Control kind) {
  switch (kind) {
    case Control::Button: return "button";
    case Control::Toggle: return "toggle";
    case Control::Dropdown: return "dropdown";
    case Control::Input: return "input field";
    case Control::None: break;
  }
  return "control";
}

engine::Behaviour* UiScreen::ControlOn(const Node* n, Control kind) {
  if (!n) return nullptr;
  switch (kind) {
    case Control::Button: return n->GetComponent<engine::Button>();
    case Control::Toggle: return n->GetComponent<engine::Toggle>();
    case Control::Dropdown: return n->GetComponent<engine::Dropdown>();
    case Control::Input: return n->GetComponent<engine::InputField>();
    case Control::None: break;
  }
  return nullptr;
}

std::string UiScreen::WindowHeader(size_t w) const {
  const Window& win = windows[w];
  return "== " + win.label + (win.covered ? " (covered by " + win.coveredBy + ")" : "");
}

std::string UiScreen::EscapeControls(std::string_view s, bool keepLineBreaks) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t len = 0;
    uint32_t cp = DecodeAt(s, i, len);
    // Only one byte is consumed, so decoding picks up again at the next one. A character cut short
    // after E2 82 comes out as \xE2\x82.
    if (len == 0) {  // not UTF-8
      auto byte = static_cast<unsigned char>(s[i++]);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
      continue;
    }
    if ((cp == '\n' || cp == '\r') && keepLineBreaks) {
      out += static_cast<char>(cp);
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp < 0x20 || cp == 0x7F) {
      out += "\\x";
      out += kHex[cp >> 4];
      out += kHex[cp & 15];
    } else if ((cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 15];
    } else {
      out.append(s, i, len);
    }
    i += len;
  }
  return out;
}

// Cuts off the window's label and the slash after it. A label that does not begin that way comes
// back whole, for example when the window has a #N that the entry's path lacks.
std::string UiScreen::RelativeLabel(const Entry& e) const {
  const std::string& base = windows[e.window].label;
  if (e.label.rfind(base + "/", 0) == 0) return e.label.substr(base.size() + 1);
  return e.label == base ? std::string() : e.label;
}

std::string UiScreen::Shows(const Entry& e) {
  return Plain(e.cell ? e.text : e.kind == Entry::Kind::Control && e.control == Control::Button ? e.caption : e.text);
}

std::string UiScreen::DumpLine(const Row& row) const {
  const Entry& e = entries[row.first];
  if (row.folded()) {
    const Entry& last = entries[row.last];
    // A label is the path plus an optional number, so cutting the path leaves the number. The
    // cells of a folded run are different nodes with one path, so a number is there. A run from #5
    // to #120 ends in "(116 empty)".
    std::string lastIndex = last.label.substr(last.path.size());  // "#120"
    return e.label + ".." + lastIndex + " [" + KindName(e.control) + "] (" + std::to_string(row.last - row.first + 1) +
           " empty)";
  }
  switch (e.kind) {
    case Entry::Kind::Text:
    case Entry::Kind::Value: return e.label + ": " + Plain(e.text);
    case Entry::Kind::Bar: {
      // Rounds to the nearest whole percent, so 0.456 shows as 46%.
      int percent = static_cast<int>(std::lround(e.fill * 100));
      std::string t = Plain(e.text);
      return e.label + " [bar " + std::to_string(percent) + "%]" + (t.empty() ? "" : " " + t);
    }
    case Entry::Kind::Control: break;
  }
  std::string state;
  switch (e.control) {
    case Control::Button: state = "button"; break;
    case Control::Toggle: state = std::string("toggle ") + (e.on ? "on" : "off"); break;
    case Control::Dropdown:
      state = "dropdown " + std::to_string(e.value) + "/" + std::to_string(e.options.size()) + ": " + Plain(e.text);
      break;
    case Control::Input: state = "input: " + Plain(e.text); break;
    case Control::None: break;
  }
  if (!e.interactable) state += ", not interactable";
  std::string line = e.label + " [" + state + "]";
  // A dropdown lists its options here and skips the cell text, since a description is already in
  // e.text and so in the state above.
  if (e.control == Control::Dropdown)
    for (size_t i = 0; i < e.options.size(); ++i) line += " " + std::to_string(i) + ":" + Plain(e.options[i]);
  else if (e.cell) line += e.text.empty() ? " (empty)" : " " + Plain(e.text);
  return line;
}

std::vector<std::string> UiScreen::DumpLines() const {
  std::vector<std::string> out;
  // One past the last index matches no window, so the first row always gets a header. Later
  // headers appear when the index changes, which works because each window's entries lie together.
  size_t window = windows.size();
  for (const Row& r : Rows()) {
    if (entries[r.first].window != window) {
      window = entries[r.first].window;
      out.push_back(WindowHeader(window));
    }
    out.push_back(DumpLine(r));
  }
  return out;
}

// Works without Build, so no lists, labels or covering are made. Text under another window still
// counts as visible here.
bool UiScreen::VisibleTextContains(const std::string& text) {
  Node* root = Root();
  if (!root || !root->activeInHierarchy()) return false;
  for (size_t i = 0; i < root->childCount(); ++i)
    if (SearchTexts(root->GetChild(i), text)) return true;
  return false;
}
