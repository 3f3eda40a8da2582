// libFuzzer target of the browser view's messages: the input is the body of one POST /action,
// parsed and, when accepted, carried out on a small screen (a button, a dropdown, an input field
// and a scroll view); then the screen is encoded for the page, typed text and all. A crash or a
// sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/lib/WebPage.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

namespace {

Node* Box(const std::string& name, Node* parent, Vec2 size, Vec2 pos = {}) {
  Node* n = Node::Create(name, parent);
  n->isRect = true;
  n->size = size;
  n->localPosition = {pos.x, pos.y, 0};
  return n;
}

WebPage::Encoder* encoder = nullptr;
InputField* input = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::UsePrivateFolders("web-action");
  Node* canvas = Box("Canvas", nullptr, {720, 1280});
  Node* layer = Box("winLayer", canvas, {720, 1280});
  Node* btn = Box("okBtn", layer, {200, 80});
  btn->AddComponent<Image>();
  btn->AddComponent<Button>();
  Node* dd = Box("dd", layer, {200, 80}, {0, 200});
  dd->AddComponent<Dropdown>()->options = {"a", "b", "c"};
  input = Box("in", layer, {200, 80}, {0, -200})->AddComponent<InputField>();
  Node* view = Box("view", layer, {200, 100}, {0, 400});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = Box("content", view, {200, 300});
  Text* label = Box("label", layer, {300, 60}, {0, -400})->AddComponent<Text>();
  label->text = "<color=#00ff00>ok</color>";
  encoder = new WebPage::Encoder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  WebPage::Action a;
  std::string error;
  if (WebPage::ParseAction(body, a, error)) (void)WebPage::Apply(a);
  (void)encoder->Encode();
  (void)WebPage::TextRuns(body, {1, 1, 1, 1}, 24);
  input->SetText("", false);
  return 0;
}
