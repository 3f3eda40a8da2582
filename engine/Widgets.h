#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Records.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

// A list of click / change listeners as UI widgets keep them.
template <class... Args>
class Listeners {
 public:
  void AddListener(std::function<void(Args...)> fn) { fns_.push_back(std::move(fn)); }
  void RemoveAllListeners() { fns_.clear(); }
  size_t size() const { return fns_.size(); }
  template <class... A>
  void Invoke(A&&... a) const {
    auto snap = fns_;
    for (auto& f : snap) f(a...);
  }

 private:
  std::vector<std::function<void(Args...)>> fns_;
};

// Raw text with the colour tags kept.
class Text : public Behaviour {
 public:
  std::string text;
  Color color;
  int fontSize = 24;
  // Lines needed for the text at the node's width (simple metrics: a wide character is one
  // font size wide, a narrow one half of it), times the line height.
  float PreferredHeight() const;
  float PreferredWidth() const;
  // The text without colour or size tags.
  static std::string StripTags(const std::string& s);
  // Display width in columns: wide (CJK) characters count 2, others 1.
  static int DisplayWidth(const std::string& s);
};

class Image : public Behaviour {
 public:
  std::string sprite;  // a picture path, for example "Goods/color_4"
  float fillAmount = 1;
  Color color;
  bool nativeSizeSet = false;
  bool raycastTarget = true;
  void SetNativeSize() { nativeSizeSet = true; }
};

class Button : public Behaviour {
 public:
  bool interactable = true;
  Listeners<> onClick;
  // A click as the player makes it: only on an active, enabled, interactable button.
  bool Click();
};

class Toggle : public Behaviour {
 public:
  bool interactable = true;
  Listeners<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on, bool notify = true);
  bool Click();  // flips the toggle as a tap does

 private:
  bool isOn_ = false;
};

class Dropdown : public Behaviour {
 public:
  bool interactable = true;
  std::vector<std::string> options;
  Listeners<int> onValueChanged;
  int value() const { return value_; }
  void SetValue(int v, bool notify = true);
  void ClearOptions() {
    options.clear();
    value_ = 0;
  }
  void AddOptions(const std::vector<std::string>& opts) { options.insert(options.end(), opts.begin(), opts.end()); }
  std::string captionText() const;
  bool Choose(int index);  // as the player picks an option

 private:
  int value_ = 0;
};

class InputField : public Behaviour {
 public:
  bool interactable = true;
  int characterLimit = 0;  // 0: none (counted in characters)
  std::string placeholder;
  Listeners<std::string> onValueChanged;
  Listeners<std::string> onEndEdit;
  const std::string& text() const { return text_; }
  void SetText(const std::string& t, bool notify = true);
  bool Type(const std::string& t);  // as the player types and confirms

 private:
  std::string text_;
};

class ScrollRect : public Behaviour {
 public:
  Node* content = nullptr;
  bool vertical = true;
  bool horizontal = false;
  float verticalNormalizedPosition = 1;  // 1 top, 0 bottom
  float horizontalNormalizedPosition = 0;
  void ScrollToEnd() {
    verticalNormalizedPosition = 0;
    horizontalNormalizedPosition = 1;
  }
  void ScrollToTop() {
    verticalNormalizedPosition = 1;
    horizontalNormalizedPosition = 0;
  }
};

// Grid, vertical or horizontal layout of the node's active children.
class LayoutGroup : public Behaviour {
 public:
  enum class Kind { Grid, Vertical, Horizontal };
  Kind kind = Kind::Vertical;
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  int constraintCount = 0;  // grid columns; 0: as many as fit the width
  bool childControlHeight = false;  // vertical: a child with texts as tall as they need
  // Positions the children and sets the node's height to the content height; returns it.
  float ForceLayout();
  float contentHeight() const { return contentHeight_; }
  // Grid columns: the constraint, or as many cells as fit the node's width (at least one).
  int Columns() const;

 private:
  float contentHeight_ = 0;
};

// Where a layout pass puts a group's shown children, one after another: each child's top-left
// corner, from the group's top-left corner (y up), and the size it gets. Reads nothing but the
// group and the sizes it is given, so it can also tell where children go without moving them.
class LayoutCursor {
 public:
  explicit LayoutCursor(const LayoutGroup& group);
  // The next shown child, of the given size: its top-left corner; `size` becomes the size the
  // layout gives it (the cell size in a grid, else its own).
  Vec2 Next(Vec2& size);
  // The content height of the children placed so far.
  float height() const { return height_; }

 private:
  const LayoutGroup& g_;
  int cols_ = 1;
  int count_ = 0;
  float open_ = 0;  // vertical: where the next child starts (after the spacing)
  float x_ = 0;  // horizontal: where the next child starts
  float height_ = 0;
};

// Animator stand-in: records what was asked; normalized time runs with frame time.
class Animator : public Behaviour {
 public:
  std::string state;
  float normalizedTime = 0;
  float stateLength = 1;  // seconds for one pass of a state
  float speed = 1;
  std::vector<std::string> triggers;  // the triggers set, in order (the recent ones)
  std::map<std::string, bool> bools;
  std::map<std::string, float> floats;
  void SetTrigger(const std::string& name) { Record(triggers, name); }
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool v) { bools[name] = v; }
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  void Play(const std::string& stateName, float normalized = 0) {
    state = stateName;
    normalizedTime = normalized;
  }
  // An animator that does not keep its state while hidden: showing it again starts the state over.
  void OnEnable() override { normalizedTime = 0; }
  void Update() override;
};

class AudioSource : public Behaviour {
 public:
  std::string clip;
  bool mute = false;
  bool loop = false;
  float volume = 1;
  bool isPlaying = false;
  std::vector<std::string> played;  // clips started or shot, in order (the recent ones)
  void Play();
  void Stop() { isPlaying = false; }
  void PlayOneShot(const std::string& c);
};

// Orthographic camera stand-in: one world unit per pixel, centred on its position.
class Camera : public Behaviour {
 public:
  static Camera* main();
  int pixelWidth = 720;
  int pixelHeight = 1280;
  bool isMain = false;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  void OnDestroy() override;
  void Awake() override;
};

// The screen the game runs on.
class Screen {
 public:
  static int width() { return w_; }
  static int height() { return h_; }
  static void SetSize(int w, int h) {
    w_ = w;
    h_ = h;
  }
  static int sleepTimeout() { return sleep_; }
  static void SetSleepTimeout(int v) { sleep_ = v; }
  static constexpr int NeverSleep = -1;

 private:
  static inline int w_ = 720;
  static inline int h_ = 1280;
  static inline int sleep_ = -2;
};

}  // namespace engine
