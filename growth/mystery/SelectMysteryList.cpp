#include "growth/mystery/SelectMysteryList.h"

#include <string>

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"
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
  if (value) Event_OnClick.Clear();
  PooledCell::SetIsHide(value);
}

SelectMysteryList* SelectMysteryList::Ist() {
  if (ist_) return ist_;
  if (!ResourceManager::Ist().EnsureWindow(ist_, kSelectTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr))
    return nullptr;
  ist_->node()->SetActive(false);
  return ist_;
}

void SelectMysteryList::Bind(engine::Binder& b) {
  b.Bind("box", box);
  b.Optional("closeBtn", closeBtn);
}

void SelectMysteryList::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { Hide(); });
}

void SelectMysteryList::OnDisable() { Event_OnSelectData.Clear(); }

void SelectMysteryList::OnDestroy() {
  cellList.Dispose();
  if (ist_ == this) ist_ = nullptr;
}

void SelectMysteryList::OpenView(const MysteryVoList& list) {
  if (list.empty()) {
    MessageModel::Show("没有合适的装备");
    return;
  }
  isOpen = true;
  cellList.Clear();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    SelectMysteryItem* cell = cellList.CreateItem(box);
    if (!cell) break;
    cell->SetData(*it);
    cell->Event_OnClick.Add(this, &SelectMysteryList::OnItemClick);
  }
  if (auto* layout = box->GetComponent<engine::LayoutGroup>()) layout->ForceLayout();
  node()->SetActive(true);
  node()->SetAsLastSibling();
}

void SelectMysteryList::OnItemClick(SelectMysteryItem* cell) {
  isOpen = false;
  if (!Event_OnSelectData.Empty()) Event_OnSelectData.Invoke(cell ? cell->GetData() : nullptr);
  if (!isOpen) Hide();
}

void SelectMysteryList::Hide() {
  isOpen = false;
  node()->SetActive(false);
}
