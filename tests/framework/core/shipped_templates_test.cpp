#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Template.h"
#include "framework/core/Main.h"
#include "tests/support/TestSupport.h"

// Every template the game ships must build and bind to its components.
TEST(ShippedTemplates, EveryTemplateBinds) {
  testsupport::UseShippedData();
  Main* main = Main::BuildScene();
  for (const std::string& path : engine::Templates::All()) {
    auto r = engine::Templates::LoadChecked(path, main->winLayer);
    EXPECT_NE(r.node, nullptr) << path;
    for (auto& e : r.errors) ADD_FAILURE() << e;
    if (r.node) engine::Node::Destroy(r.node);
  }
}
