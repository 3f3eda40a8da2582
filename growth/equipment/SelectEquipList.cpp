/*
 * Fills the candidate cells of the equipment selection window and passes on their clicks. SetData
 * gives the item to the nested cell and writes the text beside it, while a click on the node's
 * button invokes Event_OnClick with the cell itself, so the listener can read the item from it.
 */
#include "growth/equipment/SelectEquipList.h"

#include <string>

#include "engine/Template.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/NumberUtil.h"
#include "growth/equipment/EquipItem.h"

namespace {
const engine::TemplatePath kSelectTemplate("UI/Select/SelectEquipList");
}  // namespace

REGISTER_COMPONENT(SelectEquipItem);
REGISTER_COMPONENT(SelectEquipList);

void SelectEquipItem::Bind(engine::Binder& b) {
  b.Bind("msg", msg);
  b.Bind("item", item);
}

void SelectEquipItem::Awake() {
  if (auto* button = node()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnSelectClick(); });
}

void SelectEquipItem::OnDestroy() {
  Event_OnClick.Clear();
  vo.reset();
}

void SelectEquipItem::SetData(std::shared_ptr<EquipVo> data) {
  vo = std::move(data);
  item->SetData(vo);
  if (!vo) {
    // Cells are reused, so the text of the former item has to go.
    msg->text.clear();
    return;
  }
  const Base_equip empty;
  const Base_equip& row = vo->basic ? *vo->basic : empty;
  msg->text = ColorUtil::SetTextStrColor(row.name, static_cast<COLOR_TYPE>(vo->color)) + "  (战力 " +
              NumberUtil::Thousands(vo->power) + ")\n等级：" + std::to_string(row.level) + "\n品质：" +
              EquipVo::QualityName(vo->color);
}

void SelectEquipItem::OnSelectClick() { Event_OnClick.Invoke(this); }

std::string SelectEquipItem::Describe() const {
  return vo ? vo->Describe() + " 战力 " + NumberUtil::Thousands(vo->power) : std::string();
}

void SelectEquipItem::SetIsHide(bool value) {
  // Dropped before the cell is hidden, so a reused cell cannot report to its former listener;
  // whoever shows it again must subscribe anew.
  if (value) Event_OnClick.Clear();
  PooledCell::SetIsHide(value);
}

const engine::TemplatePath& SelectEquipList::WindowTemplate() { return kSelectTemplate; }
