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

  // Creates a window once: loads it (kind Root, a whole path) under the layer and keeps its
  // component in `slot`; later calls return the kept one. Null when it cannot be made (no
  // template, or no component T on its root: the loaded element is then removed again).
  template <class T>
  T* EnsureWindow(T*& slot, const std::string& path, engine::Node* layer) {
    if (slot || !layer) return slot;
    engine::Node* n = Load(ResourceType::Root, path, layer);
    slot = n ? n->GetComponent<T>() : nullptr;
    if (!slot && n) engine::Node::Destroy(n);
    return slot;
  }

  // The window pattern of managers and single dialogs: EnsureWindow, then show the window and
  // bring it to the front of its layer.
  template <class T>
  T* OpenWindow(T*& slot, const std::string& path, engine::Node* layer) {
    if (!EnsureWindow(slot, path, layer)) return nullptr;
    slot->node()->SetActive(true);
    slot->node()->SetAsLastSibling();
    return slot;
  }
};
