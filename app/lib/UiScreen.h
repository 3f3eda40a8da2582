#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

// What the player sees, as lines: the windows from the topmost down (a window is a direct child
// of a layer of the "Canvas" root; layers in order, later siblings on top), and in each window
// its texts, controls, bars and described cells in tree order.
//
// Inside a node with a description (engine::Describable: a list cell, a picture number) the
// texts are what it describes and are not listed again; controls below it still are. A bar
// (the Progress widget) is one line with its fill and its text.
struct UiScreen {
  enum class Control { None, Button, Toggle, Dropdown, Input };

  struct Window {
    std::string path;  // from the canvas: "menuLayer/InventoryPanel"
    std::string label;  // the path with "#N" when several open windows share it
    engine::NodeRef node;
    bool covered = false;  // everything of it under a window above
    std::string coveredBy;  // that window's label
  };

  struct Entry {
    enum class Kind { Text, Value, Bar, Control };
    Kind kind = Kind::Text;
    size_t window = 0;  // index into windows
    std::string path;  // from the canvas, without index
    std::string label;  // the path with "#N" where several listed nodes share it (screen order)
    std::string text;  // rich text: the text, the description, the bar's text, the input's text
    std::string caption;  // a plain control: the first text below it (tags kept)
    engine::NodeRef node;
    Control control = Control::None;
    bool cell = false;  // a control with a description
    bool interactable = true;
    bool on = false;  // toggle
    int value = 0;  // dropdown
    std::vector<std::string> options;  // dropdown
    float fill = 0;  // bar, 0 to 1
    bool emptyCell() const { return cell && text.empty(); }
  };

  // A line as shown: one entry, or a run of empty cells with one path folded into one line.
  struct Row {
    size_t first = 0, last = 0;  // entries [first, last]
    bool folded() const { return last > first; }
  };

  std::vector<Window> windows;
  std::vector<Entry> entries;

  // The visible screen. `covering` also works out which windows are covered (it samples the
  // presses over each window, the costly part).
  static UiScreen Build(bool covering = true);
  std::vector<Row> Rows() const;

  // The headless dump: window headers and one line per row, tags stripped, line breaks as "\n".
  std::vector<std::string> DumpLines() const;
  std::string DumpLine(const Row& row) const;
  std::string WindowHeader(size_t window) const;
  // The entry's path below its window ("" for the window's own node).
  std::string RelativeLabel(const Entry& e) const;
  // What a control shows in a message: its description, else its caption (tags stripped).
  static std::string Shows(const Entry& e);

  // The text with its control characters written out, so that text from a file (a name in the
  // save, a reply) never reaches a terminal as escape sequences: C0 controls and DEL as \xHH (a
  // tab as \t), C1 controls and the bidirectional overrides as \uHHHH, a byte that is no UTF-8 as
  // \xHH. Line breaks stay when keepLineBreaks. Colour tags are text and stay as they are.
  static std::string EscapeControls(std::string_view s, bool keepLineBreaks);

  // Whether a visible text, a description or an input's text contains `text` (tags stripped).
  // Cheap enough to run every frame.
  static bool VisibleTextContains(const std::string& text);

  // The control component of a kind on a node (enabled or not), or null.
  static engine::Behaviour* ControlOn(const engine::Node* n, Control kind);
  static const char* KindName(Control kind);
  // The "Canvas" root whose children are the layers.
  static engine::Node* Root();
};
