#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "persistence/save/SaveJson.h"

// A fault that fails the whole load: a required key missing, a value of the wrong JSON type or
// out of the range of its field. Readers throw it; ReadGame catches it.
class SaveFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a load will do once the whole text has been checked. Readers only check their value
// and queue steps here; they change no model. ReadGame runs the steps in file order after
// every section was checked, so a rejected save leaves every model as it was. A record that
// only looks up static data may be built while checking; whatever changes a model (a list
// setter, a record whose constructor draws a number from a counter, a field assignment)
// belongs in a step.
class SaveLoad {
 public:
  void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void Apply() {
    for (auto& s : steps_) s();
  }
  size_t size() const { return steps_.size(); }

 private:
  std::vector<std::function<void()>> steps_;
};

// One top-level key of the save: its writer (writes the key's value; null writes nothing, the
// key is left out) and its reader (gets the key's value, never null: the top level skips null
// values; checks it and queues the restore; null ignores the key).
struct SaveSection {
  std::string_view key;
  void (*write)(JsonWriter& w) = nullptr;
  void (*read)(const JsonValue& v, SaveLoad& load) = nullptr;
};

// The sections of the save, written in the fixed key order below whatever order they were
// registered in. A model's section is registered next to its writer and reader:
//   SAVE_SECTION(player, "player", &SaveDataModel::SaveGameModel, &SaveDataModel::ParseGameModel);
// Keys of models not built are simply not registered: they are not written, and a save that
// holds them loads with those keys ignored.
class SaveSections {
 public:
  // Every top-level key in writing order; "vercode" is written by the save itself.
  static constexpr std::array<std::string_view, 53> kKeyOrder = {
      "vercode",  "version",      "localcav",     "localconsume", "lkey",  "pkey",          "name",   "accType",
      "accName",  "pwd",          "sg",           "gametime",     "time",  "auto_id",       "status", "goods",
      "box",      "guaji",        "consume_init", "achievement",  "daily", "vipDaily",      "main",   "consume",
      "daily_ts", "daily_reward", "sign",         "invest",       "gift",  "drop",          "player", "equip",
      "forge",    "hero",         "team",         "map",          "tower", "boss",          "shop",   "advert",
      "set",      "vip",          "mystery",      "dun_mystery",  "mmk",   "activity_gift", "bronze", "rein",
      "exchange", "activity",     "limit",        "dungeon",      "talent"};

  // Position of a key in kKeyOrder, or -1.
  static int32_t KeyIndex(std::string_view key);
  // Adds a section; false (and logged) for a key outside kKeyOrder, for "vercode" and for a
  // key registered before.
  static bool Register(SaveSection s);
  // The registered sections in key order.
  static const std::vector<SaveSection>& InOrder();
  static const SaveSection* Find(std::string_view key);
};

#define SAVE_SECTION(name, key, writer, reader) \
  [[maybe_unused]] static const bool save_section_##name = ::SaveSections::Register({key, writer, reader})

// Reading values. Each throws SaveFault, naming `what`, when the value does not fit.
namespace saveread {
// A JSON integer within the signed 32-bit range.
int32_t Int32(const JsonValue& v, std::string_view what);
// A JSON integer within the signed 64-bit range.
int64_t Int64(const JsonValue& v, std::string_view what);
// The same within [lo, hi]: a value that play never writes (a level below 1 or above the cap, a
// negative count) is a damaged save.
int32_t Int32In(const JsonValue& v, std::string_view what, int64_t lo, int64_t hi);
int64_t Int64In(const JsonValue& v, std::string_view what, int64_t lo, int64_t hi);
// A JSON string.
const std::string& Text(const JsonValue& v, std::string_view what);
// The value itself, when it is an object / an array.
const JsonValue& Object(const JsonValue& v, std::string_view what);
const JsonValue& Array(const JsonValue& v, std::string_view what);
// An array of at most maxItems elements: a list far longer than play makes is a damaged save
// (each entry would cost the game: a cell, a subscription, a step of a loop).
const JsonValue& Array(const JsonValue& v, std::string_view what, size_t maxItems);
// A named member that must be present (its value may be null).
const JsonValue& Required(const JsonValue& obj, std::string_view key, std::string_view what);
// A named member when present; null when absent.
const JsonValue* Optional(const JsonValue& obj, std::string_view key);
// The walked form: every member of the object in text order, null values skipped.
template <class F>
void Walk(const JsonValue& v, std::string_view what, F&& visit) {
  for (const auto& [key, value] : Object(v, what).members)
    if (!value.IsNull()) visit(key, value);
}
}  // namespace saveread

// Sections of plain integer fields, written in table order and read in the walked form.
// A field is a static member (`&AdvertModel::shop_num`) or a member of a singleton model
// (`&GameModel::gold`); its width comes from its type and is the same for writing and reading,
// so every value the game writes loads back.
enum class SaveInt { I32, I64 };

struct SaveIntField {
  std::string_view key;
  SaveInt width;
  int64_t (*get)();
  void (*set)(int64_t);
};

namespace savefield {
template <class M>
struct MemberClass;
template <class T, class C>
struct MemberClass<T C::*> {
  using type = C;
};

template <auto P>
auto& Ref() {
  if constexpr (std::is_member_object_pointer_v<decltype(P)>) return MemberClass<decltype(P)>::type::Ist().*P;
  else return *P;
}

template <auto P>
using ValueOf = std::remove_cvref_t<decltype(Ref<P>())>;
}  // namespace savefield

template <auto P>
constexpr SaveIntField IntField(std::string_view key) {
  using V = savefield::ValueOf<P>;
  static_assert(std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>);
  return {key, std::is_same_v<V, int32_t> ? SaveInt::I32 : SaveInt::I64,
          [] { return static_cast<int64_t>(savefield::Ref<P>()); },
          [](int64_t v) { savefield::Ref<P>() = static_cast<V>(v); }};
}

void WriteIntFields(JsonWriter& w, std::span<const SaveIntField> fields);
// Walks the object: each known key is checked for its width and queued; others are ignored.
void WalkIntFields(const JsonValue& v, std::span<const SaveIntField> fields, SaveLoad& load, std::string_view section);
