#include "engine/Template.h"

#include <filesystem>
#include <set>

#include "engine/Figures.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ResetHooks.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

namespace engine {

using nlohmann::json;

// ---- Binder ----

Node* Binder::FindNode(const std::string& field) const {
  if (fields_.is_object()) {
    auto it = fields_.find(field);
    if (it != fields_.end() && it->is_string()) {
      std::string path = it->get<std::string>();
      return path.empty() || path == "." ? root_ : root_->Find(path);
    }
  }
  if (root_->name() == field) return root_;
  return root_->FindDeep(field);
}

void Binder::Fail(const std::string& field, const std::string& why) {
  errors_.push_back(context_ + ": field '" + field + "': " + why);
}

namespace {
const json* FieldValue(const json& fields, const std::string& f) {
  if (!fields.is_object()) return nullptr;
  auto it = fields.find(f);
  return it == fields.end() ? nullptr : &*it;
}
}  // namespace

void Binder::Value(const std::string& field, int& out) {
  if (auto* v = FieldValue(fields_, field)) {
    if (v->is_number_integer()) out = v->get<int>();
    else Fail(field, "not an integer");
  }
}
void Binder::Value(const std::string& field, float& out) {
  if (auto* v = FieldValue(fields_, field)) {
    if (v->is_number()) out = v->get<float>();
    else Fail(field, "not a number");
  }
}
void Binder::Value(const std::string& field, bool& out) {
  if (auto* v = FieldValue(fields_, field)) {
    if (v->is_boolean()) out = v->get<bool>();
    else Fail(field, "not a boolean");
  }
}
void Binder::Value(const std::string& field, std::string& out) {
  if (auto* v = FieldValue(fields_, field)) {
    if (v->is_string()) out = v->get<std::string>();
    else Fail(field, "not a text");
  }
}
void Binder::Value(const std::string& field, std::vector<std::string>& out) {
  if (auto* v = FieldValue(fields_, field)) {
    if (!v->is_array()) return Fail(field, "not a list");
    out.clear();
    for (auto& e : *v) {
      if (!e.is_string()) return Fail(field, "not a list of texts");
      out.push_back(e.get<std::string>());
    }
  }
}

// ---- Registry ----

namespace {
std::map<std::string, ComponentRegistry::Factory>& Registry() {
  static auto* r = new std::map<std::string, ComponentRegistry::Factory>();
  return *r;
}
}  // namespace

void ComponentRegistry::Register(const std::string& name, Factory f) { Registry()[name] = std::move(f); }
bool ComponentRegistry::Has(const std::string& name) { return Registry().count(name) > 0; }
Behaviour* ComponentRegistry::Create(const std::string& name, Node* node) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second(node);
}
std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

// ---- Building ----

namespace {

struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Vec3 ReadVec3(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) throw BuildError(where + ": expected [x, y] or [x, y, z]");
  for (auto& e : j)
    if (!e.is_number()) throw BuildError(where + ": expected numbers");
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

Color ReadColor(const json& j, const std::string& where) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        auto hex = [&](size_t i) {
          try {
            return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f;
          } catch (...) {
            throw BuildError(where + ": bad colour " + s);
          }
        };
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
      }
    }
    throw BuildError(where + ": bad colour " + s);
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (auto& e : j)
      if (!e.is_number()) throw BuildError(where + ": bad colour");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  }
  throw BuildError(where + ": bad colour");
}

template <class T>
T Get(const json& obj, const char* key, T def, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  try {
    return it->get<T>();
  } catch (const json::exception&) {
    throw BuildError(where + ": '" + key + "' has the wrong type");
  }
}

void CheckKeys(const json& obj, std::initializer_list<const char*> keys, const std::string& where) {
  if (!obj.is_object()) throw BuildError(where + ": expected an object");
  std::set<std::string> allowed(keys.begin(), keys.end());
  for (auto& [k, v] : obj.items())
    if (!allowed.count(k)) throw BuildError(where + ": unknown key '" + k + "'");
}

struct Pending {
  Node* node;
  Behaviour* comp;
  json fields;
  std::string context;
};

const json* CachedTemplate(const std::string& path, std::string& error);

Node* BuildNode(const json& in, Node* parent, const std::string& where, std::vector<Pending>& pending,
                std::vector<std::pair<ScrollRect*, std::string>>& scrolls, int depth = 0) {
  // A node may stand for another template ("template": path); its other keys override the
  // included root's.
  if (in.is_object() && in.contains("template")) {
    if (depth > 8) throw BuildError(where + ": templates include each other too deeply");
    if (!in["template"].is_string()) throw BuildError(where + ": 'template' must be a path");
    std::string error;
    const json* base = CachedTemplate(in["template"].get<std::string>(), error);
    if (!base) throw BuildError(where + ": " + error);
    json merged = *base;
    for (auto& [k, v] : in.items())
      if (k != "template") merged[k] = v;
    return BuildNode(merged, parent, where, pending, scrolls, depth + 1);
  }
  const json& j = in;
  CheckKeys(j, {"name", "active", "pos", "scale", "rot", "size", "Text", "Image", "Button", "Toggle", "Dropdown",
                "InputField", "ScrollRect", "Layout", "Animator", "Audio", "Camera", "Skeleton", "Rigidbody2D",
                "DamageNumber", "components", "children"},
            where);
  std::string name = Get<std::string>(j, "name", "", where);
  if (name.empty()) throw BuildError(where + ": node without a name");
  std::string here = where + "/" + name;
  Node* n = Node::Create(name, parent);
  n->SetActive(Get<bool>(j, "active", true, here));
  if (j.contains("pos")) n->localPosition = ReadVec3(j["pos"], here + ".pos");
  if (j.contains("scale")) n->localScale = ReadVec3(j["scale"], here + ".scale");
  n->localRotation = Get<float>(j, "rot", 0.0f, here);
  if (j.contains("size")) {
    Vec3 s = ReadVec3(j["size"], here + ".size");
    n->isRect = true;
    n->size = {s.x, s.y};
  }
  if (j.contains("Text")) {
    const json& w = j["Text"];
    CheckKeys(w, {"text", "fontSize", "color"}, here + ".Text");
    auto* t = n->AddComponent<Text>();
    t->text = Get<std::string>(w, "text", "", here);
    t->fontSize = Get<int>(w, "fontSize", 24, here);
    if (w.contains("color")) t->color = ReadColor(w["color"], here + ".Text.color");
  }
  if (j.contains("Image")) {
    const json& w = j["Image"];
    CheckKeys(w, {"sprite", "fill", "color", "raycast"}, here + ".Image");
    auto* im = n->AddComponent<Image>();
    im->sprite = Get<std::string>(w, "sprite", "", here);
    im->fillAmount = Get<float>(w, "fill", 1.0f, here);
    im->raycastTarget = Get<bool>(w, "raycast", true, here);
    if (w.contains("color")) im->color = ReadColor(w["color"], here + ".Image.color");
  }
  if (j.contains("Button")) {
    const json& w = j["Button"];
    CheckKeys(w, {"interactable"}, here + ".Button");
    n->AddComponent<Button>()->interactable = Get<bool>(w, "interactable", true, here);
  }
  if (j.contains("Toggle")) {
    const json& w = j["Toggle"];
    CheckKeys(w, {"interactable", "isOn"}, here + ".Toggle");
    auto* t = n->AddComponent<Toggle>();
    t->interactable = Get<bool>(w, "interactable", true, here);
    t->SetIsOn(Get<bool>(w, "isOn", false, here), false);
  }
  if (j.contains("Dropdown")) {
    const json& w = j["Dropdown"];
    CheckKeys(w, {"interactable", "options", "value"}, here + ".Dropdown");
    auto* d = n->AddComponent<Dropdown>();
    d->interactable = Get<bool>(w, "interactable", true, here);
    d->options = Get<std::vector<std::string>>(w, "options", {}, here);
    d->SetValue(Get<int>(w, "value", 0, here), false);
  }
  if (j.contains("InputField")) {
    const json& w = j["InputField"];
    CheckKeys(w, {"interactable", "text", "placeholder", "limit"}, here + ".InputField");
    auto* f = n->AddComponent<InputField>();
    f->interactable = Get<bool>(w, "interactable", true, here);
    f->placeholder = Get<std::string>(w, "placeholder", "", here);
    f->characterLimit = Get<int>(w, "limit", 0, here);
    f->SetText(Get<std::string>(w, "text", "", here), false);
  }
  if (j.contains("ScrollRect")) {
    const json& w = j["ScrollRect"];
    CheckKeys(w, {"content", "vertical", "horizontal"}, here + ".ScrollRect");
    auto* s = n->AddComponent<ScrollRect>();
    s->vertical = Get<bool>(w, "vertical", true, here);
    s->horizontal = Get<bool>(w, "horizontal", false, here);
    scrolls.push_back({s, Get<std::string>(w, "content", "", here)});
  }
  if (j.contains("Layout")) {
    const json& w = j["Layout"];
    CheckKeys(w, {"kind", "cell", "spacing", "columns", "fitText"}, here + ".Layout");
    auto* l = n->AddComponent<LayoutGroup>();
    std::string kind = Get<std::string>(w, "kind", "vertical", here);
    if (kind == "grid") l->kind = LayoutGroup::Kind::Grid;
    else if (kind == "vertical") l->kind = LayoutGroup::Kind::Vertical;
    else if (kind == "horizontal") l->kind = LayoutGroup::Kind::Horizontal;
    else throw BuildError(here + ".Layout: unknown kind " + kind);
    if (w.contains("cell")) {
      Vec3 c = ReadVec3(w["cell"], here + ".Layout.cell");
      l->cellSize = {c.x, c.y};
    }
    if (w.contains("spacing")) {
      Vec3 c = ReadVec3(w["spacing"], here + ".Layout.spacing");
      l->spacing = {c.x, c.y};
    }
    l->constraintCount = Get<int>(w, "columns", 0, here);
    l->childControlHeight = Get<bool>(w, "fitText", false, here);
  }
  if (j.contains("Animator")) {
    const json& w = j["Animator"];
    CheckKeys(w, {"state", "length"}, here + ".Animator");
    auto* a = n->AddComponent<Animator>();
    a->state = Get<std::string>(w, "state", "", here);
    a->stateLength = Get<float>(w, "length", 1.0f, here);
  }
  if (j.contains("Audio")) {
    const json& w = j["Audio"];
    CheckKeys(w, {"clip", "loop", "mute"}, here + ".Audio");
    auto* a = n->AddComponent<AudioSource>();
    a->clip = Get<std::string>(w, "clip", "", here);
    a->loop = Get<bool>(w, "loop", false, here);
    a->mute = Get<bool>(w, "mute", false, here);
  }
  if (j.contains("Camera")) {
    const json& w = j["Camera"];
    CheckKeys(w, {"main", "width", "height"}, here + ".Camera");
    auto* c = n->AddComponent<Camera>();
    c->isMain = Get<bool>(w, "main", true, here);
    c->pixelWidth = Get<int>(w, "width", 720, here);
    c->pixelHeight = Get<int>(w, "height", 1280, here);
  }
  if (j.contains("Skeleton")) {
    const json& w = j["Skeleton"];
    CheckKeys(w, {"data", "skin", "animation", "loop", "length"}, here + ".Skeleton");
    auto* sk = n->AddComponent<SkeletonAnimation>();
    std::string data = Get<std::string>(w, "data", "", here);
    if (!data.empty()) sk->skeletonDataAsset = SkeletonDataAsset::Load(data);
    sk->initialSkinName = Get<std::string>(w, "skin", "", here);
    sk->animationName = Get<std::string>(w, "animation", "", here);
    sk->loop = Get<bool>(w, "loop", true, here);
    sk->animationLength = Get<float>(w, "length", 1.0f, here);
  }
  if (j.contains("Rigidbody2D")) {
    const json& w = j["Rigidbody2D"];
    CheckKeys(w, {"gravity"}, here + ".Rigidbody2D");
    auto* rb = n->AddComponent<Rigidbody2D>();
    rb->gravityScale = Get<float>(w, "gravity", 1.0f, here);
  }
  if (j.contains("DamageNumber")) {
    const json& w = j["DamageNumber"];
    CheckKeys(w, {"color", "lifetime", "digits"}, here + ".DamageNumber");
    auto* dn = n->AddComponent<DamageNumber>();
    if (w.contains("color")) dn->color = ReadColor(w["color"], here + ".DamageNumber.color");
    dn->lifetime = Get<float>(w, "lifetime", 1.0f, here);
    dn->digits = Get<int>(w, "digits", 0, here);
  }
  if (j.contains("components")) {
    if (!j["components"].is_array()) throw BuildError(here + ": 'components' must be a list");
    for (auto& c : j["components"]) {
      CheckKeys(c, {"type", "fields"}, here + ".components");
      std::string type = Get<std::string>(c, "type", "", here);
      Behaviour* b = ComponentRegistry::Create(type, n);
      if (!b) throw BuildError(here + ": unknown component '" + type + "'");
      pending.push_back({n, b, c.value("fields", json::object()), here + " " + type});
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) throw BuildError(here + ": 'children' must be a list");
    for (auto& c : j["children"]) BuildNode(c, n, here, pending, scrolls, depth);
  }
  return n;
}

std::map<std::string, json>& Cache() {
  static auto* c = new std::map<std::string, json>();
  return *c;
}

const json* CachedTemplate(const std::string& path, std::string& error) {
  if (!Templates::Exists(path)) {
    error = "no template '" + path + "'";
    return nullptr;
  }
  std::string file = Templates::PathFor(path);
  auto& cache = Cache();
  auto it = cache.find(file);
  if (it == cache.end()) {
    auto text = Files::ReadText(file);
    json j = text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
    if (j.is_discarded()) {
      error = file + ": not valid JSON";
      return nullptr;
    }
    it = cache.emplace(file, std::move(j)).first;
  }
  return &it->second;
}

}  // namespace

TemplateResult Templates::Build(const json& j, Node* parent, const std::string& context) {
  TemplateResult res;
  // Built under an inactive holder, so that components wake only once every field is bound.
  Node* holder = Node::Create("__template");
  holder->SetActive(false);
  std::vector<Pending> pending;
  std::vector<std::pair<ScrollRect*, std::string>> scrolls;
  Node* built = nullptr;
  try {
    built = BuildNode(j, holder, context, pending, scrolls);
  } catch (const BuildError& e) {
    res.errors.push_back(e.what());
  } catch (const json::exception& e) {
    res.errors.push_back(context + ": " + e.what());
  }
  if (!built || !res.errors.empty()) {
    Node::Destroy(holder);
    return res;
  }
  for (auto& [s, path] : scrolls) {
    s->content = path.empty() ? nullptr : s->node()->Find(path);
    if (!path.empty() && !s->content) res.errors.push_back(context + ": scroll content '" + path + "' not found");
  }
  for (auto& p : pending) {
    if (auto* bindable = dynamic_cast<Bindable*>(p.comp)) {
      Binder b(p.node, p.fields, p.context);
      bindable->Bind(b);
      res.errors.insert(res.errors.end(), b.errors().begin(), b.errors().end());
    }
  }
  built->SetParent(parent, true);
  Node::Destroy(holder);
  res.node = built;
  return res;
}

std::string Templates::PathFor(const std::string& path) { return Files::DataDir() + "/templates/" + path + ".json"; }

bool Templates::Exists(const std::string& path) {
  if (path.empty() || path.find("..") != std::string::npos) return false;
  return std::filesystem::is_regular_file(PathFor(path));
}

TemplateResult Templates::LoadChecked(const std::string& path, Node* parent) {
  TemplateResult res;
  if (!Exists(path)) return res;
  std::string error;
  const json* j = CachedTemplate(path, error);
  if (!j) {
    res.errors.push_back(error);
    return res;
  }
  return Build(*j, parent, path);
}

Node* Templates::Load(const std::string& path, Node* parent) {
  TemplateResult r = LoadChecked(path, parent);
  for (auto& e : r.errors) Log::Error("template " + e);
  return r.node;
}

std::vector<std::string> Templates::All() {
  std::vector<std::string> out;
  std::filesystem::path root = Files::DataDir() + "/templates";
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return out;
  for (auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    auto rel = std::filesystem::relative(e.path(), root).replace_extension("");
    out.push_back(rel.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Between tests: templates are read from their files again (a test may write its own).
namespace {
const bool kResetHooked = ResetHooks::Add([] { Cache().clear(); });
}  // namespace

}  // namespace engine
