#include "app/lib/ScriptRunner.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Widgets.h"

using engine::Node;

Node* ScriptRunner::UiRoot() { return engine::Scene::Current().FindRoot("Canvas"); }

bool ScriptRunner::Glob(const std::string& p, const std::string& t) {
  // Iterative wildcard match with backtracking to the last '*'.
  size_t pi = 0, ti = 0, star = std::string::npos, mark = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ti;
    } else if (pi < p.size() && p[pi] == t[ti]) {
      ++pi;
      ++ti;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ti = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

void ScriptRunner::Frames(int n) {
  for (int i = 0; i < n; ++i) engine::Scene::Current().Step(1.0f / fps_);
}

void ScriptRunner::Wait(double seconds) {
  double end = engine::Time::time() + seconds;
  // A small tolerance so float frame times do not add one frame too many.
  while (engine::Time::time() < end - 1e-6) engine::Scene::Current().Step(1.0f / fps_);
}

bool ScriptRunner::WaitFor(double seconds, const std::string& text) {
  double end = engine::Time::time() + seconds;
  while (!VisibleTextContains(text)) {
    if (engine::Time::time() >= end - 1e-6) return false;
    engine::Scene::Current().Step(1.0f / fps_);
  }
  return true;
}

namespace {
template <class F>
void Walk(Node* n, const Node* root, F&& f) {
  if (!n->activeSelf()) return;
  f(n, n->PathFrom(root));
  for (size_t i = 0; i < n->childCount(); ++i) Walk(n->GetChild(i), root, f);
}

std::string OneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}
}  // namespace

std::vector<std::string> ScriptRunner::DumpLines() const {
  std::vector<std::string> lines;
  Node* root = UiRoot();
  if (!root || !root->activeInHierarchy()) return lines;
  for (size_t i = 0; i < root->childCount(); ++i) {
    Walk(root->GetChild(i), root, [&](Node* n, const std::string& path) {
      auto* t = n->GetComponent<engine::Text>();
      if (t && t->enabled()) lines.push_back(path + ": " + OneLine(t->text));
      auto* b = n->GetComponent<engine::Button>();
      if (b && b->enabled()) lines.push_back(path + " [button]");
    });
  }
  return lines;
}

void ScriptRunner::Dump(std::ostream& out) const {
  for (auto& l : DumpLines()) out << l << "\n";
}

bool ScriptRunner::VisibleTextContains(const std::string& text) const {
  Node* root = UiRoot();
  if (!root || !root->activeInHierarchy()) return false;
  bool found = false;
  for (size_t i = 0; i < root->childCount() && !found; ++i) {
    Walk(root->GetChild(i), root, [&](Node* n, const std::string&) {
      auto* t = n->GetComponent<engine::Text>();
      if (t && t->enabled() &&
          (t->text.find(text) != std::string::npos || engine::Text::StripTags(t->text).find(text) != std::string::npos))
        found = true;
    });
  }
  return found;
}

namespace {
// The one active, interactable widget of kind W whose path matches; null with a message listing
// the matches otherwise.
template <class W>
W* FindOne(const std::string& step, const std::string& kind, const std::string& pattern, std::string& error) {
  Node* root = ScriptRunner::UiRoot();
  std::vector<W*> hits;
  std::vector<std::string> paths;
  if (root && root->activeInHierarchy()) {
    for (size_t i = 0; i < root->childCount(); ++i) {
      Walk(root->GetChild(i), root, [&](Node* n, const std::string& path) {
        auto* w = n->GetComponent<W>();
        if (w && w->isActiveAndEnabled() && w->interactable && ScriptRunner::Glob(pattern, path)) {
          hits.push_back(w);
          paths.push_back(path);
        }
      });
    }
  }
  if (hits.size() == 1) return hits[0];
  std::ostringstream ss;
  ss << step << " " << pattern << ": "
     << (hits.empty() ? "no active, interactable " + kind + " matches" : "several " + kind + "s match:");
  for (auto& p : paths) ss << "\n  " << p;
  error = ss.str();
  return nullptr;
}
}  // namespace

bool ScriptRunner::Click(const std::string& pattern, std::string& error) {
  auto* b = FindOne<engine::Button>("click", "button", pattern, error);
  return b && b->Click();
}

bool ScriptRunner::Flip(const std::string& pattern, std::string& error) {
  auto* t = FindOne<engine::Toggle>("toggle", "toggle", pattern, error);
  return t && t->Click();
}

bool ScriptRunner::Choose(const std::string& pattern, int index, std::string& error) {
  auto* d = FindOne<engine::Dropdown>("choose", "dropdown", pattern, error);
  if (!d) return false;
  if (!d->Choose(index)) {
    error = "choose " + pattern + ": no option " + std::to_string(index) + " (it has " +
            std::to_string(d->options.size()) + ")";
    return false;
  }
  return true;
}

bool ScriptRunner::Type(const std::string& pattern, const std::string& text, std::string& error) {
  auto* f = FindOne<engine::InputField>("type", "input field", pattern, error);
  return f && f->Type(text);
}

namespace {
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

bool ScriptRunner::RunLine(const std::string& raw, std::ostream& out, std::string& error) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return true;
  size_t sp = line.find_first_of(" \t");
  std::string cmd = line.substr(0, sp);
  std::string arg = sp == std::string::npos ? "" : Trim(line.substr(sp));
  auto number = [&](double& v) {
    try {
      size_t used = 0;
      v = std::stod(arg, &used);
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
    if (v != std::floor(v) || v > 1e8) {
      error = "frames: expected a whole number of frames, got '" + arg + "'";
      return false;
    }
    Frames(static_cast<int>(v));
    return true;
  }
  if (cmd == "wait") {
    double v;
    if (!number(v)) return false;
    if (v > 1e7) {
      error = "wait: too long: '" + arg + "'";
      return false;
    }
    Wait(v);
    return true;
  }
  if (cmd == "until") {
    std::istringstream in(arg);
    double v = 0;
    std::string text;
    if (!(in >> v) || !(v >= 0) || v > 1e7 || !std::getline(in >> std::ws, text) || text.empty()) {
      error = "until: expected seconds and a text, got '" + arg + "'";
      return false;
    }
    if (!WaitFor(v, text)) {
      error = "until: no visible text contained '" + text + "' within " + arg.substr(0, arg.find(' ')) + " s";
      return false;
    }
    return true;
  }
  if (cmd == "click") {
    if (arg.empty()) {
      error = "click: expected a node path";
      return false;
    }
    return Click(arg, error);
  }
  if (cmd == "toggle") {
    if (arg.empty()) {
      error = "toggle: expected a node path";
      return false;
    }
    return Flip(arg, error);
  }
  if (cmd == "choose" || cmd == "type") {
    size_t space = arg.find(' ');
    if (arg.empty() || space == std::string::npos) {
      error = cmd + ": expected a node path and " + (cmd == "choose" ? "an option number" : "a text");
      return false;
    }
    std::string path = arg.substr(0, space), rest = Trim(arg.substr(space));
    if (cmd == "type") return Type(path, rest, error);
    try {
      size_t used = 0;
      int index = std::stoi(rest, &used);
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
  if (cmd == "dump") {
    Dump(out);
    out.flush();
    return true;
  }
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

int ScriptRunner::Run(std::istream& script, std::ostream& out, std::ostream& err, const std::string& name) {
  std::string line;
  int no = 0;
  while (std::getline(script, line)) {
    ++no;
    std::string error;
    if (!RunLine(line, out, error)) {
      err << name << ":" << no << ": " << error << "\n";
      if (error.rfind("expect", 0) == 0 || error.rfind("absent", 0) == 0 || error.rfind("until", 0) == 0) {
        err << "--- visible UI\n";
        Dump(err);
      }
      return 1;
    }
    if (engine::Application::QuitRequested()) return 0;
  }
  return 0;
}
