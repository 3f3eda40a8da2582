/*
 * Keeps the table of save sections in writing order and supplies the checks their readers use. A
 * check either returns the value in the form asked for or throws SaveFault with the name it was
 * given, so a reader needs no error paths of its own. Sections made of plain integer fields are
 * written and read here from a table, the read only queuing its assignments on the SaveLoad.
 */
#include "persistence/save/SaveSections.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"

namespace {
std::vector<SaveSection>& Registry() {
  // Built on first use, because sections can register from static initialisers, whose order across
  // files is not fixed, and never deleted, so it also outlasts static destruction.
  static auto* r = new std::vector<SaveSection>();
  return *r;
}

std::string Name(std::string_view what) { return "'" + std::string(what) + "'"; }
}  // namespace

int32_t SaveSections::KeyIndex(std::string_view key) {
  for (size_t i = 0; i < kKeyOrder.size(); ++i)
    if (kKeyOrder[i] == key) return static_cast<int32_t>(i);
  return -1;
}

bool SaveSections::Register(SaveSection s) {
  int32_t at = KeyIndex(s.key);
  if (at <= 0 || Find(s.key)) {
    engine::Log::Error("save section " + std::string(s.key) + " cannot be registered");
    return false;
  }
  auto& r = Registry();
  // Inserting before the first section with a higher index keeps the table sorted: with "goods"
  // (15) and "player" (30) present, "daily" (20) goes between them. The insert can move entries,
  // so a pointer from Find holds only until the next registration.
  auto pos = std::find_if(r.begin(), r.end(), [&](const SaveSection& o) { return KeyIndex(o.key) > at; });
  r.insert(pos, s);
  return true;
}

const std::vector<SaveSection>& SaveSections::InOrder() { return Registry(); }

const SaveSection* SaveSections::Find(std::string_view key) {
  for (const SaveSection& s : Registry())
    if (s.key == key) return &s;
  return nullptr;
}

namespace saveread {

int32_t Int32(const JsonValue& v, std::string_view what) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // The parser reports a number without a minus sign as UInt and a negative one as Int, so both
  // kinds must be accepted. 5.0 and 1e3 are Float and fail.
  if (v.kind == JsonValue::Kind::Int && v.i >= lo && v.i <= hi) return static_cast<int32_t>(v.i);
  if (v.kind == JsonValue::Kind::UInt && v.u <= static_cast<uint64_t>(hi)) return static_cast<int32_t>(v.u);
  throw SaveFault(Name(what) + " is not a 32-bit integer");
}

int64_t Int64(const JsonValue& v, std::string_view what) {
  if (v.kind == JsonValue::Kind::Int) return v.i;
  if (v.kind == JsonValue::Kind::UInt && v.u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return static_cast<int64_t>(v.u);
  throw SaveFault(Name(what) + " is not a 64-bit integer");
}

namespace {
int64_t InRange(int64_t x, std::string_view what, int64_t lo, int64_t hi) {
  if (x < lo || x > hi)
    throw SaveFault(Name(what) + " is " + std::to_string(x) + ", outside " + std::to_string(lo) + " to " +
                    std::to_string(hi));
  return x;
}
}  // namespace

int32_t Int32In(const JsonValue& v, std::string_view what, int64_t lo, int64_t hi) {
  return static_cast<int32_t>(InRange(Int32(v, what), what, lo, hi));
}

int64_t Int64In(const JsonValue& v, std::string_view what, int64_t lo, int64_t hi) {
  return InRange(Int64(v, what), what, lo, hi);
}

const std::string& Text(const JsonValue& v, std::string_view what) {
  if (v.kind != JsonValue::Kind::String) throw SaveFault(Name(what) + " is not a text");
  return v.str;
}

const JsonValue& Object(const JsonValue& v, std::string_view what) {
  if (!v.IsObject()) throw SaveFault(Name(what) + " is not an object");
  return v;
}

const JsonValue& Array(const JsonValue& v, std::string_view what) {
  if (!v.IsArray()) throw SaveFault(Name(what) + " is not an array");
  return v;
}

const JsonValue& Array(const JsonValue& v, std::string_view what, size_t maxItems) {
  const JsonValue& a = Array(v, what);
  if (a.items.size() > maxItems)
    throw SaveFault(Name(what) + " has " + std::to_string(a.items.size()) + " entries, more than play makes (" +
                    std::to_string(maxItems) + ")");
  return a;
}

const JsonValue& Required(const JsonValue& obj, std::string_view key, std::string_view what) {
  const JsonValue* v = Object(obj, what).Find(key);
  if (!v) throw SaveFault(Name(what) + " has no " + Name(key));
  return *v;
}

// Find gives null for a value that is no object, so unlike Required this does not throw.
const JsonValue* Optional(const JsonValue& obj, std::string_view key) { return obj.Find(key); }

}  // namespace saveread

void WriteIntFields(JsonWriter& w, std::span<const SaveIntField> fields) {
  w.BeginObject();
  for (const SaveIntField& f : fields) {
    w.Key(f.key);
    w.Int(f.get());
  }
  w.EndObject();
}

void WalkIntFields(const JsonValue& v, std::span<const SaveIntField> fields, SaveLoad& load, std::string_view section) {
  // Collected first and queued as one step, so a fault in a later field throws before this call
  // has queued anything. A known key repeated in the text is collected each time, and its last
  // value wins.
  std::vector<std::pair<void (*)(int64_t), int64_t>> values;
  saveread::Walk(v, section, [&](const std::string& key, const JsonValue& value) {
    for (const SaveIntField& f : fields) {
      if (f.key != key) continue;
      std::string what = std::string(section) + "." + key;
      // The width is checked here, before the setter casts to the field's type: 3000000000 passes
      // for an I64 field and throws for an I32 one.
      int64_t x = f.width == SaveInt::I64 ? saveread::Int64(value, what) : saveread::Int32(value, what);
      values.emplace_back(f.set, x);
      return;
    }
  });
  if (values.empty()) return;
  load.Then([values = std::move(values)] {
    for (auto& [set, x] : values) set(x);
  });
}
