/*
 * Draws the candidate cells of the mystery item selection and passes their clicks on. SetData
 * fills a cell from its item, and a click sends the cell itself through Event_OnClick, so a
 * listener can read the item with GetData.
 */
#include "growth/mystery/SelectMysteryList.h"

#include <string>

#include "engine/Template.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/NumberUtil.h"
#include "growth/mystery/MysteryItem.h"

namespace {
const engine::TemplatePath kSelectTemplate("UI/Select/SelectMysteryList");
}  // namespace

REGISTER_COMPONENT(SelectMysteryItem);
REGISTER_COMPONENT(SelectMysteryList);

void SelectMysteryItem::Bind(engine::Binder& b) {
  b.Bind("msg", msg);
  b.Bind("item", item);
  b.Value("showPrice", showPrice);
}

void SelectMysteryItem::Awake() {
  if (auto* button = node()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnSelectClick(); });
}

void SelectMysteryItem::OnDestroy() {
  Event_OnClick.Clear();
  vo.reset();
}

void SelectMysteryItem::SetData(std::shared_ptr<MysteryVo> data) {
  vo = std::move(data);
  item->SetData(vo);
  // The inner item cell has already been given the null; clearing the text removes the previous
  // item's description.
  if (!vo) {
    msg->text.clear();
    return;
  }
  const Base_mystery empty;
  const Base_mystery& row = vo->basic ? *vo->basic : empty;
  msg->text = ColorUtil::SetTextStrColor(row.name, static_cast<COLOR_TYPE>(row.color)) + "  (战力 " +
              NumberUtil::Thousands(vo->power) + ")\n等级：" + std::to_string(vo->level) + "\n品质：" +
              MysteryVo::QualityName(row.color);
}

void SelectMysteryItem::OnSelectClick() { Event_OnClick.Invoke(this); }

std::string SelectMysteryItem::Describe() const {
  return vo ? vo->Describe() + " 战力 " + NumberUtil::Thousands(vo->power) : std::string();
}

void SelectMysteryItem::SetIsHide(bool value) {
  // A pooled cell can be used again, and a listener left from its earlier use would then answer
  // clicks too. Showing the cell leaves its listeners alone.
  if (value) Event_OnClick.Clear();
  PooledCell::SetIsHide(value);
}

const engine::TemplatePath& SelectMysteryList::WindowTemplate() { return kSelectTemplate; }
