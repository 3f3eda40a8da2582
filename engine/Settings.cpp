/*
 * Keeps the settings as one JSON tree for the whole process. Files are merged into it and single
 * keys written over it, so whatever is loaded later wins. The typed getters share Lookup and
 * return the caller's default when a key is missing or holds another type.
 */
#include "engine/Settings.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ResetHooks.h"

namespace engine {
using nlohmann::json;
namespace {
json& Root() {
  static json* r = new json(json::object());
  return *r;
}
// Walks one dotted part at a time: "time.host" finds "time" in the root, then "host" inside it.
// Null when a part is missing or its parent is not an object.
const json* Lookup(const std::string& key) {
  const json* cur = &Root();
  size_t pos = 0;
  while (true) {
    size_t dot = key.find('.', pos);
    std::string part = key.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(part);
    if (it == cur->end()) return nullptr;
    cur = &*it;
    if (dot == std::string::npos) return cur;
    pos = dot + 1;
  }
}
// Objects merge key by key, anything else is replaced whole: {"a":{"x":1,"y":2}} with
// {"a":{"y":3}} keeps x at 1 and sets y to 3, while an array is not joined to the old one.
void MergeInto(json& dst, const json& src) {
  for (auto& [k, v] : src.items()) {
    if (v.is_object() && dst.contains(k) && dst[k].is_object()) MergeInto(dst[k], v);
    else dst[k] = v;
  }
}
}  // namespace

bool Settings::LoadDefaults() {
  std::string file = Files::DataDir() + "/settings.json";
  auto text = Files::ReadText(file);
  if (!text) {
    Log::Warn("no settings file " + file);
    return false;
  }
  // With exceptions off, bad JSON comes back as a discarded value, which is no object either, so
  // one check covers both cases.
  json j = json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    Log::Error("settings file " + file + " is not a JSON object");
    return false;
  }
  MergeInto(Root(), j);
  return true;
}

bool Settings::LoadOverride(const std::string& file, std::string& error) {
  auto text = Files::ReadText(file);
  if (!text) {
    error = "cannot read settings file " + file;
    return false;
  }
  json j = json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    error = "settings file " + file + " is not a JSON object";
    return false;
  }
  MergeInto(Root(), j);
  return true;
}

bool Settings::SetFromArg(const std::string& arg, std::string& error) {
  // Splits at the first '=', so the value may contain more of them; an empty key is refused.
  size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "expected key=value, got '" + arg + "'";
    return false;
  }
  std::string value = arg.substr(eq + 1);
  // "n=80" stores a number and "n=abc", which does not parse, the text abc.
  json v = json::parse(value, nullptr, false);
  Set(arg.substr(0, eq), v.is_discarded() ? json(value) : v);
  return true;
}

void Settings::Set(const std::string& key, json value) {
  json* cur = &Root();
  size_t pos = 0;
  while (true) {
    size_t dot = key.find('.', pos);
    std::string part = key.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
    // A plain value in the path gives way: setting "a.b" while a is 5 drops the 5. Parts just
    // created below are null and become objects here too.
    if (!cur->is_object()) *cur = json::object();
    if (dot == std::string::npos) {
      (*cur)[part] = std::move(value);
      return;
    }
    cur = &(*cur)[part];
    pos = dot + 1;
  }
}

void Settings::Clear() { Root() = json::object(); }
bool Settings::Has(const std::string& key) { return Lookup(key) != nullptr; }

std::string Settings::String(const std::string& key, const std::string& def) {
  const json* v = Lookup(key);
  if (v && v->is_string()) return v->get<std::string>();
  // A number given where text is expected (--set group=12345) reads as its digits.
  if (v && v->is_number_integer()) return v->dump();
  return def;
}
// Takes only numbers stored as integers: 3.0 gives the default here, though Number accepts it.
int64_t Settings::Int(const std::string& key, int64_t def) {
  const json* v = Lookup(key);
  return v && v->is_number_integer() ? v->get<int64_t>() : def;
}
double Settings::Number(const std::string& key, double def) {
  const json* v = Lookup(key);
  return v && v->is_number() ? v->get<double>() : def;
}
bool Settings::Bool(const std::string& key, bool def) {
  const json* v = Lookup(key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}
const json& Settings::All() { return Root(); }

// Between tests: no settings until they are loaded again.
namespace {
const bool kResetHooked = ResetHooks::Add([] { Settings::Clear(); });
}  // namespace

}  // namespace engine
