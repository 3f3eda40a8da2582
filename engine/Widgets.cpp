/*
 * Gives the UI widgets their behaviour: measuring text, changing values, placing children and
 * tracking the main camera. Player actions first check that the widget is interactable and active,
 * and those that change a value go through a setter that raises its event only if the value
 * differs. ForceLayout sizes children from their texts' preferred height and lets a LayoutCursor
 * hand out positions. Text is measured by an estimate per character, not from a font.
 */
#include "engine/Records.h"
#include "engine/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/ResetHooks.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Decodes one UTF-8 code point at s[i], advancing i. Bad bytes count as one narrow character.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length, and the mask 0x7F >> len keeps its payload. E4 B8
  // AD has length 3 and builds up as 4, then 0x138, then 0x4E2D. Advancing by at least one byte
  // keeps the callers' loops finite.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  if (i + len > s.size()) len = 1;
  uint32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}
bool IsWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}
}  // namespace

std::string Text::StripTags(const std::string& s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    // Only known tags are dropped. Any other '<' is copied and the scan moves on by one byte, so a
    // known tag right behind it is still found.
    if (s[i] == '<') {
      size_t close = s.find('>', i);
      std::string_view tag(s.data() + i + 1, close == std::string::npos ? 0 : close - i - 1);
      bool known = tag.starts_with("color=") || tag == "/color" || tag.starts_with("size=") || tag == "/size" ||
                   tag == "b" || tag == "/b" || tag == "i" || tag == "/i";
      if (close != std::string::npos && known) {
        i = close + 1;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

int Text::DisplayWidth(const std::string& s) {
  int w = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = NextCodePoint(s, i);
    if (cp == '\n') continue;
    w += IsWide(cp) ? 2 : 1;
  }
  return w;
}

float Text::PreferredWidth() const {
  std::string plain = StripTags(text);
  float best = 0, line = 0;
  for (size_t i = 0; i < plain.size();) {
    uint32_t cp = NextCodePoint(plain, i);
    if (cp == '\n') {
      best = std::max(best, line);
      line = 0;
      continue;
    }
    line += IsWide(cp) ? fontSize : fontSize * 0.5f;
  }
  return std::max(best, line);
}

float Text::PreferredHeight() const {
  std::string plain = StripTags(text);
  float width = node() && node()->size.x > 0 ? node()->size.x : 0;
  int lines = 1;
  float line = 0;
  for (size_t i = 0; i < plain.size();) {
    uint32_t cp = NextCodePoint(plain, i);
    if (cp == '\n') {
      ++lines;
      line = 0;
      continue;
    }
    float w = IsWide(cp) ? fontSize : fontSize * 0.5f;
    // The test line > 0 keeps a character wider than the node from leaving an empty line before
    // it. At width 60 and size 24, three wide characters would reach 72, so the third wraps: 2
    // lines, 57.6 high.
    if (width > 0 && line + w > width && line > 0) {
      ++lines;
      line = 0;
    }
    line += w;
  }
  return lines * fontSize * 1.2f;
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  if (notify) onValueChanged.Invoke(on);
}

bool Toggle::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  SetIsOn(!isOn_);
  return true;
}

void Dropdown::SetValue(int v, bool notify) {
  int n = static_cast<int>(options.size());
  // std::clamp needs a low bound no greater than the high one, so an empty list is handled apart.
  // With 3 options, 7 becomes 2.
  v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(v);
}

std::string Dropdown::captionText() const {
  return value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
}

bool Dropdown::Choose(int index) {
  if (!interactable || !isActiveAndEnabled() || index < 0 || index >= static_cast<int>(options.size())) return false;
  SetValue(index);
  return true;
}

void InputField::SetText(const std::string& t, bool notify) {
  std::string v = t;
  // The limit counts code points, and the cut falls between them: at limit 2, a text of three
  // 3-byte characters is resized to 6 bytes.
  if (characterLimit > 0) {
    size_t i = 0;
    int count = 0;
    while (i < v.size() && count < characterLimit) {
      NextCodePoint(v, i);
      ++count;
    }
    v.resize(i);
  }
  if (v == text_) return;
  text_ = v;
  if (notify) onValueChanged.Invoke(text_);
}

bool InputField::Type(const std::string& t) {
  if (!interactable || !isActiveAndEnabled()) return false;
  SetText(t);
  onEndEdit.Invoke(text_);
  return true;
}

// A row of n cells needs n * cell + (n - 1) * spacing, hence the spacing added both above and
// below in the quotient: width 320, cell 100 and spacing 10 give 330 / 110 = 3. The result is at
// least 1, since the cursor divides by it.
int LayoutGroup::Columns() const {
  if (constraintCount > 0) return constraintCount;
  float w = node() ? node()->size.x : 0;
  if (!(w > 0)) return 1;
  // Compared before converting: a zero or huge quotient must not overflow the int.
  float fit = (w + spacing.x) / (cellSize.x + spacing.x);
  return fit >= 1 && fit < 1e6f ? static_cast<int>(fit) : fit >= 1e6f ? 1000000 : 1;
}

LayoutCursor::LayoutCursor(const LayoutGroup& group) : g_(group) {
  if (g_.kind == LayoutGroup::Kind::Grid) cols_ = g_.Columns();
}

Vec2 LayoutCursor::Next(Vec2& size) {
  Vec2 at;
  const int i = count_++;
  switch (g_.kind) {
    // With 3 columns, cells of 100 by 50 and spacing 10 by 5, index 4 is column 1, row 1: position
    // (110, -55), height 105.
    case LayoutGroup::Kind::Grid: {
      const int c = i % cols_, r = i / cols_;
      at = {c * (g_.cellSize.x + g_.spacing.x), -r * (g_.cellSize.y + g_.spacing.y)};
      size = g_.cellSize;
      const int rows = r + 1;
      height_ = rows * g_.cellSize.y + (rows - 1) * g_.spacing.y;
      break;
    }
    case LayoutGroup::Kind::Vertical:
      at = {0, -open_};
      height_ = open_ + size.y;
      open_ += size.y + g_.spacing.y;
      break;
    case LayoutGroup::Kind::Horizontal:
      at = {x_, 0};
      x_ += size.x + g_.spacing.x;
      height_ = std::max(height_, size.y);
      break;
  }
  return at;
}

float LayoutGroup::ForceLayout() {
  Node* n = node();
  LayoutCursor cursor(*this);
  for (size_t i = 0; i < n->childCount(); ++i) {
    Node* kid = n->GetChild(i);
    if (!kid->activeSelf()) continue;
    if (kind == Kind::Vertical && childControlHeight) {
      // A child with texts is as tall as its tallest text needs, growing or shrinking with it.
      auto texts = kid->GetComponentsInChildren<Text>(false);
      if (!texts.empty()) {
        float textH = 0;
        for (Text* t : texts) textH = std::max(textH, t->PreferredHeight());
        kid->size.y = textH;
      }
    }
    // Sizes are read as they stand, so a nested group must be laid out before its parent.
    Vec2 size = kid->size;
    Vec2 at = cursor.Next(size);
    kid->localPosition = {at.x, at.y, 0};
    kid->size = size;
  }
  contentHeight_ = cursor.height();
  n->size.y = contentHeight_;
  return contentHeight_;
}

void Animator::ResetTrigger(const std::string& name) {
  auto it = std::find(triggers.rbegin(), triggers.rend(), name);
  // Erases only the latest match. A reverse iterator's base lies one past its element, hence the
  // step before it.
  if (it != triggers.rend()) triggers.erase(std::next(it).base());
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools.find(name);
  return it != bools.end() && it->second;
}

void Animator::Update() {
  if (stateLength > 0) normalizedTime += Time::deltaTime() * speed / stateLength;
}

void AudioSource::Play() {
  isPlaying = true;
  Record(played, clip);
}

void AudioSource::PlayOneShot(const std::string& c) { Record(played, c); }

namespace {
Camera* g_main = nullptr;
}

Camera* Camera::main() { return g_main; }
void Camera::Awake() {
  // The first camera to wake becomes main even if it is not marked; a later marked one takes over.
  if (isMain || !g_main) {
    isMain = true;
    g_main = this;
  }
}
void Camera::OnDestroy() {
  // Destroying an older camera leaves a newer main one in place.
  if (g_main == this) g_main = nullptr;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  // The camera's position is the screen centre, at one unit per pixel: with 720 by 1280, (360,
  // 640) maps to the camera itself.
  Vec3 c = node() ? node()->WorldPosition() : Vec3{};
  return {c.x + s.x - pixelWidth * 0.5f, c.y + s.y - pixelHeight * 0.5f, c.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
  Vec3 c = node() ? node()->WorldPosition() : Vec3{};
  return {w.x - c.x + pixelWidth * 0.5f, w.y - c.y + pixelHeight * 0.5f, w.z - c.z};
}

// Between tests: the screen of start-up and no main camera (the scene was emptied first).
namespace {
const int kStartWidth = Screen::width();
const int kStartHeight = Screen::height();
const int kStartSleep = Screen::sleepTimeout();
const bool kResetHooked = ResetHooks::Add([] {
  Screen::SetSize(kStartWidth, kStartHeight);
  Screen::SetSleepTimeout(kStartSleep);
  g_main = nullptr;
});
}  // namespace

}  // namespace engine
