#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "engine/Node.h"

// The browser view's side of the game: the visible scene encoded for the page, and the page's
// actions checked and carried out on the frame thread as presses of a touch screen.
namespace WebPage {

// Rich text as runs of plain text with their colour ("#rrggbbaa"), font size and style. The
// tags are those the texts use (color, size, b, i); any other '<' is text.
nlohmann::json TextRuns(const std::string& rich, engine::Color base, int fontSize);
std::string Hex(engine::Color c);

// The screen as the page draws it: {"items": [...]} in draw order, one item for each active
// node that shows something (an image, a text, a control, a figure) and is on screen. Node ids
// stay the same while a node lives, so the page keeps its elements (and their animations).
class Encoder {
 public:
  nlohmann::json Encode();

 private:
  int64_t IdOf(const engine::Node* n);
  void Visit(const engine::Node* n, nlohmann::json& items, int depth);
  struct Known {
    std::weak_ptr<const int> life;
    int64_t id;
  };
  std::unordered_map<const engine::Node*, Known> ids_;
  int64_t nextId_ = 1;
};

// The messages a look at the screen gives the page, each {"order": [ids in draw order], "set":
// [items], "note": text}: the whole screen (every item set) for a page that has nothing yet, and
// the change since the previous look (only the items that are new or differ) for one that has
// it. The page drops the elements whose ids are not in the order.
class Updates {
 public:
  // Takes an encoded screen; false when nothing differs from the previous one.
  bool Take(const nlohmann::json& screen, const std::string& note);
  const std::string& full() const { return full_; }
  const std::string& change() const { return change_; }

 private:
  std::unordered_map<int64_t, std::string> last_;  // id -> the item as last sent
  std::string lastOrder_, lastNote_;
  std::string full_, change_;
};

// One action of the page. Every field is checked before it is queued.
struct Action {
  enum class Kind { Press, Choose, Type, Scroll };
  Kind kind = Kind::Press;
  engine::Vec2 point;  // on the reference canvas
  int index = 0;  // choose: the option
  std::string text;  // type: the text typed
  float amount = 0;  // scroll: canvas units, positive scrolls the content up
};

inline constexpr size_t kMaxActionBytes = 4096;
inline constexpr size_t kMaxTypedBytes = 512;

// Parses a message of the page ({"type":"press","x":..,"y":..} and the like). False with the
// reason when it is malformed: not JSON, a missing or mistyped field, a point off the canvas,
// an index or text out of bounds.
bool ParseAction(const std::string& body, Action& out, std::string& error);

// Carries an action out as a touch screen would (frame thread only): a press at the point, then
// the pick or the typing on the dropdown or input it reached; a scroll drags the scroll view under
// the point. Returns "" when done, else why nothing happened.
std::string Apply(const Action& a);

}  // namespace WebPage
