/*
 * Checks the building blocks under the user interface: the singleton base, the event type,
 * resource paths, template loading and the transform helpers. Small local types stand in as
 * subscribers and as a window that a template fills. The template tests first switch to fixture
 * data and build the main scene, then load nodes into its layers and look at parent, placement,
 * bound fields and reported errors. Loads that fail must leave the scene as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/ExtensionMethods.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/Singleton.h"
#include "framework/core/TransformHelpers.h"
#include "tests/support/TestSupport.h"

using engine::Node;

namespace {
// The value member shows that later calls to Ist reach the same object and not a fresh one.
struct Counter : Singleton<Counter> {
  int value = 0;
};

// Has two methods with the same signature, so an event that compared the object alone would remove
// the wrong handler. Each call writes the name and the argument to the shared log.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void On(int v) { log->push_back(name + std::to_string(v)); }
  void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

// A window whose fields are filled by name from a template. Three references are required, one is
// optional and stays null when the template has no match, and title is a plain value. Awake notes
// whether the references were already there, which proves that binding comes first.
class SampleWindow : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* goodsName = nullptr;
  engine::Button* okBtn = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* missing = nullptr;
  int title = 0;
  bool boundWhenAwake = false;
  void Bind(engine::Binder& b) override {
    b.Bind("goodsName", goodsName);
    b.Bind("okBtn", okBtn);
    b.Bind("icon", icon);
    b.Optional("missing", missing);
    b.Value("title", title);
  }
  void Awake() override { boundWhenAwake = goodsName && okBtn; }
};
REGISTER_COMPONENT(SampleWindow);
}  // namespace

TEST(Singleton, FirstUseCreatesAndLaterUsesShare) {
  // This holds as long as nothing else in the process has used Counter before; no other test here
  // does.
  EXPECT_FALSE(Counter::Exists());
  Counter::Ist().value = 7;
  EXPECT_TRUE(Counter::Exists());
  EXPECT_EQ(&Counter::Ist(), &Counter::Ist());
  EXPECT_EQ(Counter::Ist().value, 7);
}

TEST(JXEventType, RemovesTheLastEqualHandlerAndRaisesASnapshot) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  JXEventType<int> ev;
  ev.Invoke(1);  // nobody subscribed: nothing happens
  ev.Remove(&a, &Listener::On);  // never subscribed: nothing happens
  ev.Add(&a, &Listener::On);
  ev.Add(&b, &Listener::On);
  ev.Add(&a, &Listener::On);
  ev.Add(&a, &Listener::Other);
  // The order was a.On, b.On, a.On, a.Other. Taking out the third entry leaves a before b, which
  // the log below confirms.
  ev.Remove(&a, &Listener::On);  // the last a.On goes, the first stays
  ev.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother1"}));

  log.clear();
  JXEventType<int> chain;
  EventToken late = 0;
  EventToken self = 0;
  // The handler removes itself and adds another while the event is being raised. The first raise
  // still runs the old set (first1, b1); the second runs b and then the new handler (b2, late2).
  self = chain.Add([&](int v) {
    log.push_back("first" + std::to_string(v));
    chain.Remove(self);
    late = chain.Add([&](int w) { log.push_back("late" + std::to_string(w)); });
  });
  chain.Add(&b, &Listener::On);
  chain.Invoke(1);  // changes made during the raise apply from the next one
  chain.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first1", "b1", "b2", "late2"}));
  chain.Remove(late);
  // Both lambdas are gone by now, so b is the one subscriber left.
  EXPECT_EQ(chain.Count(), 1u);
}

TEST(JXEventType, NoArgumentAndTwoArguments) {
  int calls = 0;
  JXEventType<> none;
  auto t = none.Add([&] { ++calls; });
  none.Invoke();
  none.Remove(t);
  none.Invoke();
  JXEventType<std::string, int64_t> two;
  std::string got;
  two.Add([&](std::string s, int64_t v) { got = s + std::to_string(v); });
  // The number does not fit into 32 bits, so a narrowed argument would show in the text.
  two.Invoke("hp", int64_t{5000000000});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, "hp5000000000");
}

TEST(ResourceManager, PathPrefixes) {
  auto& rm = ResourceManager::Ist();
  EXPECT_EQ(rm.GetPath(ResourceType::Root), "");
  // A value outside the known types gives an empty prefix, the same as Root, and not a failure.
  EXPECT_EQ(rm.GetPath(static_cast<ResourceType>(40)), "");
  EXPECT_EQ(rm.GetPath(ResourceType::Head), "Home/Head/");
  EXPECT_EQ(rm.GetPath(ResourceType::Forge), "Home/");
  EXPECT_EQ(rm.GetPath(ResourceType::Buff), "Skill/Buff/");
  EXPECT_EQ(rm.GetPath(ResourceType::Star), "Home/Star/");
}

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture data has to be in place before the scene is built and templates are loaded.
    testsupport::UseFixtureData("framework/core/fixtures");
    main = Main::BuildScene();
  }
  Main* main = nullptr;
};

TEST_F(TemplateTest, SceneHasTheEightLayersInOrderUnderCanvas) {
  Node* canvas = engine::Scene::Current().FindRoot("Canvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_EQ(Main::Ist(), main);
  // Position and name are both compared, so a new or moved layer has to be changed in kLayerNames
  // and in Layers alike.
  ASSERT_EQ(canvas->childCount(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(canvas->GetChild(i)->name(), Main::kLayerNames[i]);
    EXPECT_EQ(main->Layers()[i], canvas->GetChild(i));
  }
  EXPECT_NE(engine::Camera::main(), nullptr);
}

TEST_F(TemplateTest, LoadPlacesAtOriginWithUnitScaleAndBindsBeforeAwake) {
  // The parent is moved and shrunk first, so the checks show that the loaded node gets local
  // origin and unit scale whatever its parent looks like.
  main->winLayer->localPosition = {300, 300, 0};
  main->winLayer->localScale = {0.5f, 0.5f, 1};
  Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/Sample", main->winLayer);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->parent(), main->winLayer);
  EXPECT_EQ(n->localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(n->localScale, (engine::Vec3{1, 1, 1}));
  auto* w = n->GetComponent<SampleWindow>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->boundWhenAwake);
  EXPECT_EQ(w->okBtn->node()->Path(), "Canvas/winLayer/Sample/buttons/ok");
  EXPECT_EQ(w->goodsName->text, "<color=#ff0000>铁矿</color>");
  EXPECT_EQ(w->icon->sprite, "Goods/color_4");
  EXPECT_FLOAT_EQ(w->icon->fillAmount, 0.5f);
  // The optional field has no match in this template; it stays null and the load still succeeds.
  EXPECT_EQ(w->missing, nullptr);
  EXPECT_EQ(w->title, 5);
  // Find reaches an inactive child too, otherwise this line could not read its state.
  EXPECT_FALSE(n->Find("buttons/hidden")->activeSelf());
}

TEST_F(TemplateTest, TwoArgumentLoadGoesUnderCanvas) {
  Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/Sample");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->parent()->name(), "Canvas");
}

// An unknown name, a name under the wrong prefix and a path that climbs with ".." all give null. A
// template with an unknown key is refused as a whole: its error names the key, no child is added
// and no "__template" node stays behind.
TEST_F(TemplateTest, MissingOrBrokenTemplateCreatesNothing) {
  size_t before = main->msgLayer->childCount();
  EXPECT_EQ(ResourceManager::Ist().Load(ResourceType::Root, "UI/Nothing", main->msgLayer), nullptr);
  EXPECT_EQ(ResourceManager::Ist().Load(ResourceType::Message, "Sample", main->msgLayer), nullptr);
  EXPECT_EQ(ResourceManager::Ist().Load(ResourceType::Root, "../fixtures/templates/UI/Sample", main->msgLayer),
            nullptr);
  auto broken = engine::Templates::LoadChecked("UI/Broken", main->msgLayer);
  EXPECT_EQ(broken.node, nullptr);
  ASSERT_EQ(broken.errors.size(), 1u);
  EXPECT_NE(broken.errors[0].find("unknown key 'Txet'"), std::string::npos) << broken.errors[0];
  EXPECT_EQ(main->msgLayer->childCount(), before);
  EXPECT_EQ(engine::Scene::Current().FindAnywhere("__template"), nullptr);
}

// Unlike a broken template, failed bindings still give a node, so callers of LoadChecked have to
// look at errors as well as at the pointer. The first error names the field that is bound first.
TEST_F(TemplateTest, RequiredFieldsThatDoNotBindAreReported) {
  auto r = engine::Templates::LoadChecked("UI/Unbound", main->msgLayer);
  ASSERT_NE(r.node, nullptr);
  ASSERT_EQ(r.errors.size(), 3u);
  EXPECT_NE(r.errors[0].find("'goodsName'"), std::string::npos);
}

TEST_F(TemplateTest, HelpersRemoveChildrenSwitchComponentsAndResetPlacement) {
  Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/Sample", main->winLayer);
  TransformHelpers::EnableComponentsInChildren<engine::Button>(n, false);
  for (auto* b : n->GetComponentsInChildren<engine::Button>()) EXPECT_FALSE(b->enabled());
  Node* empty = Node::Create("empty", n);
  TransformHelpers::RemoveAllChildren(empty);
  EXPECT_EQ(empty->childCount(), 0u);
  TransformHelpers::RemoveAllChildren(n);
  // The children are gone as soon as the call returns, without a frame in between.
  EXPECT_EQ(n->childCount(), 0u);

  // With the parent moved to 40, 40 a reset of the local position alone would leave the node off
  // the origin; the checks below read world position and world rotation.
  main->winLayer->localPosition = {40, 40, 0};
  n->localPosition = {5, 5, 0};
  n->localScale = {3, 3, 3};
  n->localRotation = 30;
  ExtensionMethods::ResetTransformation(n);
  EXPECT_EQ(n->WorldPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(n->localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(n->WorldRotation(), 0);
}

TEST_F(TemplateTest, ScreenToWorldFlipsYAndNeedsACamera) {
  auto* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  // With a null camera argument the main camera is used. Screen y counts down from the top, so y 0
  // becomes +640, x 360 is the middle and becomes 0, and the last argument is passed through as z.
  engine::Vec3 p = ExtensionMethods::ScreenPosToWorldPos({360, 0}, nullptr, 5);
  EXPECT_EQ(p, (engine::Vec3{0, 640, 5}));
  EXPECT_EQ(ExtensionMethods::ScreenPosToWorldPos({NAN, 3}, nullptr, 5), (engine::Vec3{}));
  EXPECT_EQ(ExtensionMethods::GetWorldPosition(nullptr, cam, 1), (engine::Vec3{}));
  // With the main camera destroyed there is nothing to convert with, and the result falls back to
  // the zero vector, as it does for a NaN coordinate or a null node.
  Node::Destroy(cam->node());
  EXPECT_EQ(engine::Camera::main(), nullptr);
  EXPECT_EQ(ExtensionMethods::ScreenPosToWorldPos({1, 1}, nullptr, 0), (engine::Vec3{}));
}
