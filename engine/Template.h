#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Node.h"

namespace engine {

// Binds a component's fields to nodes of its template. A field binds to the node the template
// names for it, or else to the first descendant with the field's name (the component's own
// node when the name matches it).
class Binder {
 public:
  Binder(Node* root, const nlohmann::json& fields, std::string context)
      : root_(root), fields_(fields), context_(std::move(context)) {}

  // Required: a missing node or widget is an error.
  template <class T>
  void Bind(const std::string& field, T*& out) {
    out = Resolve<T>(field, true);
  }
  // Optional: left null when missing.
  template <class T>
  void Optional(const std::string& field, T*& out) {
    out = Resolve<T>(field, false);
  }
  // Plain values given in the template's "fields" object; left as they are when absent.
  void Value(const std::string& field, int& out);
  void Value(const std::string& field, float& out);
  void Value(const std::string& field, bool& out);
  void Value(const std::string& field, std::string& out);
  void Value(const std::string& field, std::vector<std::string>& out);

  // The value the template gives for a field, or null: for fields of a shape the readers above
  // do not cover. A component that reads one reports what is wrong with Fail.
  const nlohmann::json* Raw(const std::string& field) const;
  void Fail(const std::string& field, const std::string& why);

  const std::vector<std::string>& errors() const { return errors_; }
  Node* root() const { return root_; }

 private:
  Node* FindNode(const std::string& field) const;
  template <class T>
  T* Resolve(const std::string& field, bool required) {
    Node* n = FindNode(field);
    if constexpr (std::is_same_v<T, Node>) {
      if (!n && required) Fail(field, "no node");
      return n;
    } else {
      T* c = n ? n->GetComponent<T>() : nullptr;
      if (!c && required) Fail(field, n ? "node has no such widget or component" : "no node");
      return c;
    }
  }

  Node* root_;
  const nlohmann::json& fields_;
  std::string context_;
  std::vector<std::string> errors_;
};

// What a component bound from a template implements.
class Bindable {
 public:
  virtual ~Bindable() = default;
  virtual void Bind(Binder& b) {}
};

// Game components register by name so templates can create them.
class ComponentRegistry {
 public:
  using Factory = std::function<Behaviour*(Node*)>;
  static void Register(const std::string& name, Factory f);
  static bool Has(const std::string& name);
  static Behaviour* Create(const std::string& name, Node* node);
  static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) {
    ComponentRegistry::Register(name, [](Node* n) -> Behaviour* { return n->AddComponent<T>(); });
  }
};

// Place in one source file of a component class: REGISTER_COMPONENT(UILogin);
#define REGISTER_COMPONENT(T) static ::engine::ComponentRegistrar<T> registrar_##T(#T)

// The path of a template the game loads by name (a window, a cell, a popup). Declared at
// namespace scope beside the code that loads it, it lists the path from start-up on, so that the
// template checks name one that is missing or does not bind before any screen needs it.
class TemplatePath {
 public:
  explicit TemplatePath(const char* path);
  const std::string& str() const { return path_; }
  operator const std::string&() const { return path_; }
  // Every declared path, sorted, each once.
  static std::vector<std::string> All();

 private:
  std::string path_;
};

struct TemplateResult {
  Node* node = nullptr;
  std::vector<std::string> errors;
};

// UI templates: JSON files under <data>/templates/<path>.json.
//
// A node is an object with "name", and optionally "active", "pos" [x,y,z], "scale" [x,y,z],
// "rot", "size" [w,h] (which makes it a UI rectangle), widget objects ("Text", "Image",
// "Button", "Toggle", "Dropdown", "InputField", "ScrollRect", "Layout", "Animator", "Audio",
// "Camera", "SkeletalFigure", "Body2D", "DamageNumber": one reader each in Template.cpp, which
// also lists the keys each may hold), "components" (a list of {"type": name, "fields": {field:
// path or value}}) and "children" (a list of nodes). A node with "template": path is that
// template's root, with the node's other keys ("name", "pos", ...) replacing the root's; includes
// nest at most nine deep. Errors name the place: the context, then the node path. A template
// file is read and parsed once, on its first load, and kept for the life of the process.
class Templates {
 public:
  static std::string PathFor(const std::string& path);
  static bool Exists(const std::string& path);
  // Builds the template under the parent. Null when there is no template at the path, or when
  // the file cannot be read as a template (the error is logged); nothing is created then.
  static Node* Load(const std::string& path, Node* parent);
  // The same, and reports every binding error instead of only logging it.
  static TemplateResult LoadChecked(const std::string& path, Node* parent);
  // Every template path (relative, without ".json") under the data folder.
  static std::vector<std::string> All();
  // Checks the templates of the data folder: every declared TemplatePath exists, and it and
  // every template file build and bind. Each is built under an inactive parent, so no component
  // wakes, then removed. One line per fault, naming the template.
  static std::vector<std::string> Check();
  // Builds a node tree from JSON (for tests and generated cells).
  static TemplateResult Build(const nlohmann::json& j, Node* parent, const std::string& context);
};

}  // namespace engine
