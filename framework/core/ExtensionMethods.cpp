/*
 * Resets a node's transform and turns UI positions into world points; GetWorldPosition passes an
 * element's position on to ScreenPosToWorldPos.
 */
#include "framework/core/ExtensionMethods.h"

#include <cmath>

namespace ExtensionMethods {

void ResetTransformation(engine::Node* node) {
  if (!node) return;
  node->localRotation = 0;
  if (node->parent()) {
    float pr = node->parent()->WorldRotation();
    // Minus the parent's rotation cancels what the node inherits: under 30 it gets -30.
    node->localRotation = -pr;
  }
  node->localScale = {1, 1, 1};
  node->SetWorldPosition({0, 0, 0});
}

engine::Vec3 ScreenPosToWorldPos(engine::Vec2 point, engine::Camera* camera, float depth) {
  if (!camera) camera = engine::Camera::main();
  if (!camera) return {};
  if (std::isnan(point.x) || std::isnan(point.y)) return {};
  // The camera counts y upwards: at pixelHeight 1280, y 100 becomes 1180.
  return camera->ScreenToWorldPoint({point.x, static_cast<float>(camera->pixelHeight) - point.y, depth});
}

engine::Vec3 GetWorldPosition(engine::Node* element, engine::Camera* camera, float depth) {
  if (!camera) camera = engine::Camera::main();
  if (!element || !camera) return {};
  engine::Vec3 c = element->WorldPosition();
  return ScreenPosToWorldPos({c.x, c.y}, camera, depth);
}

}  // namespace ExtensionMethods
