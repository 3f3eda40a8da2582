#pragma once
#include "engine/Node.h"

namespace TransformHelpers {

// Destroys every child, from the last to the first.
inline void RemoveAllChildren(engine::Node* node) {
  if (!node) return;
  while (node->childCount() > 0) engine::Node::Destroy(node->GetChild(node->childCount() - 1));
}

// Switches every component of kind T under the node (the node included) on or off.
template <class T>
void EnableComponentsInChildren(engine::Node* node, bool on) {
  if (!node) return;
  for (T* c : node->GetComponentsInChildren<T>(true)) c->SetEnabled(on);
}

}  // namespace TransformHelpers
