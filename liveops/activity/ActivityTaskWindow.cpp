/*
 * Shows the welcome tasks by day, with one tab and one list per day, next to a separate
 * timed-event page. The window builds tabs and lists once in Awake, each list fills itself with
 * pooled task cells, and each cell draws its record and sends a claim to ActivityModel. Model
 * events bring changes back: a list or day change redraws lists and page visibility, a task change
 * redraws the matching cell. Cells, lists and window subscribe on enabling and unsubscribe on
 * disabling.
 */
#include "liveops/activity/ActivityTaskWindow.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/economy/GoodsModel.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/SoundBase.h"
#include "liveops/activity/ActivityManager.h"
#include "liveops/activity/SignModel.h"

REGISTER_COMPONENT(ActivityTaskItem);
REGISTER_COMPONENT(ActivityDailyList);
REGISTER_COMPONENT(ActivityTaskWindow);

namespace {
const engine::TemplatePath kDayTabTemplate("UI/Items/ActivityDayTab");
const engine::TemplatePath kDailyListTemplate("UI/Items/ActivityDailyList");

std::string RewardLine(const Base_activity_task& row) {
  std::string s = "任务奖励：";
  if (row.gem > 0) s += "    钻石 +" + std::to_string(row.gem);
  // Entries with fewer than two numbers are skipped, as both the id and the count are read.
  for (const auto& g : row.goods)
    if (g.size() >= 2) s += "    " + GoodsModel::GetBasic(g[0], true)->name + "x" + std::to_string(g[1]);
  return s;
}

void SetButton(engine::Button* btn, engine::Text* label, const std::string& text, bool on) {
  label->text = text;
  btn->interactable = on;
}
}  // namespace

void ActivityTaskItem::Bind(engine::Binder& b) {
  b.Bind("txt", txt);
  b.Bind("btn", btn);
  b.Bind("btnTxt", btnTxt);
}

void ActivityTaskItem::Awake() {
  btn->onClick.AddListener([this] { OnClick(); });
}

void ActivityTaskItem::OnEnable() {
  ActivityModel::event_updateVo.Add(this, &ActivityTaskItem::UpdateData);
  SignModel::event_update.Add(this, &ActivityTaskItem::UpdateView);
  // Events raised while the cell was disabled were missed, so it redraws from the current record.
  UpdateView();
}

void ActivityTaskItem::OnDisable() {
  ActivityModel::event_updateVo.Remove(this, &ActivityTaskItem::UpdateData);
  SignModel::event_update.Remove(this, &ActivityTaskItem::UpdateView);
}

void ActivityTaskItem::SetData(std::shared_ptr<ActivityTaskVo> data) {
  vo = std::move(data);
  UpdateView();
}

void ActivityTaskItem::UpdateData(std::shared_ptr<ActivityTaskVo> data) {
  // Matched by id, not by pointer, so a record that replaces the old one is taken over. An empty
  // cell ignores the event.
  if (!vo || !data || data->id != vo->id) return;
  vo = std::move(data);
  UpdateView();
}

void ActivityTaskItem::UpdateView() {
  if (!vo) return;
  const Base_activity_task& row = *vo->basic;
  txt->text = row.title + "    当前进度 " + vo->CondStr() + "\n" + RewardLine(row);
  // The order decides the label: a task whose day has not come shows as not started even when its
  // target is reached, and a claimed one stays claimed whatever its progress.
  if (ActivityModel::wlc_day < row.day) SetButton(btn, btnTxt, "未开始", false);
  else if (vo->reward > 0) SetButton(btn, btnTxt, "已领取", false);
  else if (!vo->IsCompete()) SetButton(btn, btnTxt, "未完成", false);
  else SetButton(btn, btnTxt, ColorUtil::SetTextStrColor("领取", COLOR_TYPE::green), true);
}

void ActivityTaskItem::OnClick() {
  // The day is not tested here; SubmitTask checks it and refuses, in which case no sound plays.
  if (!vo || !vo->IsCompete() || vo->reward > 0) return;
  // A local copy keeps the record alive, because the event raised inside SubmitTask can reach this
  // cell and assign vo.
  std::shared_ptr<ActivityTaskVo> task = vo;
  if (ActivityModel::Ist().SubmitTask(task))
    if (SoundBase* s = SoundBase::Ist()) s->PlaySound(s->buy);
}

void ActivityTaskItem::SetIsHide(bool value) {
  // Without a record the hidden cell ignores task events until it is reused.
  if (value) vo.reset();
  PooledCell::SetIsHide(value);
}

void ActivityDailyList::Bind(engine::Binder& b) { b.Bind("layout", layout); }

void ActivityDailyList::OnEnable() { ActivityModel::event_update.Add(this, &ActivityDailyList::UpdateBehaviour); }

void ActivityDailyList::OnDisable() { ActivityModel::event_update.Remove(this, &ActivityDailyList::UpdateBehaviour); }

void ActivityDailyList::OnDestroy() { cellList.Dispose(); }

void ActivityDailyList::SetData(ActivityTaskVoList list) {
  vos = std::move(list);
  UpdateBehaviour();
}

void ActivityDailyList::UpdateBehaviour() {
  cellList.Clear();
  // A copy: a cell's handlers may run while the list is walked.
  const ActivityTaskVoList tasks = vos;
  for (const auto& t : tasks) {
    // Rows with a positive hide value disappear while the server switch is exactly 0; other rows
    // stay listed.
    if (ActivityModel::wlc_activity == 0 && t->basic->hide > 0) continue;
    if (ActivityTaskItem* cell = cellList.CreateItem(layout)) cell->SetData(t);
  }
  if (auto* grid = layout->GetComponent<engine::LayoutGroup>()) grid->ForceLayout();
}

void ActivityTaskWindow::Bind(engine::Binder& b) {
  b.Bind("wlk", wlk);
  b.Bind("wlkContent", wlkContent);
  b.Bind("le", le);
  b.Bind("leContent", leContent);
  b.Bind("tabs", tabs);
  b.Bind("lists", lists);
  b.Bind("closeBtn", closeBtn);
}

void ActivityTaskWindow::Awake() {
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
  // The button component is optional on both page nodes; without it the page has no click handler.
  if (auto* btn = wlk->GetComponent<engine::Button>()) btn->onClick.AddListener([this] { ShowWelcome(); });
  if (auto* btn = le->GetComponent<engine::Button>()) btn->onClick.AddListener([this] { ShowTimedEvent(); });
  InitTabs();
}

void ActivityTaskWindow::OnEnable() {
  ActivityModel::event_update.Add(this, &ActivityTaskWindow::UpdateTabs);
  UpdateTabs();
}

void ActivityTaskWindow::OnDisable() { ActivityModel::event_update.Remove(this, &ActivityTaskWindow::UpdateTabs); }

void ActivityTaskWindow::UpdateTabs() {
  // Each refresh also returns to the welcome page: the timed-event page is closed even if it was
  // open, and must be chosen again. With the welcome activity over, both its button and its
  // content are hidden.
  const bool running = ActivityModel::Running();
  wlk->SetActive(running);
  wlkContent->SetActive(running);
  le->SetActive(ActivityModel::TimedEventOn());
  leContent->SetActive(false);
}

void ActivityTaskWindow::OnDestroy() {
  // Cleared only if it still points here, so the manager neither keeps a destroyed window nor
  // loses a newer one.
  if (ActivityManager::Exists() && ActivityManager::Ist().activityTaskWindow == this)
    ActivityManager::Ist().activityTaskWindow = nullptr;
}

void ActivityTaskWindow::InitTabs() {
  // Emptied first, since its pointers lead to list nodes destroyed two lines below.
  contexts.clear();
  ClearChilds(tabs);
  ClearChilds(lists);
  std::vector<int32_t> days;
  // Collects each day once, in order of first appearance and without sorting: tasks of days 1, 1,
  // 2, 3 give three tabs.
  for (const auto& t : ActivityModel::Ist().list)
    if (std::find(days.begin(), days.end(), t->basic->day) == days.end()) days.push_back(t->basic->day);
  for (int32_t d : days) {
    if (engine::Node* tab = ResourceManager::Ist().Load(ResourceType::Root, kDayTabTemplate, tabs)) {
      tab->SetName("tab" + std::to_string(d));
      if (engine::Node* label = tab->Find("label"))
        if (auto* text = label->GetComponent<engine::Text>()) text->text = "第" + std::to_string(d) + "天";
      // The day is captured by value because the loop variable is gone when the tab is pressed.
      if (auto* btn = tab->GetComponent<engine::Button>()) btn->onClick.AddListener([this, d] { OnClickView(d); });
      tab->SetActive(true);
    }
    ActivityTaskVoList vos;
    for (const auto& t : ActivityModel::Ist().list)
      if (t->basic->day == d) vos.push_back(t);
    if (ActivityDailyList* dl = CreateTabObject(vos)) {
      dl->node()->SetName("day" + std::to_string(d));
      // Only lists that were really created are entered, so OnClickView can use the pointers
      // without a null test.
      contexts[d] = dl;
    }
  }
  if (auto* grid = tabs->GetComponent<engine::LayoutGroup>()) grid->ForceLayout();
  // Opens the list of the current day. If that day has none, such as day 8 with tasks for 1 to 7,
  // all lists stay hidden until a tab is pressed.
  OnClickView(ActivityModel::wlc_day);
}

ActivityDailyList* ActivityTaskWindow::CreateTabObject(const ActivityTaskVoList& vos) {
  engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, kDailyListTemplate, lists);
  if (!n) return nullptr;
  auto* dl = n->GetComponent<ActivityDailyList>();
  if (!dl) {
    // A node without the list component is of no use here, so it is removed instead of being left
    // under lists.
    engine::Node::Destroy(n);
    return nullptr;
  }
  // Lists start hidden; OnClickView then shows the chosen one.
  n->SetActive(false);
  dl->SetData(vos);
  return dl;
}

void ActivityTaskWindow::OnClickView(int32_t day) {
  // An unknown day keeps the present view; without this test the loop would hide every list.
  if (!contexts.contains(day)) return;
  for (auto& [d, dl] : contexts) dl->node()->SetActive(d == day);
}

void ActivityTaskWindow::ShowWelcome() {
  wlkContent->SetActive(true);
  leContent->SetActive(false);
}

void ActivityTaskWindow::ShowTimedEvent() {
  leContent->SetActive(true);
  wlkContent->SetActive(false);
}

void ActivityTaskWindow::ClearChilds(engine::Node* parent) {
  if (!parent) return;
  // Walked from the last child down, so the remaining indices stay valid if a destroyed child
  // leaves the parent at once. Using i - 1 with i > 0 keeps the unsigned index from wrapping on an
  // empty parent.
  for (size_t i = parent->childCount(); i > 0; --i) engine::Node::Destroy(parent->GetChild(i - 1));
}
