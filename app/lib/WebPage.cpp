/*
 * Describes the scene as JSON for a page and carries out the actions the page sends back. Encoder
 * walks the active nodes of all scene roots and gives each drawn one an item with an id that lasts
 * as long as the node. Updates compares those items with the last ones it took and prepares a full
 * message and one with only the changes, so the same Encoder and Updates must be kept between
 * calls. In the other direction ParseAction checks a message and fills an Action, and Apply finds
 * the target by its point on the canvas.
 */
#include "app/lib/WebPage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Describable.h"
#include "engine/Figures.h"
#include "engine/Pointer.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "framework/ui/Progress.h"

using engine::Node;
using nlohmann::json;

namespace WebPage {

namespace {

// Destroyed and disabled components are passed over, so the page is not told about a component
// that is switched off.
template <class T>
const T* Enabled(const Node* n) {
  for (auto& c : n->components())
    if (!c->destroyed() && c->enabled())
      if (auto* t = dynamic_cast<const T*>(c.get())) return t;
  return nullptr;
}

// Clamps before scaling, so the result always fits two hex digits. 0.5 becomes 127.5 and rounds to
// 128, and NaN or infinity gives 0.
int Channel(float v) { return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)) : 0; }

// Canvas units to two decimals: small messages, no NaN or infinity in the JSON.
double Round(float v) { return std::isfinite(v) ? std::nearbyint(static_cast<double>(v) * 100) / 100 : 0; }

// The array holds two corners, not a corner and a size.
json RectJson(const engine::Rect& r) {
  return json::array({Round(r.xMin), Round(r.yMin), Round(r.xMax), Round(r.yMax)});
}

// "#rgb", "#rrggbb", "#rrggbbaa", quoted or not, or one of the named colours the texts use.
bool ParseColour(std::string_view v, std::string& out) {
  // Quotes are removed only as a matching pair, and the length check keeps a lone quote from
  // counting as both ends.
  if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  static const std::pair<const char*, const char*> kNamed[] = {
      {"white", "#ffffffff"}, {"black", "#000000ff"},  {"red", "#ff0000ff"},    {"green", "#00ff00ff"},
      {"blue", "#0000ffff"},  {"yellow", "#ffff00ff"}, {"orange", "#ffa500ff"}, {"grey", "#808080ff"}};
  // Names must match exactly, in lower case, while hex digits are accepted in either case.
  for (auto& [name, hex] : kNamed)
    if (v == name) return out = hex, true;
  if (v.empty() || v[0] != '#') return false;
  std::string_view h = v.substr(1);
  if (!std::all_of(h.begin(), h.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return false;
  std::string s(h);
  std::transform(s.begin(), s.end(), s.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  // Short forms grow step by step to eight digits: f80 becomes ff8800 and then ff8800ff, with full
  // alpha. Any other length fails the check below, and out is written only on success.
  if (s.size() == 3) s = {s[0], s[0], s[1], s[1], s[2], s[2]};
  if (s.size() == 6) s += "ff";
  if (s.size() != 8) return false;
  out = "#" + s;
  return true;
}

// The limit of four characters comes first, so the sum can't overflow. Only plain digits from 1 to
// 400 pass: 0024 gives 24, while a sign, a percent or a unit is refused.
bool ParseSize(std::string_view v, int& out) {
  if (v.empty() || v.size() > 4) return false;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 400) return false;
  out = n;
  return true;
}

}  // namespace

std::string Hex(engine::Color c) {
  // Room for the hash, eight digits and the closing zero.
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  return buf;
}

json TextRuns(const std::string& s, engine::Color base, int fontSize) {
  // Colours and sizes are stacks whose first element is the base style, so a closing tag returns
  // to the style around it.
  std::vector<std::string> colours{Hex(base)};
  std::vector<int> sizes{fontSize};
  int bold = 0, italic = 0;
  json runs = json::array();
  std::string pending;
  // Ends the current run with the style in force. It has to run before any style change, or text
  // already collected would take the new style. With nothing pending it adds no run, so tags in a
  // row leave no empty ones. "a<color=red>b" gives a in the base colour and b in #ff0000ff.
  auto flush = [&] {
    if (pending.empty()) return;
    json run = {{"t", pending}, {"c", colours.back()}, {"s", sizes.back()}};
    if (bold) run["b"] = true;
    if (italic) run["i"] = true;
    runs.push_back(std::move(run));
    pending.clear();
  };
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      size_t close = s.find('>', i);
      // A "<" without a ">" after it is ordinary text.
      if (close != std::string::npos) {
        std::string_view tag(s.data() + i + 1, close - i - 1);
        std::string colour;
        int size = 0;
        bool known = true;
        if (tag.starts_with("color=") && ParseColour(tag.substr(6), colour)) {
          flush();
          colours.push_back(colour);
        } else if (tag == "/color") {
          flush();
          // The base stays on the stack, so a closing tag too many is harmless to back().
          if (colours.size() > 1) colours.pop_back();
        } else if (tag.starts_with("size=") && ParseSize(tag.substr(5), size)) {
          flush();
          sizes.push_back(size);
        } else if (tag == "/size") {
          flush();
          if (sizes.size() > 1) sizes.pop_back();
        } else if (tag == "b" || tag == "/b") {
          flush();
          bold = tag == "b";
        } else if (tag == "i" || tag == "/i") {
          flush();
          italic = tag == "i";
        } else {
          // A colour or size tag with a value we cannot show still is a tag, as the strip reads it.
          known = tag.starts_with("color=") || tag.starts_with("size=");
        }
        // A recognised tag is skipped whole. For anything else only the "<" is added as text and
        // scanning goes on right after it, so "a<3>b" is shown as written.
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    pending += s[i++];
  }
  flush();
  return runs;
}

// The table is keyed by address, and a new node can get the address of one that is gone. The life
// check catches that and gives the new node a fresh id, so the page does not take it for the old
// one.
int64_t Encoder::IdOf(const Node* n) {
  auto it = ids_.find(n);
  if (it != ids_.end() && !it->second.life.expired()) return it->second.id;
  int64_t id = nextId_++;
  ids_[n] = Known{n->life(), id};
  return id;
}

json Encoder::Encode() {
  json items = json::array();
  for (auto& root : engine::Scene::Current().roots()) Visit(root.get(), items, 0);
  // Forget the nodes that are gone, so the table does not grow with every damage number.
  for (auto it = ids_.begin(); it != ids_.end();) it = it->second.life.expired() ? ids_.erase(it) : std::next(it);
  return json{{"items", std::move(items)}};
}

void Encoder::Visit(const Node* n, json& items, int depth) {
  // Returning here leaves out the whole subtree.
  if (!n->activeSelf() || n->destroyed()) return;
  const auto* image = Enabled<engine::Image>(n);
  const auto* text = Enabled<engine::Text>(n);
  const auto* figure = Enabled<engine::SkeletalFigure>(n);
  // A figure takes precedence, since both write the same "fig" field.
  const auto* animator = figure ? nullptr : Enabled<engine::Animator>(n);
  const auto* number = Enabled<engine::DamageNumber>(n);
  const auto* scroll = Enabled<engine::ScrollRect>(n);
  const engine::Behaviour* control = nullptr;
  const char* kind = nullptr;
  // Kinds are tried in this fixed order, so a node with several controls is reported as the first
  // kind that matches, whatever their component order.
  if ((control = Enabled<engine::Button>(n))) kind = "button";
  else if ((control = Enabled<engine::Toggle>(n))) kind = "toggle";
  else if ((control = Enabled<engine::Dropdown>(n))) kind = "dropdown";
  else if ((control = Enabled<engine::InputField>(n))) kind = "input";

  if (image || text || figure || animator || control || scroll) {
    engine::Rect r = engine::Pointer::RectOf(n);
    const bool sized = !r.empty();
    if (!sized) {
      // A node without a size of its own (a figure, a loose text) is drawn around its centre.
      engine::Vec2 c = r.center();
      // Figures get a box of 140 by 180. A text is at least 40 wide and 1.3 times its font size
      // high, so size 20 gives 26. Other nodes keep zero size.
      float w = figure || animator ? 140 : text ? std::max(40.0f, text->PreferredWidth()) : 0;
      float h = figure || animator ? 180 : text ? static_cast<float>(std::max(1, text->fontSize)) * 1.3f : 0;
      r = {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
    }
    // A made-up box is unknown to the pointer code, so it is only clipped to the canvas.
    const engine::Rect v = sized ? engine::Pointer::VisibleRectOf(n) : r.Intersect(engine::Pointer::kCanvas);
    if (!r.empty() && !v.empty()) {
      // An id is asked for only once the node is known to be drawn, so hidden and clipped nodes
      // take none.
      json item = {{"id", IdOf(n)}, {"p", n->Path()}, {"d", depth}, {"r", RectJson(r)}};
      // The visible part is sent only when something cuts the rectangle.
      if (v != r) item["v"] = RectJson(v);
      if (image) {
        json im = {{"c", Hex(image->color)}};
        if (!image->sprite.empty()) im["s"] = image->sprite;
        float fill = std::isfinite(image->fillAmount) ? std::clamp(image->fillAmount, 0.0f, 1.0f) : 0.0f;
        // A bar's images always show their fill, a full one too.
        const Progress* bar = n->parent() ? Enabled<Progress>(n->parent()) : nullptr;
        const bool barImage = bar && (bar->mask == image || bar->topMask == image);
        // Otherwise a full image leaves "f" out, which keeps the item short.
        if (fill < 1 || barImage) im["f"] = Round(fill);
        if (barImage) im["bar"] = bar->mask == image ? "main" : "top";
        item["img"] = std::move(im);
      }
      if (text) {
        item["txt"] = TextRuns(text->text, text->color, text->fontSize);
      } else if (const auto* input = Enabled<engine::InputField>(n)) {
        // An empty input shows its placeholder instead. Text and size are fixed here because the
        // component's own text node, if any, is a separate item.
        item["txt"] = TextRuns(input->text().empty() ? input->placeholder : input->text(), {0.6f, 0.6f, 0.6f, 1}, 24);
      } else if (const auto* dd = Enabled<engine::Dropdown>(n)) {
        item["txt"] = TextRuns(dd->captionText(), {1, 1, 1, 1}, 24);
      }
      if (control) {
        json ctl = {{"k", kind}};
        // Asks the same pointer code that Apply uses, so "off" reflects whether a press would get
        // through and carries the reason in words.
        auto check = engine::Pointer::CheckPress(control);
        switch (check.block) {
          case engine::Pointer::Block::None: break;
          case engine::Pointer::Block::NotInteractable: ctl["off"] = "not interactable"; break;
          default: ctl["off"] = engine::Pointer::Describe(check); break;
        }
        if (auto* t = dynamic_cast<const engine::Toggle*>(control)) ctl["on"] = t->isOn();
        if (auto* d = dynamic_cast<const engine::Dropdown*>(control)) {
          ctl["value"] = d->value();
          ctl["options"] = d->options;
        }
        item["ctl"] = std::move(ctl);
      }
      if (figure) item["fig"] = {{"anim", figure->Current(0)}, {"skin", figure->skin}};
      if (animator) item["fig"] = {{"anim", animator->state}};
      if (number) item["num"] = Round(number->lifetime);
      if (scroll) item["scroll"] = true;
      items.push_back(std::move(item));
    }
  }
  // Children are visited even if this node got no item, because a child may have a size or a place
  // of its own. A parent's item always comes before those of its children.
  for (size_t i = 0; i < n->childCount(); ++i) Visit(n->GetChild(i), items, depth + 1);
}

// Expects an object with an "items" array as Encode returns it. If items 1, 2, 3 become 1, 3 and
// only 3 differs, the change message has the order [1,3] and a set with item 3 alone. A removed
// item shows only by its absence from the order.
bool Updates::Take(const json& screen, const std::string& note) {
  // Replaces invalid UTF-8, which would otherwise make dump throw on a text or name with broken
  // bytes.
  auto dump = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  std::unordered_map<int64_t, std::string> now;
  std::string order = "[", all = "[", changed = "[";
  for (auto& item : screen["items"]) {
    const int64_t id = item["id"].get<int64_t>();
    std::string text = dump(item);
    if (order.size() > 1) order += ',';
    order += std::to_string(id);
    if (all.size() > 1) all += ',';
    all += text;
    auto old = last_.find(id);
    // Items are compared as serialised text. That is reliable because json keeps its object keys
    // sorted, so equal items give equal strings.
    if (old == last_.end() || old->second != text) {
      if (changed.size() > 1) changed += ',';
      changed += text;
    }
    now.emplace(id, std::move(text));
  }
  order += ']';
  all += ']';
  changed += ']';
  // The order is compared as well, since a removal or a reordering changes no item. On false the
  // earlier messages and state stay as they were.
  if (changed == "[]" && order == lastOrder_ && note == lastNote_) return false;
  const std::string tail = ",\"note\":" + dump(note) + "}";
  full_ = "{\"order\":" + order + ",\"set\":" + all + tail;
  change_ = "{\"order\":" + order + ",\"set\":" + changed + tail;
  // Moved only after both messages are built, since the loop above compares against the old table.
  last_ = std::move(now);
  lastOrder_ = std::move(order);
  lastNote_ = note;
  return true;
}

bool ParseAction(const std::string& body, Action& out, std::string& error) {
  // The size is checked before parsing, so an oversized message costs no parsing work. Each
  // refusal sets error and returns false through the comma operator.
  if (body.size() > kMaxActionBytes) return error = "message too long", false;
  // With exceptions turned off, bad input gives a discarded value, which the next line tests.
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return error = "not a JSON object", false;
  auto type = j.find("type");
  if (type == j.end() || !type->is_string()) return error = "no type", false;
  // Reads a required number and checks its range, naming the key in the error. The later casts to
  // int and float depend on this check.
  auto number = [&](const char* key, double lo, double hi, double& v) {
    auto f = j.find(key);
    if (f == j.end() || !f->is_number()) return error = std::string("no number ") + key, false;
    v = f->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) return error = std::string(key) + " out of range", false;
    return true;
  };
  double x = 0, y = 0;
  const auto& c = engine::Pointer::kCanvas;
  // Every action needs a point on the canvas, its edges included, even before the type is known to
  // be valid.
  if (!number("x", c.xMin, c.xMax, x) || !number("y", c.yMin, c.yMax, y)) return false;
  // Clears what an earlier call left. A later check can still fail with out partly filled, so it
  // is meaningful only when the result is true.
  out = Action{};
  out.point = {static_cast<float>(x), static_cast<float>(y)};
  const std::string t = type->get<std::string>();
  if (t == "press") {
    out.kind = Action::Kind::Press;
  } else if (t == "choose") {
    double index = 0;
    if (!number("index", 0, 10000, index)) return false;
    // JSON numbers are read as doubles, so 2.0 is accepted as an index and 2.5 is not.
    if (index != std::floor(index)) return error = "bad index", false;
    out.kind = Action::Kind::Choose;
    out.index = static_cast<int>(index);
  } else if (t == "type") {
    auto text = j.find("text");
    if (text == j.end() || !text->is_string()) return error = "no text", false;
    out.text = text->get<std::string>();
    // Counts bytes, so characters outside ASCII use up more than one each.
    if (out.text.size() > kMaxTypedBytes) return error = "text too long", false;
    out.kind = Action::Kind::Type;
  } else if (t == "scroll") {
    double amount = 0;
    if (!number("amount", -100000, 100000, amount)) return false;
    out.kind = Action::Kind::Scroll;
    out.amount = static_cast<float>(amount);
  } else {
    return error = "unknown type", false;
  }
  return true;
}

namespace {

std::string Scroll(const Action& a) {
  // Starts at the node under the point and climbs, so the innermost usable scroll view wins. One
  // that is disabled, has no content or is not visible at the point is passed over.
  for (const Node* n = engine::Pointer::TargetAt(a.point); n; n = n->parent()) {
    auto* s = n->GetComponent<engine::ScrollRect>();
    if (!s || !s->enabled() || !s->content || !engine::Pointer::VisibleRectOf(n).Contains(a.point)) continue;
    const engine::Rect view = engine::Pointer::RectOf(n), content = engine::Pointer::RectOf(s->content);
    if (s->vertical) {
      const float over = content.height() - view.height();
      // Positions are fractions of the part that does not fit, so the amount is divided by it;
      // this test also rules out dividing by zero. With content 1000 high in a view of 600, an
      // amount of 100 moves the position by 0.25, from 1 to 0.75.
      if (over > 0) {
        s->verticalNormalizedPosition = std::clamp(s->verticalNormalizedPosition - a.amount / over, 0.0f, 1.0f);
        return "";
      }
    } else if (s->horizontal) {
      const float over = content.width() - view.width();
      if (over > 0) {
        s->horizontalNormalizedPosition = std::clamp(s->horizontalNormalizedPosition + a.amount / over, 0.0f, 1.0f);
        return "";
      }
    }
    // The nearest usable view ends the search even if its content fits, so the scroll is not
    // passed on to an outer view.
    return "nothing to scroll";
  }
  return "no scroll view there";
}

}  // namespace

std::string Apply(const Action& a) {
  // Handled first because scrolling needs only a view under the point, not a control.
  if (a.kind == Action::Kind::Scroll) return Scroll(a);
  // The control is looked up now, not when the page last got its items. The screen may have
  // changed since, which is why the cases below check the control's type again.
  engine::Behaviour* control = engine::Pointer::ControlAt(a.point);
  if (!control) return "no control there";
  switch (a.kind) {
    case Action::Kind::Press:
      // Dropdowns and inputs open on a press; the page asks for the pick or the text.
      if (dynamic_cast<engine::Dropdown*>(control) || dynamic_cast<engine::InputField*>(control)) return "";
      return engine::Pointer::PressAt(a.point) ? "" : "no control there";
    case Action::Kind::Choose: {
      auto* d = dynamic_cast<engine::Dropdown*>(control);
      if (!d) return "not a dropdown";
      // The negative test comes before the cast to size_t, and the upper limit is the option list
      // as it is now. ParseAction can't check that, as it knows only its own fixed range.
      if (a.index < 0 || static_cast<size_t>(a.index) >= d->options.size()) return "no such option";
      return d->Choose(a.index) ? "" : "the dropdown took no pick";
    }
    case Action::Kind::Type: {
      auto* f = dynamic_cast<engine::InputField*>(control);
      if (!f) return "not an input";
      // The control may still refuse the text, and that is reported apart from a wrong target.
      return f->Type(a.text) ? "" : "the input took no text";
    }
    case Action::Kind::Scroll: break;
  }
  return "";
}

}  // namespace WebPage
