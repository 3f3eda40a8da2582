#include <gtest/gtest.h>

#include "engine/Figures.h"
#include "engine/Node.h"
#include "engine/Records.h"
#include "engine/Widgets.h"
#include "tests/support/TestSupport.h"

using namespace engine;

// Each condition is restored before the next one is switched off, so a false result points at a
// single cause. The final count of 1 shows that the refused clicks never reached the listener.
TEST(Widgets, ButtonClicksOnlyWhenActiveEnabledAndInteractable) {
  Node* n = Node::Create("b");
  auto* b = n->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(b->Click());
  b->interactable = false;
  EXPECT_FALSE(b->Click());
  b->interactable = true;
  n->SetActive(false);
  EXPECT_FALSE(b->Click());
  n->SetActive(true);
  b->SetEnabled(false);
  EXPECT_FALSE(b->Click());
  EXPECT_EQ(clicks, 1);
}

TEST(Widgets, ToggleDropdownAndInputNotifyOnChange) {
  Node* n = Node::Create("w");
  auto* t = n->AddComponent<Toggle>();
  auto* d = n->AddComponent<Dropdown>();
  auto* f = n->AddComponent<InputField>();
  std::vector<std::string> log;
  t->onValueChanged.AddListener([&](bool v) { log.push_back(v ? "on" : "off"); });
  d->onValueChanged.AddListener([&](int v) { log.push_back("d" + std::to_string(v)); });
  f->onEndEdit.AddListener([&](std::string s) { log.push_back("f" + s); });
  t->Click();
  t->SetIsOn(true);  // no change, no notice
  d->AddOptions({"一", "二", "三"});
  // Options count from 0, so with three of them 2 is the last valid choice; 3 is refused and logs
  // nothing.
  EXPECT_TRUE(d->Choose(2));
  EXPECT_FALSE(d->Choose(3));
  d->SetValue(-5);  // clamped to the first option
  EXPECT_EQ(d->captionText(), "一");
  // The limit counts characters, not bytes: the three typed characters take three UTF-8 bytes
  // each, and the first two survive whole.
  f->characterLimit = 2;
  f->Type("雾岚值");
  EXPECT_EQ(log, (std::vector<std::string>{"on", "d2", "d0", "f雾岚"}));
}

TEST(Widgets, TextMetricsCountWideCharactersAndIgnoreTags) {
  // The trailing "<b" has no closing bracket, so it counts as text and stays.
  EXPECT_EQ(Text::StripTags("<color=#ffffff>金币</color> x<b>2</b> a<b"), "金币 x2 a<b");
  // Wide characters count 2 and narrow ones 1: 2 + 2 + 1 + 1 + 1 = 7.
  EXPECT_EQ(Text::DisplayWidth("金币 99"), 7);
  Node* n = Node::Create("t");
  n->size = {48, 0};
  auto* t = n->AddComponent<Text>();
  t->fontSize = 24;
  t->text = "<color=#ff0000>一二三</color>";  // three wide characters in a two-wide line
  EXPECT_FLOAT_EQ(t->PreferredHeight(), 2 * 24 * 1.2f);
  t->text = "ab\ncd";
  EXPECT_FLOAT_EQ(t->PreferredHeight(), 2 * 24 * 1.2f);
  // A narrow character is half the font size wide: two of them at 12 give 24, and the line break
  // keeps the two lines from adding up.
  EXPECT_FLOAT_EQ(t->PreferredWidth(), 24);
}

TEST(Widgets, LayoutPassYieldsContentHeight) {
  Node* grid = Node::Create("grid");
  grid->size = {330, 0};
  auto* g = grid->AddComponent<LayoutGroup>();
  g->kind = LayoutGroup::Kind::Grid;
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  EXPECT_FLOAT_EQ(g->ForceLayout(), 0);
  for (int i = 0; i < 7; ++i) Node::Create("c" + std::to_string(i), grid);
  Node::Create("hidden", grid)->SetActive(false);
  EXPECT_FLOAT_EQ(g->ForceLayout(), 3 * 50 + 2 * 5);  // three columns fit: rows of 3, 3, 1
  // Index 4 is the second cell of the second row: x = 100 + 10, and y = -(50 + 5) because rows go
  // downwards.
  EXPECT_EQ(grid->GetChild(4)->localPosition, (Vec3{110, -55, 0}));

  Node* list = Node::Create("list");
  list->size = {48, 0};
  auto* v = list->AddComponent<LayoutGroup>();
  v->kind = LayoutGroup::Kind::Vertical;
  // With this on, the group sets the height of "b" from its text, while "a", which has no text,
  // keeps its 30.
  v->childControlHeight = true;
  v->spacing = {0, 10};
  Node* a = Node::Create("a", list);
  a->size = {48, 30};
  Node* b = Node::Create("b", list);
  b->size = {48, 0};
  auto* bt = b->AddComponent<Text>();
  bt->text = "一二三";
  EXPECT_FLOAT_EQ(v->ForceLayout(), 30 + 10 + 2 * 24 * 1.2f);
  // The pass also writes the total back to the group's own node.
  EXPECT_FLOAT_EQ(list->size.y, v->contentHeight());
}

TEST(Widgets, AnimatorAndAudioRecordWhatWasAsked) {
  Node* n = Node::Create("fig");
  auto* a = n->AddComponent<Animator>();
  auto* s = n->AddComponent<AudioSource>();
  a->stateLength = 2;
  a->Play("attack");
  a->SetTrigger("hit");
  a->SetTrigger("die");
  a->ResetTrigger("hit");
  a->SetBool("run", true);
  testsupport::FrameDriver f;
  // Two steps of 0.5 s make 1 s of a 2 s state, hence the normalized time of 0.5.
  f.StepDt(0.5f, 2);
  EXPECT_EQ(a->state, "attack");
  EXPECT_FLOAT_EQ(a->normalizedTime, 0.5f);
  EXPECT_EQ(a->triggers, (std::vector<std::string>{"die"}));
  EXPECT_TRUE(a->GetBool("run"));
  EXPECT_FALSE(a->GetBool("fly"));
  s->clip = "bgm";
  s->Play();
  s->PlayOneShot("click");
  EXPECT_EQ(s->played, (std::vector<std::string>{"bgm", "click"}));
}

// A game runs for days: what the stand-ins record stays bounded and keeps the latest requests.
TEST(Widgets, StandInRecordsKeepTheRecentRequestsOnly) {
  Node* n = Node::Create("fig");
  auto* a = n->AddComponent<Animator>();
  auto* s = n->AddComponent<AudioSource>();
  auto* fig = n->AddComponent<engine::SkeletalFigure>();
  auto* prefab = n->AddComponent<engine::DamageNumber>();
  const int many = 5 * static_cast<int>(engine::kRecordsKept) + 3;
  for (int i = 0; i < many; ++i) {
    const std::string tag = std::to_string(i);
    a->SetTrigger(tag);
    s->PlayOneShot(tag);
    fig->SetAnimation(0, tag, false);
    prefab->Spawn({0, 0, 0}, tag);
  }
  const std::string last = std::to_string(many - 1);
  // The range lets a list outgrow kRecordsKept between trims, but never reach twice that size.
  auto bounded = [](size_t size) { return size >= engine::kRecordsKept && size < 2 * engine::kRecordsKept; };
  EXPECT_TRUE(bounded(a->triggers.size())) << a->triggers.size();
  EXPECT_EQ(a->triggers.back(), last);
  EXPECT_TRUE(bounded(s->played.size()));
  EXPECT_EQ(s->played.back(), last);
  EXPECT_TRUE(bounded(fig->calls.size()));
  EXPECT_EQ(fig->calls.back(), "set 0 " + last);
  ASSERT_TRUE(bounded(prefab->spawned.size()));
  EXPECT_EQ(prefab->spawned.back()->text, last);
  // Tags are consecutive numbers, so the front one follows from the size. Were kRecordsKept 100,
  // many would be 503 and a list of 103 entries would have to start at 400.
  EXPECT_EQ(std::stoi(prefab->spawned.front()->text), many - static_cast<int>(prefab->spawned.size()))
      << "the oldest go first, in order";
}

TEST(Widgets, FittedChildrenShrinkWhenTheirTextGetsShorter) {
  Node* list = Node::Create("list");
  list->size = {48, 0};
  auto* v = list->AddComponent<LayoutGroup>();
  v->childControlHeight = true;
  Node* row = Node::Create("row", list);
  row->size = {48, 0};
  auto* t = row->AddComponent<Text>();
  t->text = "一二三四五";
  float tall = v->ForceLayout();
  t->text = "一";
  // Five wide characters fill three lines and one fills a single line. The second pass must
  // measure the text again; reusing the row height set by the first would keep the list tall.
  EXPECT_LT(v->ForceLayout(), tall);
  EXPECT_FLOAT_EQ(row->size.y, 24 * 1.2f);
}
