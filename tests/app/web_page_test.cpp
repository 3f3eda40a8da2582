/*
 * Checks the path between the engine's node tree and a web client: a screen is encoded to JSON
 * items, successive screens are reduced to changes, and messages coming back are parsed and
 * applied to the controls. The canvas tests build small node trees under the fixture's layer,
 * encode them and look items up by node path. Parsing and applying are tested apart: parsing
 * checks a message's form and ranges, while applying needs a live scene and answers with an empty
 * string on success or a reason on refusal.
 */
#include "app/lib/WebPage.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using nlohmann::json;

namespace {

// Positions are offsets between centres, with y upward, so the expected rectangles below can be
// worked out as centre plus or minus half the size.
Node* Box(const std::string& name, Node* parent, Vec2 size, Vec2 pos = {}) {
  return testsupport::RectNode(name, parent, size, pos);
}

// The result points into the given screen, so that screen must stay alive and unchanged while it
// is used. Null means no item has the path. The const lookups need "items" to exist and each item
// to carry "p".
const json* ItemAt(const json& screen, const std::string& path) {
  for (auto& it : screen["items"])
    if (it["p"] == path) return &it;
  return nullptr;
}

using WebPageTest = testsupport::CanvasTest;

}  // namespace

TEST(WebPageText, ColourSizeAndStyleTagsBecomeRuns) {
  json runs = WebPage::TextRuns("攻击<color=#00ff00>+5<size=30><b>!</b></size></color><color='#F00'>x</color> <u>",
                                {1, 1, 1, 1}, 24);
  // Closing a tag restores the enclosing style, so "x" is back at size 24 after the nested 30.
  // Colours come out as eight lowercase digits: '#F00' doubles each digit and gains full alpha.
  // The unsupported <u> stays as literal text in the base style.
  json want = json::parse(R"([
    {"t":"攻击","c":"#ffffffff","s":24},
    {"t":"+5","c":"#00ff00ff","s":24},
    {"t":"!","c":"#00ff00ff","s":30,"b":true},
    {"t":"x","c":"#ff0000ff","s":24},
    {"t":" <u>","c":"#ffffffff","s":24}])");
  EXPECT_EQ(runs, want);
}

// Text with an unchanged style stays in one run, so the pieces around the dropped tags join into
// "abc<". The size 99999 is refused and leaves 20 in force.
TEST(WebPageText, UnbalancedAndBadTagsNeverBreakTheText) {
  // A closing tag without its opening one keeps the base style; a colour we cannot read is
  // dropped as the tag strip drops it; an unclosed '<' is text.
  EXPECT_EQ(WebPage::TextRuns("</color></size>a<color=nonsense>b<size=99999>c<", {0, 0, 0, 1}, 20),
            json::parse(R"([{"t":"abc<","c":"#000000ff","s":20}])"));
  // Channels are clamped before conversion: 2.0 gives ff, while -1.0 and NaN give 00. Half alpha
  // is 127.5 of 255 and rounds up to 80 in hex.
  EXPECT_EQ(WebPage::Hex({2.0f, -1.0f, std::nanf(""), 0.5f}), "#ff000080");
}

TEST_F(WebPageTest, ShowsActiveNodesAndLeavesHiddenOnesOut) {
  Node* win = Box("Win", layer, {400, 300}, {0, 100});
  win->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
  Node* title = Box("title", win, {200, 40}, {0, 100});
  auto* t = title->AddComponent<Text>();
  t->text = "<color=#ff0000>标题</color>";
  t->fontSize = 30;
  Node* hidden = Box("hidden", win, {100, 40});
  hidden->AddComponent<Text>()->text = "secret";
  hidden->SetActive(false);
  Node* disabled = Box("disabled", win, {100, 40});
  disabled->AddComponent<Image>()->SetEnabled(false);
  Node* off = Box("off", layer, {100, 100}, {2000, 0});
  off->AddComponent<Image>();

  // One encoder serves both encodings, because the id comparison further down depends on what it
  // remembers between them.
  WebPage::Encoder enc;
  json s = enc.Encode();
  const json* w = ItemAt(s, "Canvas/winLayer/Win");
  ASSERT_TRUE(w);
  // The order is left, bottom, right, top. A 400 by 300 box centred at (0, 100) spans -200 to 200
  // across and -50 to 250 upward.
  EXPECT_EQ((*w)["r"], json::parse("[-200,-50,200,250]"));
  EXPECT_EQ((*w)["img"]["c"], "#00000080");
  const json* tt = ItemAt(s, "Canvas/winLayer/Win/title");
  ASSERT_TRUE(tt);
  EXPECT_EQ((*tt)["txt"][0], json::parse(R"({"t":"标题","c":"#ff0000ff","s":30})"));
  EXPECT_GT((*tt)["d"].get<int>(), (*w)["d"].get<int>());
  EXPECT_FALSE(ItemAt(s, "Canvas/winLayer/Win/hidden"));
  EXPECT_FALSE(ItemAt(s, "Canvas/winLayer/Win/disabled"));
  // This node is active and has an enabled image, but its centre at x 2000 puts it wholly outside
  // the 720-wide canvas.
  EXPECT_FALSE(ItemAt(s, "Canvas/winLayer/off"));

  // Ids stay while a node lives; a shown node appears.
  hidden->SetActive(true);
  // The second screen gets its own variable because w still points into s and is read in the next
  // check.
  json again = enc.Encode();
  EXPECT_EQ((*ItemAt(again, "Canvas/winLayer/Win"))["id"], (*w)["id"]);
  ASSERT_TRUE(ItemAt(again, "Canvas/winLayer/Win/hidden"));
}

TEST_F(WebPageTest, ACoveredButtonSaysWhatCoversIt) {
  Node* btnNode = Box("okBtn", layer, {200, 80});
  btnNode->AddComponent<Image>();
  btnNode->AddComponent<Button>();
  Node* off = Box("offBtn", layer, {200, 80}, {0, 300});
  off->AddComponent<Button>()->interactable = false;
  Node* alertLayer = Box("msgLayer", canvas, {720, 1280});
  Node* alert = Box("Alert", alertLayer, {720, 1280});

  WebPage::Encoder enc;
  json s = enc.Encode();
  // The whole object is compared, so this also proves that a usable button has no "off" entry. The
  // full-screen Alert node has no graphic yet and therefore covers nothing.
  EXPECT_EQ((*ItemAt(s, "Canvas/winLayer/okBtn"))["ctl"], json::parse(R"({"k":"button"})"));
  EXPECT_EQ((*ItemAt(s, "Canvas/winLayer/offBtn"))["ctl"]["off"], "not interactable");

  alert->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
  s = enc.Encode();
  // The image added to Alert is what makes it a cover. The reason names the covering node by its
  // path without the leading "Canvas/".
  EXPECT_EQ((*ItemAt(s, "Canvas/winLayer/okBtn"))["ctl"]["off"], "covered by msgLayer/Alert");
}

TEST_F(WebPageTest, ScrolledOutPartsAreClipped) {
  Node* view = Box("view", layer, {200, 100});
  auto* scroll = view->AddComponent<ScrollRect>();
  Node* content = Box("content", view, {200, 300});
  scroll->content = content;
  Node* row = Box("row", content, {200, 100}, {0, 50});
  row->AddComponent<Image>();
  json s = WebPage::Encoder().Encode();
  const json* r = ItemAt(s, "Canvas/winLayer/view/content/row");
  ASSERT_TRUE(r);
  // The content hangs from the top of the view (centre 100 below the view's): the row's upper
  // half shows.
  EXPECT_EQ((*r)["r"], json::parse("[-100,-100,100,0]"));
  // "r" keeps the full rectangle while "v" is its part inside the view. The row's centre is at
  // -100 + 50 = -50, so it spans -100 to 0, and the view's lower edge cuts it at -50.
  EXPECT_EQ((*r)["v"], json::parse("[-100,-50,100,0]"));
}

TEST(WebPageAction, MalformedMessagesAreRefused) {
  struct Case {
    const char* body;
    const char* error;
  };
  // Each body has one fault, and the exact message shows which check refused it. Coordinates are
  // measured from the centre of a 720 by 1280 canvas, so 361 and -641 lie just past the edges.
  const Case cases[] = {
      {"", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {R"({"x":0,"y":0})", "no type"},
      {R"({"type":"press","x":"0","y":0})", "no number x"},
      {R"({"type":"press","x":361,"y":0})", "x out of range"},
      {R"({"type":"press","x":0,"y":-641})", "y out of range"},
      {R"({"type":"jump","x":0,"y":0})", "unknown type"},
      {R"({"type":"choose","x":0,"y":0,"index":1.5})", "bad index"},
      {R"({"type":"choose","x":0,"y":0,"index":-1})", "index out of range"},
      {R"({"type":"type","x":0,"y":0,"text":5})", "no text"},
      {R"({"type":"scroll","x":0,"y":0})", "no number amount"},
  };
  for (const Case& c : cases) {
    WebPage::Action a;
    std::string error;
    EXPECT_FALSE(WebPage::ParseAction(c.body, a, error)) << c.body;
    EXPECT_EQ(error, c.error) << c.body;
  }
  WebPage::Action a;
  std::string error;
  EXPECT_FALSE(WebPage::ParseAction(std::string(WebPage::kMaxActionBytes + 1, ' '), a, error));
  // The typed text has a limit of its own, exceeded here by one byte, with its own message.
  std::string longText =
      R"({"type":"type","x":0,"y":0,"text":")" + std::string(WebPage::kMaxTypedBytes + 1, 'a') + "\"}";
  EXPECT_FALSE(WebPage::ParseAction(longText, a, error));
  EXPECT_EQ(error, "text too long");

  ASSERT_TRUE(WebPage::ParseAction(R"({"type":"choose","x":-10.5,"y":20,"index":2})", a, error)) << error;
  EXPECT_EQ(a.kind, WebPage::Action::Kind::Choose);
  EXPECT_EQ(a.index, 2);
  EXPECT_FLOAT_EQ(a.point.x, -10.5f);
}

TEST_F(WebPageTest, ActionsGoThroughThePressChecks) {
  int clicks = 0;
  Node* btnNode = Box("okBtn", layer, {200, 80});
  btnNode->AddComponent<Image>();
  btnNode->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  Node* ddNode = Box("dd", layer, {200, 80}, {0, 200});
  auto* dd = ddNode->AddComponent<Dropdown>();
  dd->options = {"a", "b"};
  Node* inNode = Box("in", layer, {200, 80}, {0, -200});
  auto* in = inNode->AddComponent<InputField>();

  // Builds the action directly, without parsing, so these checks concern what Apply finds in the
  // scene.
  auto act = [](WebPage::Action::Kind kind, Vec2 p, int index = 0, std::string text = "") {
    WebPage::Action a;
    a.kind = kind;
    a.point = p;
    a.index = index;
    a.text = std::move(text);
    return WebPage::Apply(a);
  };
  using K = WebPage::Action::Kind;
  EXPECT_EQ(act(K::Press, {0, 0}), "");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(act(K::Press, {300, 500}), "no control there");
  // Option indexes start at 0: with two options, 1 selects "b" and 2 is one past the end.
  EXPECT_EQ(act(K::Choose, {0, 200}, 1), "");
  EXPECT_EQ(dd->value(), 1);
  EXPECT_EQ(act(K::Choose, {0, 200}, 2), "no such option");
  EXPECT_EQ(act(K::Choose, {0, 0}, 0), "not a dropdown");
  EXPECT_EQ(act(K::Type, {0, -200}, 0, "名字"), "");
  EXPECT_EQ(in->text(), "名字");

  // Covered: the press lands on the cover and the button under it stays unpressed.
  Node* cover = Box("Alert", Box("msgLayer", canvas, {720, 1280}), {720, 1280});
  // The image makes the cover take the hit. It has no control of its own, so both a press and
  // typing report that no control is there, and the earlier click count and text must survive.
  cover->AddComponent<Image>();
  EXPECT_EQ(act(K::Press, {0, 0}), "no control there");
  EXPECT_EQ(act(K::Type, {0, -200}, 0, "x"), "no control there");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(in->text(), "名字");
}

TEST_F(WebPageTest, ScrollDragsTheViewUnderThePoint) {
  Node* view = Box("view", layer, {200, 100});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  Node* content = Box("content", view, {200, 300});
  scroll->content = content;
  WebPage::Action a;
  a.kind = WebPage::Action::Kind::Scroll;
  a.point = {0, 0};
  a.amount = 100;  // half of the 200 that overflow
  EXPECT_EQ(WebPage::Apply(a), "");
  // The position runs from 1 at the top to 0 at the bottom. Content of 300 in a view of 100
  // overflows by 200, so moving 100 gives 1 - 100 / 200 = 0.5.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 0.5f);
  a.amount = 1000;
  EXPECT_EQ(WebPage::Apply(a), "");
  // An amount beyond the remaining distance stops at the bottom and still counts as success.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 0.0f);
  a.point = {300, 0};
  EXPECT_EQ(WebPage::Apply(a), "no scroll view there");
}

TEST(WebPageUpdates, ChangesCarryOnlyTheItemsThatDiffer) {
  WebPage::Updates u;
  json a = json::parse(R"({"items":[{"id":1,"p":"a"},{"id":2,"p":"b"}]})");
  ASSERT_TRUE(u.Take(a, ""));
  EXPECT_EQ(json::parse(u.full()),
            json::parse(R"({"order":[1,2],"set":[{"id":1,"p":"a"},{"id":2,"p":"b"}],"note":""})"));
  // With no earlier screen to compare against, the first change has to carry everything.
  EXPECT_EQ(u.change(), u.full());
  // The same screen with the same note yields false, meaning there is nothing new to send.
  EXPECT_FALSE(u.Take(a, ""));

  json b = json::parse(R"({"items":[{"id":2,"p":"B"},{"id":3,"p":"c"}]})");
  ASSERT_TRUE(u.Take(b, "no control there"));
  // Item 1 has gone, which shows only by its absence from "order". Item 2 is sent again because
  // its "p" went from "b" to "B", and item 3 because it is new.
  EXPECT_EQ(json::parse(u.change()),
            json::parse(R"({"order":[2,3],"set":[{"id":2,"p":"B"},{"id":3,"p":"c"}],"note":"no control there"})"));
  // Only the order moves: a change with nothing set.
  json c = json::parse(R"({"items":[{"id":3,"p":"c"},{"id":2,"p":"B"}]})");
  ASSERT_TRUE(u.Take(c, "no control there"));
  EXPECT_EQ(json::parse(u.change()), json::parse(R"({"order":[3,2],"set":[],"note":"no control there"})"));
  // The full form still holds both items although the last change set none, so a reader starting
  // from it needs no earlier changes.
  EXPECT_EQ(json::parse(u.full())["set"].size(), 2u);
}
