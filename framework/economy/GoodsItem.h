#pragma once
#include <cstdint>
#include <memory>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/GoodsVo.h"
#include "framework/ui/CellList.h"

// The template of the cell.
inline const engine::TemplatePath kGoodsCellTemplate("UI/Items/GoodsCell");

// The icon cell of one goods stack: frame by quality colour, picture, name and count, and a
// glow for orange and better. A click opens the goods tip.
class GoodsItem : public PooledCell, public engine::Describable {
 public:
  engine::Image* colorBg = nullptr;
  engine::Image* pic = nullptr;
  engine::Text* txt = nullptr;  // name
  engine::Text* num = nullptr;  // count
  bool showName = true;
  bool showNum = true;
  bool OnlyNum = false;  // the count alone, shortened, instead of "数量:" and the count
  int32_t menuType = 0;  // 1 in the bag's goods list; passed to the tip
  std::shared_ptr<GoodsVo> vo;
  engine::Node* ui_effect = nullptr;
  int32_t oldColor = 0;

  void Bind(engine::Binder& b) override;
  void Awake() override;

  void SetData(std::shared_ptr<GoodsVo> data);
  const std::shared_ptr<GoodsVo>& GetData() const { return vo; }
  void OnClick();
  // Hiding also forgets the stack.
  void SetIsHide(bool value) override;
  // The stack's name in its quality colour and its count.
  std::string Describe() const override;

 private:
  void ShowEffect(int32_t color);
  void HideEffect();
};
