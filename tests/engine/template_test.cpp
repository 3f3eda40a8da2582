/*
 * Builds node trees from JSON and checks the resulting widgets, their defaults, the error texts
 * and the way templates include each other. Inline JSON goes straight to the builder, while
 * included or loaded templates are first written as files into a temporary data folder. Results
 * carry a node and a list of errors, and both need checking, since a node can come back together
 * with an error. Error texts are compared whole, including the place they name.
 */
#include "engine/Template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Figures.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using nlohmann::json;

namespace {

// Gives each test its own data folder and an inactive parent to build under. The folder has to be
// set before a template is written or loaded, which SetUp does.
class TemplateBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::SetDataDir(data.str());
    // Built under a hidden parent, nothing wakes: the widgets keep what their readers set.
    hidden = Node::Create("hidden");
    hidden->SetActive(false);
  }
  // Drops the nodes a test built, the hidden parent included, so that the next test does not find
  // them in the shared scene.
  void TearDown() override { Scene::Reset(); }

  // Takes the template's path as an include would name it, without folder or extension:
  // "Parts/Cell" becomes templates/Parts/Cell.json, with missing folders created.
  void Write(const std::string& path, const std::string& text) {
    auto file = data.path / "templates" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read right after.
    std::ofstream(file) << text;
  }
  // The text must be valid JSON, as the parser throws otherwise; broken text is tested through
  // files instead. The word "ctx" stands for the place of the root and starts the error messages.
  TemplateResult Build(const std::string& text, Node* parent = nullptr) {
    return Templates::Build(json::parse(text), parent ? parent : hidden, "ctx");
  }

  testsupport::TempDir data;
  Node* hidden = nullptr;
};

TEST_F(TemplateBuild, EveryWidgetReaderBuildsItsWidgetFromItsKeys) {
  // One row per widget form. The values are chosen to differ from the defaults, such as font size
  // 18 against 24, so a reader that ignores its key is noticed.
  struct Case {
    const char* widget;
    const char* node;
    std::function<void(Node*)> check;
  } cases[] = {
      {"Text",
       R"({"name": "n", "Text": {"text": "<color=#ff0000>铁矿</color>", "fontSize": 18, "color": "#ff000080"}})",
       [](Node* n) {
         auto* t = n->GetComponent<Text>();
         // The markup stays in the text as written; the reader does not interpret it.
         EXPECT_EQ(t->text, "<color=#ff0000>铁矿</color>");
         EXPECT_EQ(t->fontSize, 18);
         // The last two hex digits are the alpha: 80 is 128, giving 128 / 255, about 0.5.
         EXPECT_EQ(t->color, (Color{1, 0, 0, 128 / 255.0f}));
       }},
      {"Image",
       R"({"name": "n", "Image": {"sprite": "Goods/color_4", "fill": 0.25, "raycast": false, "color": [0.5, 0, 1]}})",
       [](Node* n) {
         auto* im = n->GetComponent<Image>();
         EXPECT_EQ(im->sprite, "Goods/color_4");
         EXPECT_FLOAT_EQ(im->fillAmount, 0.25f);
         EXPECT_FALSE(im->raycastTarget);
         // A list of three numbers leaves the alpha at 1.
         EXPECT_EQ(im->color, (Color{0.5f, 0, 1, 1}));
       }},
      {"Button", R"({"name": "n", "Button": {"interactable": false}})",
       [](Node* n) { EXPECT_FALSE(n->GetComponent<Button>()->interactable); }},
      {"Toggle", R"({"name": "n", "Toggle": {"interactable": false, "isOn": true}})",
       [](Node* n) {
         auto* t = n->GetComponent<Toggle>();
         EXPECT_FALSE(t->interactable);
         EXPECT_TRUE(t->isOn());
       }},
      {"Dropdown", R"({"name": "n", "Dropdown": {"options": ["一", "二", "三"], "value": 2, "interactable": false}})",
       [](Node* n) {
         auto* d = n->GetComponent<Dropdown>();
         EXPECT_EQ(d->options, (std::vector<std::string>{"一", "二", "三"}));
         EXPECT_EQ(d->value(), 2);  // set after the options, so it is not clamped away
         EXPECT_FALSE(d->interactable);
       }},
      {"InputField",
       R"({"name": "n", "InputField": {"text": "雾岚值", "limit": 2, "placeholder": "名字", "interactable": false}})",
       [](Node* n) {
         auto* f = n->GetComponent<InputField>();
         // The limit counts characters, not bytes: each of these takes three bytes in UTF-8, and
         // two whole characters remain.
         EXPECT_EQ(f->text(), "雾岚");  // the limit applies to the default text
         EXPECT_EQ(f->characterLimit, 2);
         EXPECT_EQ(f->placeholder, "名字");
         EXPECT_FALSE(f->interactable);
       }},
      {"ScrollRect", R"({"name": "n", "ScrollRect": {"content": "view/list", "vertical": false, "horizontal": true},
                        "children": [{"name": "view", "children": [{"name": "list"}]}]})",
       [](Node* n) {
         auto* s = n->GetComponent<ScrollRect>();
         // The content is a path below the node itself, so it can be resolved only once the
         // children exist.
         EXPECT_EQ(s->content, n->Find("view/list"));
         EXPECT_FALSE(s->vertical);
         EXPECT_TRUE(s->horizontal);
       }},
      {"Layout",
       R"({"name": "n", "Layout": {"kind": "grid", "cell": [120, 80], "spacing": [4, 6, 0], "columns": 3, "fitText": true}})",
       [](Node* n) {
         auto* l = n->GetComponent<LayoutGroup>();
         EXPECT_EQ(l->kind, LayoutGroup::Kind::Grid);
         EXPECT_EQ(l->cellSize, (Vec2{120, 80}));
         // Two-dimensional values accept a third number and drop it.
         EXPECT_EQ(l->spacing, (Vec2{4, 6}));
         EXPECT_EQ(l->constraintCount, 3);
         EXPECT_TRUE(l->childControlHeight);
       }},
      {"Layout", R"({"name": "n", "Layout": {"kind": "horizontal"}})",
       [](Node* n) { EXPECT_EQ(n->GetComponent<LayoutGroup>()->kind, LayoutGroup::Kind::Horizontal); }},
      {"Animator", R"({"name": "n", "Animator": {"state": "idle", "length": 0.5}})",
       [](Node* n) {
         auto* a = n->GetComponent<Animator>();
         EXPECT_EQ(a->state, "idle");
         EXPECT_FLOAT_EQ(a->stateLength, 0.5f);
       }},
      {"Audio", R"({"name": "n", "Audio": {"clip": "bgm", "loop": true, "mute": true}})",
       [](Node* n) {
         auto* a = n->GetComponent<AudioSource>();
         EXPECT_EQ(a->clip, "bgm");
         EXPECT_TRUE(a->loop);
         EXPECT_TRUE(a->mute);
       }},
      {"Camera", R"({"name": "n", "Camera": {"main": false, "width": 1080, "height": 1920}})",
       [](Node* n) {
         auto* c = n->GetComponent<Camera>();
         EXPECT_FALSE(c->isMain);
         EXPECT_EQ(c->pixelWidth, 1080);
         EXPECT_EQ(c->pixelHeight, 1920);
       }},
      {"SkeletalFigure",
       R"({"name": "n", "SkeletalFigure": {"data": "Hero/hero_1", "skin": "s2", "animation": "Idle", "loop": false, "length": 2}})",
       [](Node* n) {
         auto* sk = n->GetComponent<SkeletalFigure>();
         // Ends only this check, before the null data would be read; the loop over the cases goes
         // on.
         ASSERT_NE(sk->data, nullptr);
         EXPECT_EQ(sk->data->path, "Hero/hero_1");
         EXPECT_EQ(sk->startSkin, "s2");
         EXPECT_EQ(sk->startAnimation, "Idle");
         EXPECT_FALSE(sk->loop);
         EXPECT_FLOAT_EQ(sk->animationLength, 2);
       }},
      {"Body2D", R"({"name": "n", "Body2D": {"gravity": 0}})",
       [](Node* n) { EXPECT_FLOAT_EQ(n->GetComponent<Body2D>()->gravityScale, 0); }},
      {"DamageNumber", R"({"name": "n", "DamageNumber": {"color": [0, 1, 0, 0.5], "lifetime": 0.8, "digits": 2}})",
       [](Node* n) {
         auto* dn = n->GetComponent<DamageNumber>();
         EXPECT_EQ(dn->color, (Color{0, 1, 0, 0.5f}));
         EXPECT_FLOAT_EQ(dn->lifetime, 0.8f);
         EXPECT_EQ(dn->digits, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    auto r = Build(c.node);
    ASSERT_NE(r.node, nullptr);
    // The message after the check is evaluated only on failure, when the list has a first entry to
    // show.
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    c.check(r.node);
  }
}

TEST_F(TemplateBuild, EmptyWidgetObjectsTakeTheDefaultsInTableOrder) {
  // The keys run in exactly the reverse of the expected component order, so neither the written
  // order nor a sorted one would pass.
  auto r = Build(R"({"name": "n", "DamageNumber": {}, "Body2D": {}, "SkeletalFigure": {}, "Camera": {}, "Audio": {},
                     "Animator": {}, "Layout": {}, "ScrollRect": {}, "InputField": {}, "Dropdown": {}, "Toggle": {},
                     "Button": {}, "Image": {}, "Text": {}})");
  ASSERT_NE(r.node, nullptr);
  Node* n = r.node;
  const auto& cs = n->components();
  // Stops the test on a wrong count, because the lines below index up to 13.
  ASSERT_EQ(cs.size(), 14u);
  // Components come in the builder's order, whatever the order of the keys.
  EXPECT_NE(dynamic_cast<Text*>(cs[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<Image*>(cs[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<Button*>(cs[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<LayoutGroup*>(cs[7].get()), nullptr);
  EXPECT_NE(dynamic_cast<DamageNumber*>(cs[13].get()), nullptr);

  EXPECT_EQ(n->GetComponent<Text>()->fontSize, 24);
  EXPECT_EQ(n->GetComponent<Text>()->color, Color{});
  EXPECT_FLOAT_EQ(n->GetComponent<Image>()->fillAmount, 1);
  EXPECT_TRUE(n->GetComponent<Image>()->raycastTarget);
  EXPECT_TRUE(n->GetComponent<Button>()->interactable);
  EXPECT_FALSE(n->GetComponent<Toggle>()->isOn());
  EXPECT_EQ(n->GetComponent<Dropdown>()->value(), 0);
  EXPECT_EQ(n->GetComponent<InputField>()->characterLimit, 0);
  EXPECT_EQ(n->GetComponent<ScrollRect>()->content, nullptr);
  EXPECT_TRUE(n->GetComponent<ScrollRect>()->vertical);
  EXPECT_EQ(n->GetComponent<LayoutGroup>()->kind, LayoutGroup::Kind::Vertical);
  EXPECT_FLOAT_EQ(n->GetComponent<Animator>()->stateLength, 1);
  EXPECT_FALSE(n->GetComponent<AudioSource>()->loop);
  EXPECT_TRUE(n->GetComponent<Camera>()->isMain);
  EXPECT_EQ(n->GetComponent<Camera>()->pixelWidth, 720);
  // Without a data key there is no figure data, and the component is still created.
  EXPECT_EQ(n->GetComponent<SkeletalFigure>()->data, nullptr);
  EXPECT_TRUE(n->GetComponent<SkeletalFigure>()->loop);
  EXPECT_FLOAT_EQ(n->GetComponent<Body2D>()->gravityScale, 1);
  EXPECT_FLOAT_EQ(n->GetComponent<DamageNumber>()->lifetime, 1);
}

TEST_F(TemplateBuild, NodePlacementAndActiveFlag) {
  // Covers two and three numbers for a vector: the position leaves out z, which becomes 0, while
  // the scale gives all three.
  auto r = Build(R"({"name": "n", "pos": [1, 2], "scale": [2, 3, 4], "rot": 90, "size": [300, 40],
                     "children": [{"name": "off", "active": false}, {"name": "plain"}]})");
  ASSERT_NE(r.node, nullptr);
  EXPECT_EQ(r.node->localPosition, (Vec3{1, 2, 0}));
  EXPECT_EQ(r.node->localScale, (Vec3{2, 3, 4}));
  EXPECT_FLOAT_EQ(r.node->localRotation, 90);
  // Having a size is what makes a node a rectangle; the child without one, below, is not.
  EXPECT_TRUE(r.node->isRect);
  EXPECT_EQ(r.node->size, (Vec2{300, 40}));
  EXPECT_FALSE(r.node->Find("off")->activeSelf());
  EXPECT_FALSE(r.node->Find("plain")->isRect);
  EXPECT_EQ(r.node->parent(), hidden);
}

TEST_F(TemplateBuild, UnknownKeysAndBadValuesNameThePlaceAndBuildNothing) {
  // Each row holds one faulty node and the full message. An unknown key on a node is reported at
  // its parent's place, so the root's reads "ctx" although it has a name. Inside a widget, unknown
  // keys and bad vectors or colours add the widget's name after a dot, while a value of the wrong
  // type names just the node.
  struct Case {
    const char* node;
    const char* error;
  } cases[] = {
      {R"({"name": "a", "Txet": {}})", "ctx: unknown key 'Txet'"},
      {R"({"name": "a", "children": [{"name": "b", "template ": "x"}]})", "ctx/a: unknown key 'template '"},
      {R"({"name": "a", "Text": {"txt": "x"}})", "ctx/a.Text: unknown key 'txt'"},
      {R"({"name": "a", "Button": true})", "ctx/a.Button: expected an object"},
      {R"({"name": "a", "children": [3]})", "ctx/a: expected an object"},
      {R"([])", "ctx: expected an object"},
      {R"({"active": false})", "ctx: node without a name"},
      {R"({"name": 5})", "ctx: 'name' has the wrong type"},
      {R"({"name": "a", "active": "yes"})", "ctx/a: 'active' has the wrong type"},
      {R"({"name": "a", "rot": [1]})", "ctx/a: 'rot' has the wrong type"},
      {R"({"name": "a", "Text": {"fontSize": "big"}})", "ctx/a: 'fontSize' has the wrong type"},
      {R"({"name": "a", "Dropdown": {"options": ["x", 2]}})", "ctx/a: 'options' has the wrong type"},
      {R"({"name": "a", "pos": [1]})", "ctx/a.pos: expected [x, y] or [x, y, z]"},
      {R"({"name": "a", "size": [1, "x"]})", "ctx/a.size: expected numbers"},
      {R"({"name": "a", "Layout": {"cell": [1, 2, 3, 4]}})", "ctx/a.Layout.cell: expected [x, y] or [x, y, z]"},
      {R"({"name": "a", "Layout": {"kind": "diagonal"}})", "ctx/a.Layout: unknown kind diagonal"},
      {R"({"name": "a", "Image": {"color": "#zz0000"}})", "ctx/a.Image.color: bad colour #zz0000"},
      {R"({"name": "a", "DamageNumber": {"color": [1, 2]}})", "ctx/a.DamageNumber.color: bad colour"},
      {R"({"name": "a", "children": [{"name": "b", "children": [{"name": "c", "Text": {"color": "red"}}]}]})",
       "ctx/a/b/c.Text.color: bad colour red"},
      {R"({"name": "a", "components": {}})", "ctx/a: 'components' must be a list"},
      {R"({"name": "a", "components": [{"type": "NoSuchComponent"}]})", "ctx/a: unknown component 'NoSuchComponent'"},
      {R"({"name": "a", "components": [{"type": "NoSuchComponent", "feilds": {}}]})",
       "ctx/a.components: unknown key 'feilds'"},
      {R"({"name": "a", "children": {}})", "ctx/a: 'children' must be a list"},
      {R"({"template": 3})", "ctx: 'template' must be a path"},
      {R"({"name": "a", "children": [{"template": "Nowhere"}]})", "ctx/a: no template 'Nowhere'"},
  };
  for (const Case& c : cases) {
    // Counted before each build so that a half-built tree left at the top of the scene would show,
    // not just one left under the parent.
    size_t roots = Scene::Current().roots().size();
    auto r = Build(c.node);
    EXPECT_EQ(r.node, nullptr) << c.node;
    // The list must hold exactly one message. For the component with both an unknown type and a
    // misspelt key, the key is therefore the fault that is reported.
    EXPECT_EQ(r.errors, (std::vector<std::string>{c.error})) << c.node;
    EXPECT_EQ(hidden->childCount(), 0u) << c.node;
    EXPECT_EQ(Scene::Current().roots().size(), roots) << c.node;
  }
}

TEST_F(TemplateBuild, ScrollContentThatIsNotThereIsReportedOnTheBuiltTree) {
  auto r = Build(R"({"name": "a", "ScrollRect": {"content": "list"}})");
  ASSERT_NE(r.node, nullptr);
  // Unlike the faults above, this one does not discard the tree: the node comes back with its
  // content left null. A caller that tests only the node would miss the error.
  EXPECT_EQ(r.errors, (std::vector<std::string>{"ctx: scroll content 'list' not found"}));
  EXPECT_EQ(r.node->GetComponent<ScrollRect>()->content, nullptr);
}

TEST_F(TemplateBuild, AnIncludedTemplateIsItsRootWithTheNodesOtherKeysReplacingItsOwn) {
  // The base for the includes below: it has a position, a size, a text with its own font size and
  // a child, so each can be seen kept or replaced.
  Write("Parts/Cell", R"({"name": "Cell", "size": [100, 50], "pos": [5, 5], "Text": {"text": "cell", "fontSize": 30},
                          "children": [{"name": "icon", "Image": {"sprite": "Goods/1"}}]})");
  // A template whose root is itself an include, changing nothing but the name.
  Write("Parts/Row", R"({"template": "Parts/Cell", "name": "Row"})");
  Write("Parts/Bad", R"({"name": "Bad", "Text": {"size": 1}})");
  auto r = Build(R"({"name": "list", "children": [
      {"template": "Parts/Cell", "name": "first", "pos": [0, 10]},
      {"template": "Parts/Cell", "Text": {"text": "second"}},
      {"template": "Parts/Row"}]})");
  ASSERT_NE(r.node, nullptr);
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  // Must hold before the children are fetched by index.
  ASSERT_EQ(r.node->childCount(), 3u);

  Node* first = r.node->GetChild(0);
  EXPECT_EQ(first->name(), "first");
  // The including node's position wins over the template's 5, 5, while the size below, which it
  // does not mention, comes from the template.
  EXPECT_EQ(first->localPosition, (Vec3{0, 10, 0}));
  EXPECT_EQ(first->size, (Vec2{100, 50}));
  EXPECT_EQ(first->GetComponent<Text>()->text, "cell");
  EXPECT_EQ(first->Find("icon")->GetComponent<Image>()->sprite, "Goods/1");

  Node* second = r.node->GetChild(1);
  EXPECT_EQ(second->name(), "Cell");
  EXPECT_EQ(second->localPosition, (Vec3{5, 5, 0}));
  // A key replaces the root's whole value: the font size is the default again.
  EXPECT_EQ(second->GetComponent<Text>()->text, "second");
  // The template's 30 is gone because the two Text objects are not merged key by key.
  EXPECT_EQ(second->GetComponent<Text>()->fontSize, 24);
  // The children survive, since the including node has no such key of its own.
  ASSERT_NE(second->Find("icon"), nullptr);

  Node* row = r.node->GetChild(2);  // an include of an include
  EXPECT_EQ(row->name(), "Row");
  EXPECT_NE(row->Find("icon"), nullptr);

  // A fault inside an included template is named at the place of the include.
  auto bad = Build(R"({"name": "host", "children": [{"template": "Parts/Bad"}]})");
  EXPECT_EQ(bad.node, nullptr);
  // The place uses the included root's name, Bad, under the host, and not the path of the template
  // file.
  EXPECT_EQ(bad.errors, (std::vector<std::string>{"ctx/host/Bad.Text: unknown key 'size'"}));
}

TEST_F(TemplateBuild, IncludesNestAtMostNineDeep) {
  // Chain/1 includes Chain/2 ... and the last one is a plain node.
  auto chain = [&](int length) {
    // Each length gets its own folder, because file 9 is the leaf of one chain but an include in
    // the other.
    std::string dir = "Chain" + std::to_string(length) + "/";
    for (int i = 1; i < length; ++i)
      Write(dir + std::to_string(i), R"({"template": ")" + dir + std::to_string(i + 1) + R"("})");
    Write(dir + std::to_string(length), R"({"name": "leaf"})");
    return Build(R"({"template": ")" + dir + "1\"}");
  };
  auto nine = chain(9);
  ASSERT_NE(nine.node, nullptr);
  // No file on the way gives a name, so the innermost one reaches the top.
  EXPECT_EQ(nine.node->name(), "leaf");
  auto ten = chain(10);
  EXPECT_EQ(ten.node, nullptr);
  EXPECT_EQ(ten.errors, (std::vector<std::string>{"ctx: templates include each other too deeply"}));
  // The one child is the result of the chain of nine; the failed build added none.
  EXPECT_EQ(hidden->childCount(), 1u);

  // A template that includes itself has no end of its own, so the depth limit is what stops it,
  // with the same message.
  Write("Loop", R"({"template": "Loop", "name": "again"})");
  auto loop = Templates::LoadChecked("Loop", hidden);
  EXPECT_EQ(loop.node, nullptr);
  // Loading by path starts the place with the template's path, where the builder was handed "ctx".
  EXPECT_EQ(loop.errors, (std::vector<std::string>{"Loop: templates include each other too deeply"}));
  EXPECT_EQ(hidden->childCount(), 1u);
}

TEST_F(TemplateBuild, AMissingOrUnreadableTemplateGivesNullAndCreatesNothing) {
  // The text breaks off after the colon, so the file exists but cannot be parsed.
  Write("Broken", "{\"name\": ");
  Write("Fine", R"({"name": "Fine"})");
  Node* parent = Node::Create("parent");
  // Counted after the parent is made, which is a root itself.
  size_t roots = Scene::Current().roots().size();
  EXPECT_FALSE(Templates::Exists("Nope"));
  EXPECT_EQ(Templates::Load("Nope", parent), nullptr);
  EXPECT_EQ(Templates::Load("", parent), nullptr);
  EXPECT_EQ(Templates::Load("Sub/../Fine", parent), nullptr);  // no path leaves the templates folder
  auto missing = Templates::LoadChecked("Nope", parent);
  EXPECT_EQ(missing.node, nullptr);
  // A missing template gives null with no errors, while an unreadable one gives null with a
  // message, so the list tells the two apart. An include of a missing template, in contrast, is
  // reported as an error.
  EXPECT_TRUE(missing.errors.empty());

  EXPECT_EQ(Templates::Load("Broken", parent), nullptr);
  auto broken = Templates::LoadChecked("Broken", parent);
  EXPECT_EQ(broken.node, nullptr);
  // A parse failure names the whole file path, since no node has been read that could give a
  // place.
  EXPECT_EQ(broken.errors, (std::vector<std::string>{Templates::PathFor("Broken") + ": not valid JSON"}));

  EXPECT_EQ(parent->childCount(), 0u);
  EXPECT_EQ(Scene::Current().roots().size(), roots);
  EXPECT_EQ(Scene::Current().FindAnywhere("__template"), nullptr);

  // The failed loads before this one do not get in the way of a good one.
  Node* fine = Templates::Load("Fine", parent);
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->parent(), parent);
  // The listing goes by the files present: the broken one is included, and nothing has to parse
  // for it.
  EXPECT_EQ(Templates::All(), (std::vector<std::string>{"Broken", "Fine"}));
}

}  // namespace
