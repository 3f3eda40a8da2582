#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

// A rectangle on the reference canvas: x grows to the right, y upwards, the origin is the
// centre of the scene's roots (the 720 x 1280 canvas).
struct Rect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool empty() const { return !(xMax > xMin && yMax > yMin); }
  bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  Rect Intersect(const Rect& o) const;
  Vec2 center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool operator==(const Rect&) const = default;
};

// What a press at a point of the screen reaches, as on a touch screen.
//
// Placement: a node's centre is its parent's centre plus its local position (times the
// parents' scale); its size is its rect size times its scale (a node that is not a rect has no
// size). A layout group places its shown children as its layout pass does (whether or not the
// pass has run since they changed): by their top-left corners from the group's top-left corner,
// grid cells at the cell size; the group is as tall as its content. A scroll view's content
// (its child) hangs from the top-left corner of the view, as wide as the view when it has no
// width of its own, and moves with the scroll position.
//
// Draw order: roots in order, children above their parent, later siblings above earlier ones.
// A press reaches the topmost raycast target under the point: an enabled image with raycast
// on, or the node of an enabled control (button, toggle, dropdown, input field). The press
// goes to the nearest enabled control at or above that node; a control that is not
// interactable takes the press and does nothing. Parts of a node outside an enclosing scroll
// view, or outside the canvas, are not drawn and cannot be hit.
namespace Pointer {

// The screen: the reference canvas, centred at the origin.
inline constexpr Rect kCanvas{-360, -640, 360, 640};

enum class Block {
  None,  // pressable
  Inactive,  // the control or one of its parents is hidden, or the control is disabled
  NotInteractable,  // shown but switched off
  OffScreen,  // nothing of it is on screen (outside the canvas or scrolled out of view)
  Covered,  // something drawn above it takes every press
};

struct Check {
  Block block = Block::None;
  Vec2 point;  // where a player would press it (when pressable)
  const Node* coveredBy = nullptr;  // the raycast target over it (when covered)
};

Rect RectOf(const Node* n);
// The part of RectOf a player can see: clipped by the enclosing scroll views and the canvas.
Rect VisibleRectOf(const Node* n);
// The topmost raycast target under the point, or null.
Node* TargetAt(Vec2 p);
// The control (Button, Toggle, Dropdown or InputField component) a press at p reaches, or
// null when it reaches none or one that is not interactable (which takes the press).
Behaviour* ControlAt(Vec2 p);
// Whether a player could press the control now, and where: its centre when that reaches it,
// else the middle of the largest part of it that nothing else covers.
Check CheckPress(const Behaviour* control);
// A tap at p: clicks the button or flips the toggle it reaches. Returns the control reached
// (null when none); a dropdown or an input field is only reached, the caller then picks or types.
Behaviour* PressAt(Vec2 p);

// "covered by msgLayer/Alert" and the like, for refusals.
std::string Describe(const Check& c);

}  // namespace Pointer
}  // namespace engine
