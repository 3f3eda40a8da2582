#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

// The digit-picture styles.
enum class NumberType : int32_t {
  Power = 0,
  Hurt = 1,
  MagicHurt = 2,
  Crit = 3,
  MagicCrit = 4,
  AddHp = 5,
  Miss = 6,
  Drug = 7,
  Green = 8,
};

// A number as a row of digit pictures, after the prefix pictures of its style.
class NumContainer : public engine::Behaviour, public engine::Bindable, public engine::Describable {
 public:
  // The digit images in display order from the left.
  std::vector<engine::Image*> picList;
  // How many leading images the current style uses for its prefix pictures.
  int32_t extLen = 0;

  // picList: the images named by the "picList" list of the template, or else the image of
  // every direct child in order.
  void Bind(engine::Binder& b) override;

  // Shows the digits of num, most significant first; 0 and below show no digit. Digits beyond
  // the available images (the least significant ones) are left out.
  void SetNumber(int64_t num, NumberType numberType);
  // Puts the style's prefix pictures into the leading images and returns its digit atlas;
  // an empty path for a value outside the nine styles.
  std::string GetPath(NumberType type);
  // The width of the pictures shown, placed side by side as the horizontal layout places them.
  float Width() const;
  // The number shown, read back from its pictures: a sign for the damage and healing prefixes,
  // the names of other prefix pictures in brackets, then the digits. Empty when nothing shows.
  std::string Describe() const override;

  // The picture of a digit in an atlas.
  static std::string DigitSprite(const std::string& atlas, int digit);
};
