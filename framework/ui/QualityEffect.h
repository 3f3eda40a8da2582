#pragma once
#include <cstdint>
#include <string>

#include "engine/Node.h"
#include "framework/core/ResourceManager.h"

// The glow of an orange or better item in a cell: template "UI/Effect/UI_<colour>" under the
// cell, made again when the colour changes, shown; `at` places a newly made glow.
inline void ShowQualityEffect(engine::Node*& effect, int32_t& oldColor, int32_t color, engine::Node* parent,
                              const engine::Vec3* at = nullptr) {
  if (effect && oldColor != color) {
    engine::Node::Destroy(effect);
    effect = nullptr;
  }
  oldColor = color;
  if (!effect) {
    effect = ResourceManager::Ist().Load(ResourceType::Root, "UI/Effect/UI_" + std::to_string(color), parent);
    if (!effect) return;
    if (at) effect->localPosition = *at;
  }
  effect->SetActive(true);
}
