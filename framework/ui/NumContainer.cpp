/*
 * Draws a number by assigning sprites to a fixed row of images. SetNumber splits the value into
 * digits, lets GetPath fill the leading images with prefixes and set extLen, then fills or hides
 * the rest. Width and Describe keep no copy of the number: they read the active images, so they
 * reflect the last call.
 */
#include "framework/ui/NumContainer.h"

#include "framework/core/ResourceManager.h"

REGISTER_COMPONENT(NumContainer);

void NumContainer::Bind(engine::Binder& b) {
  picList.clear();
  std::vector<std::string> names;
  b.Value("picList", names);
  if (!names.empty()) {
    for (auto& name : names) {
      engine::Image* im = nullptr;
      b.Bind(name, im);
      if (im) picList.push_back(im);
    }
    // Named images replace the child scan entirely, even if none of the names gave an image.
    return;
  }
  engine::Node* root = b.root();
  for (size_t i = 0; i < root->childCount(); ++i)
    if (auto* im = root->GetChild(i)->GetComponent<engine::Image>()) picList.push_back(im);
}

std::string NumContainer::DigitSprite(const std::string& atlas, int digit) {
  return atlas + "/" + std::to_string(digit);
}

namespace {
void ShowPicture(engine::Image* im, const std::string& sprite) {
  im->sprite = sprite;
  im->node()->SetActive(true);
  im->SetNativeSize();
}
}  // namespace

namespace {
struct Style {
  const char* atlas;
  std::vector<const char*> prefixes;
};
// Indexed by NumberType.
const std::vector<Style>& Styles() {
  // Built on first use and never freed, so the returned reference stays valid until the program
  // ends.
  static const auto* styles = new std::vector<Style>{
      {"Num/Altas_p", {}},  // Power
      {"Num/Altas_1", {"DesPic"}},  // Hurt
      {"Num/Altas_1", {"MagicDes"}},  // MagicHurt
      {"Num/Altas_1", {"Crit", "DesPic"}},  // Crit
      {"Num/Altas_1", {"MagicCrit"}},  // MagicCrit
      {"Num/Altas_2", {"AddPic"}},  // AddHp
      {"Num/Altas_1", {"Miss"}},  // Miss
      {"Num/Altas_1", {"Drug"}},  // Drug
      {"Num/Altas_2", {"AddPic"}},  // Green
  };
  return *styles;
}
}  // namespace

std::string NumContainer::GetPath(NumberType type) {
  const int32_t index = static_cast<int32_t>(type);
  // Reset before the range check, so an unknown type leaves no prefix count from the previous
  // style.
  extLen = 0;
  if (index < 0 || static_cast<size_t>(index) >= Styles().size()) return "";
  const Style& style = Styles()[static_cast<size_t>(index)];
  const std::string ext = ResourceManager::Ist().GetPath(ResourceType::NumPicExt);
  for (size_t i = 0; i < style.prefixes.size() && i < picList.size(); ++i)
    ShowPicture(picList[i], ext + style.prefixes[i]);
  // The full prefix count, even when the row is shorter. Crit with one image gives 2, and
  // SetNumber's loop bound becomes 1 - 2 = -1, so it does not run; the signed arithmetic there
  // matters.
  extLen = static_cast<int32_t>(style.prefixes.size());
  return style.atlas;
}

float NumContainer::Width() const {
  const auto* layout = node()->GetComponent<engine::LayoutGroup>();
  const float spacing = layout ? layout->spacing.x : 0.0f;
  float w = 0;
  int shown = 0;
  for (const engine::Image* im : picList) {
    if (!im->node()->activeSelf()) continue;
    w += im->node()->size.x;
    ++shown;
  }
  // Spacing lies only between pictures: three of width 20 with spacing 2 give 60 + 4 = 64.
  return shown > 1 ? w + spacing * static_cast<float>(shown - 1) : w;
}

std::string NumContainer::Describe() const {
  auto lastPart = [](const std::string& sprite) {
    size_t slash = sprite.rfind('/');
    return slash == std::string::npos ? sprite : sprite.substr(slash + 1);
  };
  std::string out;
  for (size_t i = 0; i < picList.size(); ++i) {
    const engine::Image* im = picList[i];
    if (!im->node()->activeSelf()) continue;
    std::string part = lastPart(im->sprite);
    // From extLen on, the sprite's last path part is the digit itself. A Crit of 305 reads
    // "[Crit]-305", as its second prefix is "DesPic".
    if (static_cast<int64_t>(i) >= extLen) out += part;
    else if (part == "DesPic" || part == "MagicDes") out += "-";
    else if (part == "AddPic") out += "+";
    else out += "[" + part + "]";
  }
  return out;
}

void NumContainer::SetNumber(int64_t num, NumberType numberType) {
  std::vector<int> digits;  // least significant first
  // Stops at once for 0 and negatives, leaving no digits; the style's prefixes are still shown.
  for (int64_t n = num; n >= 1; n /= 10) digits.push_back(static_cast<int>(n % 10));
  std::string atlas = GetPath(numberType);
  const int64_t count = static_cast<int64_t>(picList.size());
  const int64_t shown = static_cast<int64_t>(digits.size());
  // For 305 as Hurt in five images, digits is {5, 0, 3} and extLen 1: k = 0 puts digits[2] = 3
  // into image 1, k = 2 puts 5 into image 3, and k = 3 hides image 4. With three images only 3 and
  // 0 fit.
  for (int64_t k = 0; k < count - extLen; ++k) {
    engine::Image* im = picList[static_cast<size_t>(extLen + k)];
    // Without a style there is no atlas to take digits from: nothing is shown.
    if (k < shown && !atlas.empty()) ShowPicture(im, DigitSprite(atlas, digits[static_cast<size_t>(shown - 1 - k)]));
    else im->node()->SetActive(false);
  }
}
