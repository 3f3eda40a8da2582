/*
 * Turns a resource kind and a name into a template path and creates the element from it. Both Load
 * forms end in the three-argument one, which takes the folder from GetPath, then resets the new
 * element's position and, for UI elements, its scale.
 */
#include "framework/core/ResourceManager.h"

#include "engine/Scene.h"
#include "engine/Template.h"

std::string ResourceManager::GetPath(ResourceType type) const {
  switch (type) {
    case ResourceType::Role: return "Role/";
    case ResourceType::Mon: return "Mon/";
    case ResourceType::Map: return "Map/";
    case ResourceType::Scene: return "Scene/";
    case ResourceType::Bag: return "Bag/";
    case ResourceType::Head: return "Home/Head/";
    case ResourceType::Forge: return "Home/";
    case ResourceType::NumContainer: return "Number/";
    case ResourceType::NumPic_1: return "Num/Type1/";
    case ResourceType::NumPic_2: return "Num/Type2/";
    case ResourceType::NumPic_3: return "Num/Type3/";
    case ResourceType::NumPicExt: return "Num/Ext/";
    case ResourceType::Battle: return "Battle/";
    case ResourceType::Skill: return "Skill/";
    case ResourceType::Buff: return "Skill/Buff/";
    case ResourceType::Message: return "Msg/";
    case ResourceType::Task: return "Task/";
    case ResourceType::Star: return "Home/Star/";
    // Root lands here: with no prefix, the name is the whole path.
    default: return "";
  }
}

engine::Node* ResourceManager::Load(ResourceType type, const std::string& name, engine::Node* parent) {
  // Kind Message with the name PowerChange loads Msg/PowerChange.
  engine::Node* n = engine::Templates::Load(GetPath(type) + name, parent);
  if (!n) return nullptr;
  n->localPosition = {0, 0, 0};
  SetRectTransformParam(n);
  return n;
}

engine::Node* ResourceManager::Load(ResourceType type, const std::string& name) {
  return Load(type, name, engine::Scene::Current().FindAnywhere("Canvas"));
}

void ResourceManager::SetRectTransformParam(engine::Node* element) {
  // Elements that are not rects keep the scale of their template.
  if (element && element->isRect) element->localScale = {1, 1, 1};
}
