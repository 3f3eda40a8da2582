#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "growth/equipment/EquipVo.h"

class ForgeEquip;
class ForgeVo;
class GoodsItem;

// The template of the panel.
inline const engine::TemplatePath kForgePanelTemplate("UI/Panel/ForgePanel");

// The forge panel: six views, one per tab (strengthen, gem, soul, orange upgrade, red-star
// upgrade, refine). Shown, it starts on the strengthen view.
class ForgePanel : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t COMP_LV = 10;  // hero levels that open the orange, red-star and refine tabs
  static constexpr int32_t RED_LV = 41;
  static constexpr int32_t REFINE_LV = 30;

  engine::Node* strenView = nullptr;
  engine::Node* gemsView = nullptr;
  engine::Node* soulView = nullptr;
  engine::Node* compView = nullptr;
  engine::Node* compRedView = nullptr;
  engine::Node* refineView = nullptr;
  std::array<engine::Button*, 6> tabs{};  // tab1 .. tab6, bound to OnClick1 .. OnClick6
  engine::Button* closeBtn = nullptr;

  // Exactly the given view is shown.
  void Select(engine::Node* view);
  void OnClick1();
  void OnClick2();
  void OnClick3();
  // Below their hero level the gated tabs show "<level>级开放" and keep the current view.
  void OnClick4();
  void OnClick5();
  void OnClick6();
  void Close();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // False, with the toast, below the hero level.
  static bool Open(int32_t level);
};

// What the six views share: the eight cells of the worn slots (one per slot type, in the
// template's order), the selected cell, the upgrade button and the cost text. A view
// recomputes itself each time it is shown.
class ForgeView : public engine::Behaviour, public engine::Bindable {
 public:
  std::array<ForgeEquip*, 8> equips{};
  ForgeEquip* currentItem = nullptr;
  engine::Button* btn = nullptr;
  engine::Text* costTxt = nullptr;

  virtual void UpdateView() = 0;
  // The upgrade button.
  virtual void OnClick() = 0;
  // Moves the selection frame to the cell; nothing when it is selected already.
  void SetSelect(ForgeEquip* cell);

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override { UpdateView(); }

 protected:
  // Each cell shows the item worn in its slot type (or nothing).
  void FillCell(ForgeEquip* cell);
  // Cells the player picks from: no tooltip on a tap, which selects through OnItemClick.
  template <class V>
  void MakePickable(ForgeEquip* cell, void (V::*onItemClick)(ForgeEquip*));
};

// One level of a forge kind as the level views show it.
struct ForgeLevelRow {
  int32_t type = 0;
  int32_t level = 0;
  int32_t stid = 0;
  int32_t snum = 0;
  int32_t atk = 0;
  int32_t def = 0;
  int32_t mhp = 0;
};

// The strengthen, gem and refine views: each works on the worn slot type with the lowest level
// of its kind, shows its current and next level with their powers and the next level's cost.
// Their cells keep the template's tooltip switch and select nothing.
class ForgeLevelView : public ForgeView {
 public:
  engine::Text* leftTxt = nullptr;
  engine::Text* rightTxt = nullptr;
  engine::Text* powrTxt = nullptr;
  engine::Text* nextPowrTxt = nullptr;

  void UpdateView() override;
  // Both sides for the record of the selected cell's slot type; nothing for another record.
  void UpdateAttr(const std::shared_ptr<ForgeVo>& record);
  // The next level's cost against the goods held; empty without a next level.
  void UpdateCost();
  void OnClick() override;

  void Bind(engine::Binder& b) override;

  // "<color='#FF0000'>战力 " and the power of the row's attack, defence and life.
  static std::string PowerText(const ForgeLevelRow& row);

 protected:
  virtual std::shared_ptr<ForgeVo> MinRecord() const = 0;
  virtual ForgeLevelRow Current(const ForgeVo& vo) const = 0;
  // The row of (type, level); an empty row when missing and default_data, else none.
  virtual std::optional<ForgeLevelRow> Row(int32_t type, int32_t level, bool default_data) const = 0;
  virtual std::string LeftHead(const ForgeLevelRow& row) const = 0;
  virtual std::string RightHead(const ForgeLevelRow& next, const ForgeLevelRow&) const { return LeftHead(next); }
  // What follows the level number in both heads.
  virtual const char* HeadEnd() const { return "</color>"; }
  virtual const char* CostLabel() const = 0;
  virtual bool Upgrade(int32_t type) = 0;
  // Whether the current level is at the cap that hides the next level (refining only).
  virtual bool Capped(const ForgeLevelRow&) const { return false; }

 private:
  std::optional<ForgeLevelRow> NextRow(const ForgeLevelRow& current, bool default_data) const;
  std::string RowText(const std::string& head, const ForgeLevelRow& row) const;
};

class UIStren : public ForgeLevelView {
 protected:
  std::shared_ptr<ForgeVo> MinRecord() const override;
  ForgeLevelRow Current(const ForgeVo& vo) const override;
  std::optional<ForgeLevelRow> Row(int32_t type, int32_t level, bool default_data) const override;
  std::string LeftHead(const ForgeLevelRow& row) const override;
  const char* CostLabel() const override { return "强化石："; }
  bool Upgrade(int32_t type) override;
};

// The gem view names the gem's kind (attack, defence or life) in its heads.
class UIGem : public ForgeLevelView {
 protected:
  std::shared_ptr<ForgeVo> MinRecord() const override;
  ForgeLevelRow Current(const ForgeVo& vo) const override;
  std::optional<ForgeLevelRow> Row(int32_t type, int32_t level, bool default_data) const override;
  std::string LeftHead(const ForgeLevelRow& row) const override;
  // The kind of the next row, or of the current one when the next has no stats (the end of
  // the table); life when neither has.
  std::string RightHead(const ForgeLevelRow& next, const ForgeLevelRow& current) const override;
  const char* HeadEnd() const override { return "]</color>"; }
  const char* CostLabel() const override { return "晶石碎片："; }
  bool Upgrade(int32_t type) override;
};

// The refine view shows no next level and no cost from the refine cap of the hero's level on.
class UIRefine : public ForgeLevelView {
 protected:
  std::shared_ptr<ForgeVo> MinRecord() const override;
  ForgeLevelRow Current(const ForgeVo& vo) const override;
  std::optional<ForgeLevelRow> Row(int32_t type, int32_t level, bool default_data) const override;
  std::string LeftHead(const ForgeLevelRow& row) const override;
  const char* CostLabel() const override { return "黑铁矿石："; }
  bool Upgrade(int32_t type) override;
  bool Capped(const ForgeLevelRow& current) const override;
};

// The soul view: the player picks a slot (the first cell on first showing); it shows the worn
// item beside a preview with the next soul level and that level's stone as the cost.
class UISoul : public ForgeView {
 public:
  engine::Text* btnTxt = nullptr;
  engine::Node* prevBox = nullptr;
  ForgeEquip* showItem = nullptr;
  ForgeEquip* newItem = nullptr;
  GoodsItem* stuffItem = nullptr;

  void UpdateView() override;
  void OnItemClick(ForgeEquip* cell);
  void UpdateAttr();
  void OnClick() override;

  void Bind(engine::Binder& b) override;
};

// What the orange and red-star views share: the picked worn item beside a preview of the
// upgraded item, their powers and attributes, and the material's cell and count.
class ForgeItemView : public ForgeView {
 public:
  ForgeEquip* showItem = nullptr;
  ForgeEquip* newItem = nullptr;
  GoodsItem* goodsItem = nullptr;
  engine::Node* itemContainer = nullptr;
  engine::Text* curTxt = nullptr;
  engine::Text* nextTxt = nullptr;

  void UpdateView() override;
  virtual void OnItemClick(ForgeEquip* cell) = 0;
  virtual void UpdateAttr() = 0;

  void Bind(engine::Binder& b) override;

 protected:
  // Empties the cost, the texts and both item cells.
  void ClearPreview();
  // Shows the item, its preview (or none) and the material's cost against the goods held.
  void ShowPreview(const std::shared_ptr<EquipVo>& item, const std::shared_ptr<EquipVo>& preview, int32_t goodsId,
                   int32_t cost);
};

// The orange upgrade of a purple, orange or red item.
class UIComp : public ForgeItemView {
 public:
  void OnItemClick(ForgeEquip* cell) override;
  // The preview: a purple item in orange, an orange or red one as its next tier; none without
  // a next tier (cost 0).
  void UpdateAttr() override;
  void OnClick() override;
};

// The red-star upgrade of an orange or red item, up to the star limit of the forge.
class UIRed : public ForgeItemView {
 public:
  void OnItemClick(ForgeEquip* cell) override;
  void UpdateAttr() override;
  void OnClick() override;
};
