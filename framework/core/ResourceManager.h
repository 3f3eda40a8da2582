#pragma once
#include <string>

#include "engine/Node.h"
#include "framework/core/Singleton.h"

// The folder kind of a template or picture.
enum class ResourceType {
  Role = 0,
  Mon = 1,
  Map = 2,
  Scene = 3,
  Bag = 4,
  Head = 5,
  Forge = 6,
  NumContainer = 7,
  NumPic_1 = 8,
  NumPic_2 = 9,
  NumPic_3 = 10,
  NumPicExt = 11,
  Battle = 12,
  Skill = 13,
  Buff = 14,
  Message = 15,
  Task = 16,
  Star = 17,
  Root = 18,
};

class ResourceManager : public Singleton<ResourceManager> {
 public:
  std::string GetPath(ResourceType type) const;
  // Creates an element from the template at prefix + name under the parent; null (and nothing
  // created) when there is no such template.
  engine::Node* Load(ResourceType type, const std::string& name, engine::Node* parent);
  // The same, under the scene element named "Canvas".
  engine::Node* Load(ResourceType type, const std::string& name);
  void SetRectTransformParam(engine::Node* element);

  // The window pattern: loads the window (kind Root, a whole path) under the layer once and keeps
  // its component in `slot`; then shows it and brings it to the front. Null when it cannot be
  // made (no template, or no component T on its root).
  template <class T>
  T* OpenWindow(T*& slot, const std::string& path, engine::Node* layer) {
    if (!slot) {
      if (!layer) return nullptr;
      engine::Node* n = Load(ResourceType::Root, path, layer);
      slot = n ? n->GetComponent<T>() : nullptr;
      if (!slot) {
        if (n) engine::Node::Destroy(n);
        return nullptr;
      }
    }
    slot->node()->SetActive(true);
    slot->node()->SetAsLastSibling();
    return slot;
  }
};
