#pragma once
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/data/ConfigData.h"

class GoodsItem;

// The crafting window: a recipe chosen from a list of product names, its two materials with the
// counts held and needed, its product, and buttons that craft once or as often as the materials
// allow, up to 100 times.
class CraftWindow : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int MAX_ALL = 100;  // crafts of one press of the craft-all button

  engine::Dropdown* dropdown = nullptr;
  GoodsItem* stuff1 = nullptr;
  GoodsItem* stuff2 = nullptr;
  GoodsItem* comp_item = nullptr;
  engine::Button* btn = nullptr;
  engine::Button* allBtn = nullptr;
  engine::Button* closeBtn = nullptr;
  engine::Text* numTxt1 = nullptr;  // held/needed of the first material
  engine::Text* numTxt2 = nullptr;
  Row<Base_craft> vo;  // the chosen recipe, kept while the window is hidden

  void Bind(engine::Binder& b) override;
  void Awake() override;
  // Shown: the list back at "请选择", the kept recipe redrawn, listening to the bag. Hidden:
  // not listening.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ChangeValue();
  void OnClick();
  void OnClickAll();
  void UpdateView();
  void SetData(Row<Base_craft> data);
};
