/*
 * Turns JSON templates into live node trees and binds component fields to nodes inside them. A
 * load takes the parsed JSON from a cache, and Build walks it under an inactive holder, adding
 * nodes, widgets and components while it queues scroll content paths and component fields. Those
 * queues are worked off once the whole tree stands, so a field may point to a node built later
 * than its component. A structural fault throws and discards the tree, whereas a binding fault is
 * collected and the tree is kept.
 */
#include "engine/Template.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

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
      // An empty path or "." means the component's own node. The result of Find is returned as it
      // is, so a mistyped path is not covered up by another node that happens to bear the field's
      // name.
      return path.empty() || path == "." ? root_ : root_->Find(path);
    }
  }
  if (root_->name() == field) return root_;
  return root_->FindDeep(field);
}

// Errors are gathered instead of thrown, so one pass can report several bad fields. With the
// context "login/Panel UILogin" an entry reads "login/Panel UILogin: field 'ok': no node".
void Binder::Fail(const std::string& field, const std::string& why) {
  errors_.push_back(context_ + ": field '" + field + "': " + why);
}

namespace {
// Points into the fields object, so the result lives only as long as that object. A JSON null is
// still a present value: it yields a non-null pointer, and the typed readers then report it.
const json* FieldValue(const json& fields, const std::string& f) {
  if (!fields.is_object()) return nullptr;
  auto it = fields.find(f);
  return it == fields.end() ? nullptr : &*it;
}
}  // namespace

const json* Binder::Raw(const std::string& field) const { return FieldValue(fields_, field); }

// A value of the wrong type is reported and out keeps what it held, so the component's default
// survives. The test is strict: 3 is accepted, while 3.0 is parsed as a floating-point number and
// refused.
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
// Created on first use, because registrars are static objects in other source files and the order
// in which those are initialised is not fixed. It is never deleted, so it also outlasts static
// destructors.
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

// Reads "#RRGGBB", "#RRGGBBAA" or a list of three or four numbers. Hex pairs are divided by 255,
// so "#FF8000" gives 1, about 0.502 and 0, with alpha 1 because none is given; list numbers are
// taken unscaled.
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

// An absent key yields the default. Conversion follows the JSON library, which turns one kind of
// number into another, so 12.7 read as an int becomes 12; Binder::Value is stricter. A failed
// conversion is rethrown as a BuildError because that carries the place in the template.
template <class T>
T GetValue(const json& obj, const char* key, T def, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  try {
    return it->get<T>();
  } catch (const json::exception&) {
    throw BuildError(where + ": '" + key + "' has the wrong type");
  }
}

using KeyList = std::vector<std::string_view>;

void CheckKeys(const json& obj, const KeyList& allowed, const std::string& where) {
  if (!obj.is_object()) throw BuildError(where + ": expected an object");
  for (auto& [k, v] : obj.items())
    if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
      throw BuildError(where + ": unknown key '" + k + "'");
}

// A component waiting for its Bind call. The fields are a copy, since the JSON they come from may
// be a merged include that is gone once BuildNode returns.
struct Pending {
  Node* node;
  Behaviour* comp;
  json fields;
  std::string context;
};

// What a build gathers for the pass after the tree stands: components to bind, and scroll views
// whose content is a path inside the tree.
struct BuildState {
  std::vector<Pending> pending;
  std::vector<std::pair<ScrollRect*, std::string>> scrolls;
};

// One widget object of a node ("Text": {...}) as its reader sees it. A value of the wrong type
// is reported at the node; a malformed colour or vector at the widget's own key.
struct WidgetIn {
  const json& w;
  Node* node;
  const std::string& here;
  std::string_view key;
  BuildState& state;

  template <class T>
  T Get(const char* k, T def) const {
    return GetValue<T>(w, k, std::move(def), here);
  }
  bool Has(const char* k) const { return w.contains(k); }
  std::string At(const char* k) const { return here + "." + std::string(key) + "." + k; }
  Color ColorAt(const char* k) const { return ReadColor(w.at(k), At(k)); }
  Vec2 Vec2At(const char* k) const {
    Vec3 v = ReadVec3(w.at(k), At(k));
    return {v.x, v.y};
  }
};

struct WidgetReader {
  std::string_view key;  // the node's key for the widget
  KeyList keys;  // what the widget's object may hold
  void (*read)(const WidgetIn&);
};

// One reader per widget. A node's widgets are added in the order of this table.
const std::vector<WidgetReader>& WidgetReaders() {
  static const auto* table = new std::vector<WidgetReader>{
      {"Text",
       {"text", "fontSize", "color"},
       [](const WidgetIn& in) {
         auto* t = in.node->AddComponent<Text>();
         t->text = in.Get<std::string>("text", "");
         t->fontSize = in.Get<int>("fontSize", 24);
         if (in.Has("color")) t->color = in.ColorAt("color");
       }},
      {"Image",
       {"sprite", "fill", "color", "raycast"},
       [](const WidgetIn& in) {
         auto* im = in.node->AddComponent<Image>();
         im->sprite = in.Get<std::string>("sprite", "");
         im->fillAmount = in.Get<float>("fill", 1.0f);
         im->raycastTarget = in.Get<bool>("raycast", true);
         if (in.Has("color")) im->color = in.ColorAt("color");
       }},
      {"Button",
       {"interactable"},
       [](const WidgetIn& in) { in.node->AddComponent<Button>()->interactable = in.Get<bool>("interactable", true); }},
      {"Toggle",
       {"interactable", "isOn"},
       [](const WidgetIn& in) {
         auto* t = in.node->AddComponent<Toggle>();
         t->interactable = in.Get<bool>("interactable", true);
         t->SetIsOn(in.Get<bool>("isOn", false), false);
       }},
      {"Dropdown",
       {"interactable", "options", "value"},
       [](const WidgetIn& in) {
         auto* d = in.node->AddComponent<Dropdown>();
         d->interactable = in.Get<bool>("interactable", true);
         d->options = in.Get<std::vector<std::string>>("options", {});
         // Must follow the options, because SetValue clamps to their count. With the list still
         // empty, a value of 2 would end up as 0.
         d->SetValue(in.Get<int>("value", 0), false);
       }},
      {"InputField",
       {"interactable", "text", "placeholder", "limit"},
       [](const WidgetIn& in) {
         auto* f = in.node->AddComponent<InputField>();
         f->interactable = in.Get<bool>("interactable", true);
         f->placeholder = in.Get<std::string>("placeholder", "");
         f->characterLimit = in.Get<int>("limit", 0);
         // Must follow the limit, because SetText cuts the text to characterLimit as it stands at
         // the time of the call.
         f->SetText(in.Get<std::string>("text", ""), false);
       }},
      {"ScrollRect",
       {"content", "vertical", "horizontal"},
       [](const WidgetIn& in) {
         auto* s = in.node->AddComponent<ScrollRect>();
         s->vertical = in.Get<bool>("vertical", true);
         s->horizontal = in.Get<bool>("horizontal", false);
         // Only the path is stored, since the node's children are not built yet at this point;
         // Build looks it up later, starting from this node.
         in.state.scrolls.push_back({s, in.Get<std::string>("content", "")});
       }},
      {"Layout",
       {"kind", "cell", "spacing", "columns", "fitText"},
       [](const WidgetIn& in) {
         auto* l = in.node->AddComponent<LayoutGroup>();
         std::string kind = in.Get<std::string>("kind", "vertical");
         if (kind == "grid") l->kind = LayoutGroup::Kind::Grid;
         else if (kind == "vertical") l->kind = LayoutGroup::Kind::Vertical;
         else if (kind == "horizontal") l->kind = LayoutGroup::Kind::Horizontal;
         else throw BuildError(in.here + ".Layout: unknown kind " + kind);
         if (in.Has("cell")) l->cellSize = in.Vec2At("cell");
         if (in.Has("spacing")) l->spacing = in.Vec2At("spacing");
         l->constraintCount = in.Get<int>("columns", 0);
         l->childControlHeight = in.Get<bool>("fitText", false);
       }},
      {"Animator",
       {"state", "length"},
       [](const WidgetIn& in) {
         auto* a = in.node->AddComponent<Animator>();
         a->state = in.Get<std::string>("state", "");
         a->stateLength = in.Get<float>("length", 1.0f);
       }},
      {"Audio",
       {"clip", "loop", "mute"},
       [](const WidgetIn& in) {
         auto* a = in.node->AddComponent<AudioSource>();
         a->clip = in.Get<std::string>("clip", "");
         a->loop = in.Get<bool>("loop", false);
         a->mute = in.Get<bool>("mute", false);
       }},
      {"Camera",
       {"main", "width", "height"},
       [](const WidgetIn& in) {
         auto* c = in.node->AddComponent<Camera>();
         // Defaults to true, and a camera marked so takes over as the main one when it wakes. A
         // template for a secondary camera has to say "main": false.
         c->isMain = in.Get<bool>("main", true);
         c->pixelWidth = in.Get<int>("width", 720);
         c->pixelHeight = in.Get<int>("height", 1280);
       }},
      {"SkeletalFigure",
       {"data", "skin", "animation", "loop", "length"},
       [](const WidgetIn& in) {
         auto* sk = in.node->AddComponent<SkeletalFigure>();
         std::string data = in.Get<std::string>("data", "");
         if (!data.empty()) sk->data = SkeletonData::Load(data);
         sk->startSkin = in.Get<std::string>("skin", "");
         sk->startAnimation = in.Get<std::string>("animation", "");
         sk->loop = in.Get<bool>("loop", true);
         sk->animationLength = in.Get<float>("length", 1.0f);
       }},
      {"Body2D",
       {"gravity"},
       [](const WidgetIn& in) { in.node->AddComponent<Body2D>()->gravityScale = in.Get<float>("gravity", 1.0f); }},
      {"DamageNumber",
       {"color", "lifetime", "digits"},
       [](const WidgetIn& in) {
         auto* dn = in.node->AddComponent<DamageNumber>();
         if (in.Has("color")) dn->color = in.ColorAt("color");
         dn->lifetime = in.Get<float>("lifetime", 1.0f);
         dn->digits = in.Get<int>("digits", 0);
       }},
  };
  return *table;
}

// The keys a node may have: its own and one per widget.
const KeyList& NodeKeys() {
  // Derived from the reader table, so a widget added there is accepted as a node key without a
  // change here. The views stay valid because the table is never freed.
  static const auto* keys = [] {
    auto* k = new KeyList{"name", "active", "pos", "scale", "rot", "size", "components", "children"};
    for (const WidgetReader& r : WidgetReaders()) k->push_back(r.key);
    return k;
  }();
  return *keys;
}

// The parsed template at the path, read from its file once; null with the error when there is
// none (`missing` set) or it is not JSON.
const json* CachedTemplate(const std::string& path, std::string& error, bool* missing = nullptr);

// Creates one node and then recurses into its children, adding the node's name to the place at
// each step. The node hangs under its parent from the moment it is created, so whatever exists
// when an error is thrown is reachable from Build's holder and is destroyed with it.
Node* BuildNode(const json& in, Node* parent, const std::string& where, BuildState& state, int depth = 0) {
  // A node may stand for another template ("template": path); its other keys override the
  // included root's.
  if (in.is_object() && in.contains("template")) {
    // depth counts includes, not tree levels. Children receive it unchanged instead of starting at
    // 0 again, so a template that includes itself through a child is stopped here and does not
    // recurse forever.
    if (depth > 8) throw BuildError(where + ": templates include each other too deeply");
    if (!in["template"].is_string()) throw BuildError(where + ": 'template' must be a path");
    std::string error;
    const json* base = CachedTemplate(in["template"].get<std::string>(), error);
    if (!base) throw BuildError(where + ": " + error);
    // A copy, so that the cached template stays as read. Keys are replaced whole: an include with
    // its own "children" drops the base's list. If the base is itself an include, its "template"
    // key remains in the copy and the next call resolves it.
    json merged = *base;
    for (auto& [k, v] : in.items())
      if (k != "template") merged[k] = v;
    return BuildNode(merged, parent, where, state, depth + 1);
  }
  const json& j = in;
  CheckKeys(j, NodeKeys(), where);
  std::string name = GetValue<std::string>(j, "name", "", where);
  if (name.empty()) throw BuildError(where + ": node without a name");
  std::string here = where + "/" + name;
  Node* n = Node::Create(name, parent);
  n->SetActive(GetValue<bool>(j, "active", true, here));
  if (j.contains("pos")) n->localPosition = ReadVec3(j["pos"], here + ".pos");
  if (j.contains("scale")) n->localScale = ReadVec3(j["scale"], here + ".scale");
  n->localRotation = GetValue<float>(j, "rot", 0.0f, here);
  if (j.contains("size")) {
    Vec3 s = ReadVec3(j["size"], here + ".size");
    n->isRect = true;
    n->size = {s.x, s.y};
  }
  for (const WidgetReader& r : WidgetReaders()) {
    auto w = j.find(r.key);
    if (w == j.end()) continue;
    CheckKeys(*w, r.keys, here + "." + std::string(r.key));
    r.read(WidgetIn{*w, n, here, r.key, state});
  }
  if (j.contains("components")) {
    if (!j["components"].is_array()) throw BuildError(here + ": 'components' must be a list");
    for (auto& c : j["components"]) {
      CheckKeys(c, {"type", "fields"}, here + ".components");
      std::string type = GetValue<std::string>(c, "type", "", here);
      Behaviour* b = ComponentRegistry::Create(type, n);
      if (!b) throw BuildError(here + ": unknown component '" + type + "'");
      state.pending.push_back({n, b, c.value("fields", json::object()), here + " " + type});
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) throw BuildError(here + ": 'children' must be a list");
    for (auto& c : j["children"]) BuildNode(c, n, here, state, depth);
  }
  return n;
}

// A std::map keeps the addresses of its entries when others are inserted. Build works on a
// reference into the cache while nested includes add templates to it, so a container that moves
// its entries would break it.
std::map<std::string, json>& Cache() {
  static auto* c = new std::map<std::string, json>();
  return *c;
}

const json* CachedTemplate(const std::string& path, std::string& error, bool* missing) {
  std::string file = Templates::PathFor(path);
  auto& cache = Cache();
  auto it = cache.find(file);
  if (it == cache.end()) {
    // The disk is consulted only for a path that is not cached yet. Failures are not stored, so a
    // later load tries again.
    if (!Templates::Exists(path)) {
      error = "no template '" + path + "'";
      if (missing) *missing = true;
      return nullptr;
    }
    auto text = Files::ReadText(file);
    // With exceptions off, a parse error yields a discarded value. An unreadable file is given the
    // same value, so both end in the one error below.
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
  BuildState state;
  Node* built = nullptr;
  try {
    built = BuildNode(j, holder, context, state);
  } catch (const BuildError& e) {
    res.errors.push_back(e.what());
  } catch (const json::exception& e) {
    res.errors.push_back(context + ": " + e.what());
  }
  // A failed build leaves nothing behind: the holder takes the partial tree with it. Errors found
  // further down keep the tree, so a result can hold both a node and errors.
  if (!built || !res.errors.empty()) {
    Node::Destroy(holder);
    return res;
  }
  for (auto& [s, path] : state.scrolls) {
    s->content = path.empty() ? nullptr : s->node()->Find(path);
    if (!path.empty() && !s->content) res.errors.push_back(context + ": scroll content '" + path + "' not found");
  }
  for (auto& p : state.pending) {
    // Components that do not implement Bindable are passed over here. For the others, the Binder
    // refers to the fields held in this entry, so it must not outlive the loop pass.
    if (auto* bindable = dynamic_cast<Bindable*>(p.comp)) {
      Binder b(p.node, p.fields, p.context);
      bindable->Bind(b);
      res.errors.insert(res.errors.end(), b.errors().begin(), b.errors().end());
    }
  }
  // Moving the tree out must come before the holder is destroyed. Active nodes can wake from here
  // on, with their components' fields already bound.
  built->SetParent(parent, true);
  Node::Destroy(holder);
  res.node = built;
  return res;
}

std::string Templates::PathFor(const std::string& path) { return Files::DataDir() + "/templates/" + path + ".json"; }

bool Templates::Exists(const std::string& path) {
  // Two dots anywhere refuse the path, so that it cannot climb out of the templates folder by
  // parent steps; a name such as "a..b" is refused too.
  if (path.empty() || path.find("..") != std::string::npos) return false;
  return std::filesystem::is_regular_file(PathFor(path));
}

// A missing template gives a null node and no errors. That is how a caller tells it from a file
// that exists but is faulty.
TemplateResult Templates::LoadChecked(const std::string& path, Node* parent) {
  TemplateResult res;
  std::string error;
  bool missing = false;
  const json* j = CachedTemplate(path, error, &missing);
  if (!j) {
    if (!missing) res.errors.push_back(error);
    return res;
  }
  return Build(*j, parent, path);
}

Node* Templates::Load(const std::string& path, Node* parent) {
  TemplateResult r = LoadChecked(path, parent);
  for (auto& e : r.errors) Log::Error("template " + e);
  return r.node;
}

namespace {
std::vector<std::string>& DeclaredPaths() {
  static auto* paths = new std::vector<std::string>();
  return *paths;
}
}  // namespace

TemplatePath::TemplatePath(const char* path) : path_(path) { DeclaredPaths().push_back(path_); }

std::vector<std::string> TemplatePath::All() {
  std::vector<std::string> out = DeclaredPaths();
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<std::string> Templates::Check() {
  std::vector<std::string> faults;
  Node* holder = Node::Create("__template_check");
  holder->SetActive(false);
  auto check = [&](const std::string& path) {
    TemplateResult r = LoadChecked(path, holder);
    for (auto& e : r.errors) faults.push_back(path + ": " + e);
    if (!r.node && r.errors.empty()) faults.push_back(path + ": cannot be built");
    if (r.node) Node::Destroy(r.node);
  };
  // Sorted by All, as the binary search below requires. A declared path found in this list is left
  // to the second loop, so it is built once and its faults are not listed twice.
  std::vector<std::string> files = All();
  for (const std::string& path : TemplatePath::All()) {
    if (!Exists(path)) faults.push_back(path + ": no template (" + PathFor(path) + ")");
    else if (!std::binary_search(files.begin(), files.end(), path)) check(path);
  }
  for (const std::string& path : files) check(path);
  Node::Destroy(holder);
  return faults;
}

std::vector<std::string> Templates::All() {
  std::vector<std::string> out;
  std::filesystem::path root = Files::DataDir() + "/templates";
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return out;
  for (auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    // Cuts the path down to the form in which code declares it: templates/ui/Login.json becomes
    // "ui/Login", with forward slashes on every platform.
    auto rel = std::filesystem::relative(e.path(), root).replace_extension("");
    out.push_back(rel.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Between tests: templates are read from their files again (a test may write its own).
namespace {
// Runs at start-up through the initialiser of this constant. The registry and the declared paths
// are left alone, since static objects filled them once and would not do so again. Pointers into
// the cache end with the clear.
const bool kResetHooked = ResetHooks::Add([] { Cache().clear(); });
}  // namespace

}  // namespace engine
