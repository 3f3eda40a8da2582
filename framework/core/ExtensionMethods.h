#pragma once
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace ExtensionMethods {

// World position (0, 0, 0), no rotation, local scale 1.
void ResetTransformation(engine::Node* node);
// A screen point (y running downwards) to a world point through the camera (the main camera
// when none is given); (0, 0, 0) without a camera or for a point that is not a number.
engine::Vec3 ScreenPosToWorldPos(engine::Vec2 point, engine::Camera* camera, float depth);
// The centre of a UI element's world bounds through ScreenPosToWorldPos.
engine::Vec3 GetWorldPosition(engine::Node* element, engine::Camera* camera, float depth);

}  // namespace ExtensionMethods
