// libFuzzer target of the template reader: the input is read as a template file is (JSON, then
// built and bound under an inactive parent, as the start-up check does, with includes of the
// shipped templates), then removed. A crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
engine::Node* holder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::UsePrivateFolders("template");
  holder = engine::Node::Create("__template_fuzz");
  holder->SetActive(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  engine::TemplateResult r = engine::Templates::Build(j, holder, "fuzz");
  if (r.node) engine::Node::Destroy(r.node);
  engine::Scene::Current().FlushDestroyed();
  return 0;
}
