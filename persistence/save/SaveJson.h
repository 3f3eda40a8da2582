#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The save file's own compact JSON writer. The integrity code is a digest of the text, so the
// text is fixed byte for byte: no white space; in strings the quote and the backslash are
// escaped, backspace, tab, line feed, form feed and carriage return use their two-character
// escapes, and every other character outside printable ASCII (32 to 126) is written as \u and
// four upper-case hex digits (a character beyond U+FFFF as its UTF-16 surrogate pair). Text is
// read as UTF-8; a byte that does not form a valid UTF-8 character stands for U+FFFD.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // A member's key; its value follows with one of the value calls.
  void Key(std::string_view key);
  void Int(int64_t v);
  void String(std::string_view utf8);
  void Null();

  // Appends the quoted, escaped string.
  static void AppendString(std::string& out, std::string_view utf8);

 private:
  void BeforeValue();
  void Separate();
  std::string& out_;
  std::vector<char> first_;  // per open container: no member written yet
  bool afterKey_ = false;
};

// A parsed JSON value. Objects keep every member in text order, repeated keys included.
// Numbers keep the form the text gave them: an integer that fits 64 bits signed (Int) or
// unsigned (UInt), anything else (a fraction, an exponent, a larger integer) as Float.
struct JsonMember;

class JsonValue {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  std::string str;
  std::vector<JsonValue> items;  // Array
  std::vector<JsonMember> members;  // Object

  bool IsNull() const { return kind == Kind::Null; }
  bool IsObject() const { return kind == Kind::Object; }
  bool IsArray() const { return kind == Kind::Array; }
  // The value of the last member with that key (as a reader keyed by name sees it), or null
  // when there is none or this is no object.
  const JsonValue* Find(std::string_view key) const;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

// Parses a whole JSON text (strict: one value, no comments, UTF-8 checked). Containers nest at
// most `maxDepth` deep, so that a hostile text cannot exhaust the stack of whoever walks or
// frees the tree. False, with the reason in `error`, on any fault.
bool ParseJson(std::string_view text, JsonValue& out, std::string& error, size_t maxDepth = 64);
