/*
 * Turns save data into JSON text and JSON text back into a tree of values. On the way out, calls
 * append straight to the caller's string, while a stack with one flag per open container decides
 * where commas go; calls must nest properly, since an End call pops the entry its Begin call
 * pushed. On the way in, ParseJson lets the nlohmann parser fire events at a builder, which hangs
 * each value under the container on top of its own stack and stops the parse at the first fault.
 */
#include "persistence/save/SaveJson.h"

#include <charconv>
#include <exception>

#include <nlohmann/json.hpp>

// Writes the comma owed before a member or element and marks the container as no longer empty. At
// the root the stack is empty and no comma is due.
void JsonWriter::Separate() {
  if (first_.empty()) return;
  if (!first_.back()) out_ += ',';
  first_.back() = 0;
}

void JsonWriter::BeforeValue() {
  // After Key the comma has already been dealt with, so the member's value must not ask for
  // another: Key("a"), Int(1), Key("b"), Int(2) gives "a":1,"b":2.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  Separate();
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  first_.push_back(1);
}

void JsonWriter::EndObject() {
  first_.pop_back();
  out_ += '}';
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  first_.push_back(1);
}

void JsonWriter::EndArray() {
  first_.pop_back();
  out_ += ']';
}

void JsonWriter::Key(std::string_view key) {
  Separate();
  AppendString(out_, key);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::Int(int64_t v) {
  BeforeValue();
  // The longest 64-bit value, -9223372036854775808, takes 20 characters; to_chars adds no
  // terminator, so r.ptr marks the end.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  AppendString(out_, utf8);
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

namespace {
bool Cont(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point of the UTF-8 character at s[i] and its length; length 0 for a byte that does
// not begin a valid character (overlong forms, surrogates and values above U+10FFFF are not).
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
  // Reads past the end give 0, which is no continuation byte, so a character cut off by the end of
  // the text fails the checks below.
  auto at = [&](size_t k) -> unsigned char { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
  unsigned char c = at(0);
  if (c >= 0xC2 && c <= 0xDF) {
    if (!Cont(at(1))) return 0;
    cp = (uint32_t{c} & 0x1F) << 6 | (at(1) & 0x3F);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    unsigned char c1 = at(1);
    // The range of the second byte depends on the first: after E0 anything below A0 would be an
    // overlong form, after ED anything above 9F a surrogate. E2 82 AC passes and gives 0x2000 |
    // 0x80 | 0x2C = 0x20AC.
    unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    if (c1 < lo || c1 > hi || !Cont(at(2))) return 0;
    cp = (uint32_t{c} & 0x0F) << 12 | (uint32_t{c1} & 0x3F) << 6 | (at(2) & 0x3F);
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    unsigned char c1 = at(1);
    // The same narrowing for four bytes: F0 needs at least 90 to reach U+10000, and F4 at most 8F
    // to stay within U+10FFFF.
    unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    if (c1 < lo || c1 > hi || !Cont(at(2)) || !Cont(at(3))) return 0;
    cp = (uint32_t{c} & 0x07) << 18 | (uint32_t{c1} & 0x3F) << 12 | (uint32_t{at(2)} & 0x3F) << 6 | (at(3) & 0x3F);
    return 4;
  }
  return 0;
}

void AppendU(std::string& out, uint32_t unit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  char buf[6] = {
      '\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
  out.append(buf, 6);
}

bool Plain(unsigned char c) { return c >= 32 && c <= 126 && c != '"' && c != '\\'; }
}  // namespace

void JsonWriter::AppendString(std::string& out, std::string_view s) {
  out += '"';
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    size_t run = i;
    while (run < n && Plain(static_cast<unsigned char>(s[run]))) ++run;
    out.append(s.data() + i, run - i);
    i = run;
    if (i >= n) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\b':
        out += "\\b";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\f':
        out += "\\f";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      default: break;
    }
    if (c < 0x80) {
      AppendU(out, c);
      ++i;
      continue;
    }
    uint32_t cp = 0;
    size_t len = DecodeUtf8(s, i, cp);
    // Just the one bad byte is consumed, so decoding resumes at the next: a text ending in E2 82
    // yields two U+FFFD.
    if (len == 0) {
      cp = 0xFFFD;
      len = 1;
    }
    if (cp >= 0x10000) {
      // U+1F600 becomes 0xF600 here; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
      // give DE00.
      cp -= 0x10000;
      AppendU(out, 0xD800 + (cp >> 10));
      AppendU(out, 0xDC00 + (cp & 0x3FF));
    } else {
      AppendU(out, cp);
    }
    i += len;
  }
  out += '"';
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  // Searching from the back makes a repeated key yield its last value: {"a":1,"a":2} gives 2. The
  // pointer leads into this tree and is valid no longer than it.
  for (size_t k = members.size(); k-- > 0;)
    if (members[k].key == key) return &members[k].value;
  return nullptr;
}

namespace {
using njson = nlohmann::json;

// Builds a JsonValue tree from the parser's events. Objects are plain member lists, so that a
// text with many keys costs linear time, and the nesting is bounded.
class TreeBuilder {
 public:
  TreeBuilder(JsonValue& root, size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() { return Put(JsonValue{}) != nullptr; }
  bool boolean(bool v) {
    JsonValue j;
    j.kind = JsonValue::Kind::Bool;
    j.boolean = v;
    return Put(std::move(j)) != nullptr;
  }
  bool number_integer(njson::number_integer_t v) {
    JsonValue j;
    j.kind = JsonValue::Kind::Int;
    j.i = v;
    return Put(std::move(j)) != nullptr;
  }
  bool number_unsigned(njson::number_unsigned_t v) {
    JsonValue j;
    j.kind = JsonValue::Kind::UInt;
    j.u = v;
    return Put(std::move(j)) != nullptr;
  }
  bool number_float(njson::number_float_t v, const njson::string_t&) {
    JsonValue j;
    j.kind = JsonValue::Kind::Float;
    j.d = v;
    return Put(std::move(j)) != nullptr;
  }
  bool string(njson::string_t& v) {
    JsonValue j;
    j.kind = JsonValue::Kind::String;
    j.str = std::move(v);
    return Put(std::move(j)) != nullptr;
  }
  bool binary(njson::binary_t&) { return Fail("binary value"); }
  bool start_object(std::size_t) { return Open(JsonValue::Kind::Object); }
  bool key(njson::string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return Open(JsonValue::Kind::Array); }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& e) {
    return Fail(std::string(e.what()));
  }

  std::string error;

 private:
  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
  bool Open(JsonValue::Kind kind) {
    // Checked before the container is placed: with a limit of 2, [[1]] parses and the third
    // bracket of [[[1]]] fails.
    if (stack_.size() >= maxDepth_) return Fail("nested deeper than " + std::to_string(maxDepth_));
    JsonValue j;
    j.kind = kind;
    JsonValue* v = Put(std::move(j));
    if (!v) return false;
    stack_.push_back(v);
    return true;
  }
  // Places a value into the open container (or as the root); the containers below the top of
  // the stack do not grow while it is open, so the pointers on the stack stay valid.
  JsonValue* Put(JsonValue v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    JsonValue* top = stack_.back();
    if (top->kind == JsonValue::Kind::Array) {
      top->items.push_back(std::move(v));
      return &top->items.back();
    }
    top->members.push_back(JsonMember{std::move(key_), std::move(v)});
    key_.clear();
    return &top->members.back().value;
  }

  JsonValue& root_;
  size_t maxDepth_;
  std::vector<JsonValue*> stack_;
  std::string key_;
};
}  // namespace

bool ParseJson(std::string_view text, JsonValue& out, std::string& error, size_t maxDepth) {
  out = JsonValue{};
  TreeBuilder b(out, maxDepth);
  bool ok = false;
  // Malformed text arrives through parse_error and a false result; an exception, such as a failed
  // allocation, is turned into the same outcome.
  try {
    ok = njson::sax_parse(text.begin(), text.end(), &b);
  } catch (const std::exception& e) {
    b.error = e.what();
    ok = false;
  }
  if (!ok) {
    error = b.error.empty() ? "malformed JSON" : b.error;
    // Drops what was built before the fault, so the caller gets a null value and not half a tree.
    out = JsonValue{};
  }
  return ok;
}
