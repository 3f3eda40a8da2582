#include "growth/equipment/SelectEquipList.h"

#include <string>

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"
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
  if (value) Event_OnClick.Clear();
  PooledCell::SetIsHide(value);
}

SelectEquipList* SelectEquipList::Ist() {
  if (ist_) return ist_;
  if (!ResourceManager::Ist().EnsureWindow(ist_, kSelectTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr))
    return nullptr;
  ist_->node()->SetActive(false);
  return ist_;
}

void SelectEquipList::Bind(engine::Binder& b) {
  b.Bind("box", box);
  b.Optional("closeBtn", closeBtn);
}

void SelectEquipList::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { Hide(); });
}

void SelectEquipList::OnDisable() { Event_OnSelectData.Clear(); }

void SelectEquipList::OnDestroy() {
  cellList.Dispose();
  if (ist_ == this) ist_ = nullptr;
}

void SelectEquipList::OpenView(const EquipVoList& list) {
  if (list.empty()) {
    MessageModel::Show("没有合适的装备");
    return;
  }
  isOpen = true;
  cellList.Clear();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    SelectEquipItem* cell = cellList.CreateItem(box);
    if (!cell) break;
    cell->SetData(*it);
    cell->Event_OnClick.Add(this, &SelectEquipList::OnItemClick);
  }
  if (auto* layout = box->GetComponent<engine::LayoutGroup>()) layout->ForceLayout();
  node()->SetActive(true);
  node()->SetAsLastSibling();
}

void SelectEquipList::OnItemClick(SelectEquipItem* cell) {
  isOpen = false;
  if (!Event_OnSelectData.Empty()) Event_OnSelectData.Invoke(cell ? cell->GetData() : nullptr);
  if (!isOpen) Hide();
}

void SelectEquipList::Hide() {
  isOpen = false;
  node()->SetActive(false);
}
