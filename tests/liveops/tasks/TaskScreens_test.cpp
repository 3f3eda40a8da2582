/*
 * Opens the real task screens, presses their buttons and compares what they show with the task
 * model. Tests that show tasks first add config rows with Task(), then fill the model's lists, and
 * open the window or raise an event to bring the screen up to date. The event that refills a list
 * differs: the consumption list waits for a wallet change, while the VIP list also answers the VIP
 * event. Windows are reached through the managers that opened them, and the top bar through the
 * main screen loaded by its own fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/challenges/AdventureManager.h"
#include "combat/team_battle/AdventurePanel.h"
#include "framework/core/LoginManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/InventoryManager.h"
#include "framework/economy/InventoryPanel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/ColorUtil.h"
#include "growth/forge/ForgeManager.h"
#include "growth/hero/HeroManager.h"
#include "growth/panels/HeroPanel.h"
#include "growth/forge/ForgePanel.h"
#include "growth/skills/SkillManager.h"
#include "growth/skills/SkillWindow.h"
#include "liveops/main_screen/UIMain.h"
#include "liveops/tasks/TaskGuideModel.h"
#include "liveops/tasks/TaskList.h"
#include "liveops/tasks/TaskManager.h"
#include "liveops/tasks/UITopTask.h"
#include "liveops/vip/VipManager.h"
#include "liveops/vip/VipModel.h"
#include "liveops/vip/VipPanel.h"
#include "tests/liveops/tasks/TaskFixture.h"

namespace {

using C = TASK_COND_TYPE;

class TaskWindowTest : public TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    // With an empty bag, goods counts start at 0, which lets the reward tests expect exactly 0 or
    // 1.
    GoodsModel::Ist().list.clear();
  }
  TaskWindow* Open() {
    TaskManager::Ist().OpenTaskWindow();
    return TaskManager::Ist().taskWindow;
  }
  // Searches inactive nodes too, so widgets on a closed tab are found. It gives one match or null,
  // which is why tests needing a particular TaskList loop over all of them and compare the type.
  template <class T>
  static T* In(TaskWindow* w) {
    return w->node()->GetComponentInChildren<T>(true);
  }
  // The shown cells of a list, in order.
  template <class L>
  static std::vector<TaskItem*> Cells(L* list) {
    std::vector<TaskItem*> out;
    // A list can keep hidden cells, so the size of cellList is not the number of tasks on screen.
    for (TaskItem* c : list->cellList.list())
      if (!c->IsHide()) out.push_back(c);
    return out;
  }
  template <class L>
  static std::vector<int32_t> Shown(L* list) {
    std::vector<int32_t> out;
    // A visible cell without a task becomes -1, so it fails the comparison instead of
    // dereferencing null.
    for (TaskItem* c : Cells(list)) out.push_back(c->vo ? c->vo->id : -1);
    return out;
  }
};

TEST_F(TaskWindowTest, ACellShowsItsTaskAndTheButtonItsState) {
  // The three rows give the three button states: 1 is unfinished with no guide, 2 is unfinished
  // with a guide target, and 3 is complete at 1 of 1.
  Task({.id = 1, .type = 2, .cond = C::kill, .target = 3, .gold = 12345, .gem = 5, .exp = 0, .goods = {{13, 2}}});
  Task({.id = 2, .type = 2, .cond = C::kill, .target = 3, .guide = 3});
  Task({.id = 3, .type = 2, .cond = C::kill, .target = 1});
  M().daily = {Made(1, 1), Made(2, 0), Made(3, 1)};
  TaskModel::event_updateList.Invoke();
  TaskWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->views[1]->activeInHierarchy()) << "the window opens on the daily tab";
  TaskList* list = nullptr;
  // The achievement and daily tabs share the TaskList class and differ by type, 1 or 2.
  for (TaskList* l : w->node()->GetComponentsInChildren<TaskList>(true))
    if (l->type == 2) list = l;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Shown(list), (std::vector<int32_t>{3, 2, 1})) << "complete first, then the higher id";
  auto cells = Cells(list);
  // The exp of 0 gets no entry in the reward line, and 12345 gold is shown with a thousands
  // separator.
  EXPECT_EQ(cells[2]->txt->text, "描述1\n当前进度 1/3\n任务奖励：    钻石 +5    金币 +12,345    " +
                                     GoodsModel::GetBasic(13, true)->name + "x2");
  EXPECT_EQ(cells[0]->btnTxt->text, ColorUtil::SetTextStrColor("提交", COLOR_TYPE::green));
  EXPECT_TRUE(cells[0]->btn->interactable);
  EXPECT_EQ(cells[1]->btnTxt->text, "前往");
  EXPECT_TRUE(cells[1]->btn->interactable);
  EXPECT_EQ(cells[2]->btnTxt->text, "未完成");
  EXPECT_FALSE(cells[2]->btn->interactable);

  // A report updates the cell of the task at once.
  M().KillMonster(1);
  EXPECT_TRUE(cells[2]->txt->text.starts_with("描述1\n当前进度 2/3\n")) << cells[2]->txt->text;
  // "前往" leads to the bag.
  cells[1]->btn->Click();
  ASSERT_NE(InventoryManager::Ist().inventoryPanel, nullptr);
  EXPECT_TRUE(InventoryManager::Ist().inventoryPanel->node()->activeInHierarchy());
  // "提交" pays and the list refills without the task.
  const int64_t gold = GameModel::Ist().gold;
  // This cell holds task 3, which has no gold reward. Unchanged gold below shows that the 12345 of
  // task 1 was not paid by mistake.
  cells[0]->btn->Click();
  EXPECT_EQ(Shown(list), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(M().daily.size(), 2u);
  EXPECT_EQ(GameModel::Ist().gold, gold);
}

TEST_F(TaskWindowTest, ACellHoldingATaskItsListDroppedPaysNothing) {
  Task({.id = 1, .type = 1, .cond = C::kill, .target = 1, .gold = 500});
  M().achievement = {Made(1, 1)};
  TaskWindow* w = Open();
  w->Select(0);
  TaskList* list = nullptr;
  for (TaskList* l : w->node()->GetComponentsInChildren<TaskList>(true))
    if (l->type == 1) list = l;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Cells(list).size(), 1u);
  TaskItem* cell = Cells(list)[0];
  // The shared pointer keeps the task alive after SubmitTask() has taken it off the list.
  auto held = M().achievement[0];
  w->node()->SetActive(false);  // hidden: the list no longer refills
  ASSERT_TRUE(M().SubmitTask(held));
  // Read after the one rightful payment of 500, so both clicks below must add nothing.
  const int64_t gold = GameModel::Ist().gold;
  // Puts the submitted task back by hand, so the cell holds it whatever hiding the window did.
  cell->vo = held;
  cell->OnClick();
  cell->OnClick();
  EXPECT_EQ(GameModel::Ist().gold, gold);
}

TEST_F(TaskWindowTest, TheVipPanelsTaskViewShowsAscendingIdsWithoutReorderingTheHub) {
  Task({.id = 3, .type = 4, .cond = C::kill, .target = 1});
  Task({.id = 7, .type = 4, .cond = C::kill, .target = 1});
  Task({.id = 9, .type = 4, .cond = C::kill, .target = 1});
  M().vipDaily = {Made(7, 1), Made(9, 0), Made(3, 0)};
  TaskModel::event_updateList.Invoke();
  // The order is recorded after the event, so a sort done on that event is not blamed on the
  // panel.
  const std::vector<int32_t> hub = Ids(M().vipDaily);
  EXPECT_EQ(In<VipDailyTaskList>(Open()), nullptr) << "the task window holds no VIP list";
  // Page 2 is the one that shows the task view.
  VipManager::Ist().OpenVipPanel(2);
  ASSERT_NE(VipManager::Ist().vipPanel, nullptr);
  auto* list = VipManager::Ist().vipPanel->node()->GetComponentInChildren<VipDailyTaskList>(true);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->node()->activeInHierarchy());
  // Completion plays no part in this view: 7 is complete, yet it stays between 3 and 9.
  EXPECT_EQ(Shown(list), (std::vector<int32_t>{3, 7, 9}));
  EXPECT_EQ(Ids(M().vipDaily), hub);
  M().vipDaily.pop_back();
  VipModel::event_update.Invoke();
  EXPECT_EQ(Shown(list).size(), 2u) << "the VIP event refills";
}

TEST_F(TaskWindowTest, TheConsumptionListRefillsOnWalletChanges) {
  Task({.id = 61, .type = 6, .cond = C::gem, .target = 100});
  Task({.id = 62, .type = 6, .cond = C::gem, .target = 200});
  M().consume = {Made(61, 0)};
  TaskWindow* w = Open();
  w->Select(2);
  auto* list = In<ConsumeTaskList>(w);
  EXPECT_EQ(Shown(list), (std::vector<int32_t>{61}));
  // The model now has two tasks while the list still shows the one it was filled with.
  M().consume = {Made(61, 0), Made(62, 0)};
  TaskModel::event_updateList.Invoke();
  EXPECT_EQ(Shown(list).size(), 1u) << "a list event alone does not refill";
  // The gems are added first so that the spending can succeed; it then takes task 61 from 0 to 100
  // of 100, and task 62 to 100 of 200.
  GameModel::Ist().AddGem(int64_t{100});
  ASSERT_TRUE(GameModel::Ist().CostGem(int32_t{100}));
  EXPECT_EQ(Shown(list), (std::vector<int32_t>{61, 62}));
  EXPECT_TRUE(Cells(list)[0]->txt->text.starts_with("描述61\n当前进度 100/100\n"));
}

TEST_F(TaskWindowTest, TheDailyRewardPaysOnceForTodaysListSubmittedWhole) {
  Task({.id = 21, .type = 2, .cond = C::kill, .target = 1});
  Task({.id = 22, .type = 2, .cond = C::kill, .target = 1});
  TaskWindow* w = Open();
  auto* reward = In<DailyTaskRewardItem>(w);
  ASSERT_NE(reward, nullptr);

  // Before the day's first tick the list is empty but was never built: nothing is paid.
  reward->onBtn->Click();
  EXPECT_TRUE(Toasted("请先完成日常任务再领取"));
  EXPECT_EQ(GoodsModel::Ist().GetNum(DailyTaskRewardItem::REWARD_GOODS), 0);

  M().Init();
  // One tick builds the day's list from the two type 2 rows.
  Seconds(1);
  ASSERT_EQ(M().daily.size(), 2u);
  // The same message was shown above, so the old one must go or it would satisfy the next check.
  MessageModel::msgList.clear();
  reward->onBtn->Click();
  EXPECT_TRUE(Toasted("请先完成日常任务再领取"));
  // Both tasks need one kill, so a single report completes them and the loop can submit until the
  // list is empty.
  M().KillMonster(1);
  while (!M().daily.empty()) ASSERT_TRUE(M().SubmitTask(M().daily[0]));
  reward->onBtn->Click();
  EXPECT_EQ(GoodsModel::Ist().GetNum(DailyTaskRewardItem::REWARD_GOODS), 1);
  ASSERT_NE(Reward::ist, nullptr);
  EXPECT_TRUE(Reward::ist->node()->activeInHierarchy());
  EXPECT_EQ(Reward::ist->msg->text, "特权领取");
  EXPECT_EQ(TaskModel::daily_reward, 1);
  EXPECT_EQ(reward->onBtnTxt->text, "已领取");
  EXPECT_FALSE(reward->onBtn->interactable);
  MessageModel::msgList.clear();
  // Called directly because the button is now disabled; the method must refuse a second claim by
  // itself.
  reward->GetReward();
  EXPECT_TRUE(Toasted("今日已领取"));
  EXPECT_EQ(GoodsModel::Ist().GetNum(DailyTaskRewardItem::REWARD_GOODS), 1);

  // The next day clears the flag; the button keeps its label until shown again.
  ServerTime::time = DayStart() + DAY;
  Seconds(1);
  EXPECT_EQ(TaskModel::daily_reward, 0);
  EXPECT_EQ(reward->onBtnTxt->text, "已领取");
  w->node()->SetActive(false);
  w->node()->SetActive(true);
  EXPECT_TRUE(reward->onBtn->interactable);
}

TEST_F(TaskWindowTest, AnEmptyDailyTableNeverPays) {
  // Marks today's list as already built. The list is then empty without anything having been
  // submitted, and that must not count as a finished day.
  TaskModel::ts = DayStart();
  TaskWindow* w = Open();
  In<DailyTaskRewardItem>(w)->GetReward();
  EXPECT_EQ(GoodsModel::Ist().GetNum(DailyTaskRewardItem::REWARD_GOODS), 0);
  EXPECT_EQ(TaskModel::daily_reward, 0);
}

TEST_F(TaskWindowTest, TheGuideOpensTheWindowOfItsTarget) {
  // Guide() takes the target and a parameter, keeps both in static fields and opens the target's
  // window.
  TaskGuideModel::Guide(4, 77);
  EXPECT_EQ(TaskGuideModel::guide_type, TASK_GUIDE_TYPE::a4);
  EXPECT_EQ(TaskGuideModel::guide_param, 77);
  ASSERT_NE(ForgeManager::Ist().forgePanel, nullptr);
  EXPECT_TRUE(ForgeManager::Ist().forgePanel->node()->activeInHierarchy());
  TaskGuideModel::Guide(2, 0);
  ASSERT_NE(SkillManager::Ist().skillWindow, nullptr);
  EXPECT_TRUE(SkillManager::Ist().skillWindow->node()->activeInHierarchy());
  TaskGuideModel::Guide(3, 0);
  ASSERT_NE(InventoryManager::Ist().inventoryPanel, nullptr);
  EXPECT_TRUE(InventoryManager::Ist().inventoryPanel->node()->activeInHierarchy());
  // Target 6 shows the boss view, 5 and 7 the dungeon view. Starting with 6 makes the next jump
  // switch views in a panel that already exists.
  for (auto [target, bosses] : {std::pair{6, true}, std::pair{5, false}, std::pair{7, false}}) {
    TaskGuideModel::Guide(target, 0);
    AdventurePanel* panel = AdventureManager::Ist().adventurePanel;
    ASSERT_NE(panel, nullptr) << target;
    EXPECT_TRUE(panel->node()->activeInHierarchy()) << target;
    EXPECT_EQ(panel->bossView->activeSelf(), bosses) << target;
    EXPECT_EQ(panel->dungeonView->activeSelf(), !bosses) << target;
  }
  TaskGuideModel::Guide(1, 0);
  ASSERT_NE(HeroManager::Ist().heroPanel, nullptr);
  EXPECT_TRUE(HeroManager::Ist().heroPanel->equipView->activeInHierarchy());
  // Windows may hang under either layer, so both are counted to notice a new one wherever it
  // appears.
  const size_t windows = main->winLayer->childCount() + main->menuLayer->childCount();
  for (int32_t t : {0, 10, -3}) TaskGuideModel::Guide(t, 0);
  EXPECT_EQ(main->winLayer->childCount() + main->menuLayer->childCount(), windows);
}

class TopTaskTest : public TaskWindowTest {
 protected:
  void SetUp() override {
    TaskWindowTest::SetUp();
    // The bar is part of the main screen, which is loaded here so that the bar exists before a
    // test calls Init() and starts reporting progress.
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/UIMain", main->sceneLayer);
    ASSERT_NE(n, nullptr);
    bar = n->GetComponentInChildren<UITopTask>(true);
    ASSERT_NE(bar, nullptr);
  }
  UITopTask* bar = nullptr;
};

TEST_F(TopTaskTest, TheBarFollowsTheMainQuestAndSubmitsIt) {
  // The quests form a chain through next, 201 to 202 to 203, with a different case at each step: a
  // reward without a guide, a guide target, and a hidden quest.
  Task({.id = 201, .type = 3, .cond = C::kill, .target = 2, .next = {202}, .gold = 100});
  Task({.id = 202, .type = 3, .cond = C::stren, .target = 1, .next = {203}, .guide = 4});
  Task({.id = 203, .type = 3, .cond = C::kill, .target = 1, .hide = 1});
  Task({.id = 5, .type = 1, .cond = C::kill, .target = 9});
  M().NewGameTask();
  M().achievement = {Made(5, 0)};
  M().Init();
  EXPECT_EQ(bar->txt->text, "任务：描述201" + ColorUtil::SetTextStrColor("  (0/2)", COLOR_TYPE::red));
  EXPECT_FALSE(bar->btn->node()->activeSelf()) << "no guide target: no button";
  // This kill counts for quest 201 and for achievement 5 alike, so both report.
  M().KillMonster(1);
  EXPECT_EQ(bar->vo->id, 201) << "an achievement's report does not take the bar";
  M().KillMonster(1);
  EXPECT_EQ(bar->txt->text, "任务：描述201" + ColorUtil::SetTextStrColor("  (完成)", COLOR_TYPE::green));
  EXPECT_EQ(bar->btnTxt->text, "领取");
  // Quest 201 has no guide target, so it is completion alone that brings the button up.
  ASSERT_TRUE(bar->btn->node()->activeSelf());
  const int64_t gold = GameModel::Ist().gold;
  // One click pays the 100 gold and moves the bar on to quest 202.
  bar->btn->Click();
  EXPECT_EQ(GameModel::Ist().gold, gold + 100);
  EXPECT_EQ(bar->vo->id, 202);
  EXPECT_EQ(bar->btnTxt->text, "前往");
  EXPECT_TRUE(bar->btn->node()->activeSelf());
  // Quest 202 is unfinished, so this click follows guide target 4 to the forge instead of
  // submitting.
  bar->btn->Click();
  ASSERT_NE(ForgeManager::Ist().forgePanel, nullptr);

  // A hidden next quest takes the bar but leaves its text and ignores clicks.
  M().TaskCond(C::stren, 1);
  const std::string shown = bar->txt->text;
  bar->btn->Click();
  EXPECT_EQ(bar->vo->id, 203);
  EXPECT_EQ(bar->txt->text, shown);
  M().KillMonster(1);
  // Calls the handler directly, so the state of the button cannot hide whether the handler itself
  // ignores a hidden quest, even a complete one.
  bar->OnClick();
  EXPECT_EQ(Ids(M().main), (std::vector<int32_t>{203}));
}

TEST_F(TopTaskTest, TheLastQuestOfAChainStaysCompleteAndPaysOnce) {
  // The row names no next quest, so submitting it leaves the main list empty.
  Task({.id = 201, .type = 3, .cond = C::kill, .target = 1, .gold = 100});
  M().NewGameTask();
  M().Init();
  M().KillMonster(1);
  const int64_t gold = GameModel::Ist().gold;
  bar->OnClick();
  EXPECT_TRUE(M().main.empty());
  EXPECT_EQ(bar->btnTxt->text, "领取");
  // The bar still shows the submitted quest and its claim label. A second press must not pay
  // again: the total rises by 100, not 200.
  bar->OnClick();
  EXPECT_EQ(GameModel::Ist().gold, gold + 100);
}

TEST_F(TopTaskTest, TheMainScreenTaskButtonOpensTheWindow) {
  auto* ui = main->sceneLayer->GetComponentInChildren<UIMain>(true);
  ASSERT_NE(ui, nullptr);
  ui->taskBtn->Click();
  ASSERT_NE(TaskManager::Ist().taskWindow, nullptr);
  EXPECT_TRUE(TaskManager::Ist().taskWindow->node()->activeInHierarchy());
  // Closing hides the window without destroying it, so the manager's pointer can still be read
  // afterwards.
  TaskManager::Ist().taskWindow->closeBtn->Click();
  EXPECT_FALSE(TaskManager::Ist().taskWindow->node()->activeInHierarchy());
}

}  // namespace
