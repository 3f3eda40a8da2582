/*
 * Checks the text layer under the save: the writer's escaping and punctuation, the parser's number
 * kinds and refusals, the digest helpers and the order of the registered sections. The writer
 * appends to a string the caller owns, and the parser fills a value and an error text that the
 * caller passes in. These cases need no running game, so they use plain tests without a fixture.
 */
#include "persistence/save/SaveJson.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Digest.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveSections.h"

namespace {

std::string Quoted(const std::string& s) {
  std::string out;
  JsonWriter::AppendString(out, s);
  return out;
}

TEST(JsonWriter, EscapesEveryCharacterOutsidePrintableAscii) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"abc ~/", R"("abc ~/")"},
      {"\"\\", R"("\"\\")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001F")"},
      {"\x7f", R"("\u007F")"},
      {"\xC3\xA9", R"("\u00E9")"},  // é
      {"勇者", R"("\u52C7\u8005")"},
      {"\xEF\xBF\xBF", R"("\uFFFF")"},
      {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},  // U+1F600 as a surrogate pair
      {"\xF4\x8F\xBF\xBF", R"("\uDBFF\uDFFF")"},  // U+10FFFF
      {"a\xFF"
       "b",
       R"("a\uFFFDb")"},  // a byte that is no character
      {"\xC0\xAF", R"("\uFFFD\uFFFD")"},  // overlong
      {"\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")"},  // an encoded surrogate
      {"\xE4\xB8", R"("\uFFFD\uFFFD")"},  // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.in), c.out) << c.out;
}

TEST(JsonWriter, WritesCompactlyWithCommasInPlace) {
  std::string out;
  JsonWriter w(out);
  w.BeginObject();
  w.Key("a");
  // The smallest 64-bit value has to be computed, since 9223372036854775808 without its sign does
  // not fit a signed literal.
  w.Int(-9223372036854775807 - 1);
  w.Key("b");
  // Empty containers inside the array show that a closed one counts as an element: the 2 after {}
  // still gets its comma.
  w.BeginArray();
  w.Null();
  w.BeginObject();
  w.EndObject();
  w.Int(2);
  w.BeginArray();
  w.EndArray();
  w.EndArray();
  w.Key("c");
  w.String("x");
  w.EndObject();
  EXPECT_EQ(out, R"({"a":-9223372036854775808,"b":[null,{},2,[]],"c":"x"})");
}

TEST(ParseJson, KeepsMembersInTextOrderAndNumbersInTheirForm) {
  JsonValue v;
  std::string error;
  ASSERT_TRUE(ParseJson(
      R"({"b":1,"a":-1,"b":18446744073709551615,"f":1.0,"e":1e2,"big":18446744073709551616,"s":"\u52C7"})", v, error))
      << error;
  // Both "b" members are kept and counted.
  ASSERT_EQ(v.members.size(), 7u);
  EXPECT_EQ(v.members[0].key, "b");
  EXPECT_EQ(v.members[1].key, "a");
  // Sign and spelling decide the kind: 1 is UInt and -1 is Int, while 1.0 and 1e2 are Float
  // although whole. 18446744073709551616 is one past the unsigned 64-bit range and falls back to
  // Float.
  EXPECT_EQ(v.members[0].value.kind, JsonValue::Kind::UInt);
  EXPECT_EQ(v.members[1].value.kind, JsonValue::Kind::Int);
  EXPECT_EQ(v.Find("b")->u, 18446744073709551615u) << "a name lookup sees the last of repeated keys";
  EXPECT_EQ(v.Find("f")->kind, JsonValue::Kind::Float);
  EXPECT_EQ(v.Find("e")->kind, JsonValue::Kind::Float);
  EXPECT_EQ(v.Find("big")->kind, JsonValue::Kind::Float);
  EXPECT_EQ(v.Find("s")->str, "勇");
}

TEST(ParseJson, RefusesMalformedAndTooDeepTexts) {
  const std::string bad[] = {"",
                             "{",
                             R"({"a":1,})",
                             R"({"a":1} x)",
                             R"({"a":"\uD800"})",  // a lone surrogate
                             "{\"a\":\"\xFF\"}",  // not UTF-8
                             R"({"a":01})",
                             R"({"a":NaN})",
                             "/*c*/{}",
                             std::string(65, '[') + std::string(65, ']'),
                             std::string(200000, '[')};
  for (const std::string& t : bad) {
    JsonValue v;
    std::string error;
    EXPECT_FALSE(ParseJson(t, v, error)) << t.substr(0, 40);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(v.IsNull()) << "nothing half-built is left";
  }
  // Exactly 64 nested arrays are accepted, which with the refused 65 above pins the depth limit
  // from both sides.
  JsonValue v;
  std::string error;
  EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']'), v, error)) << error;
}

TEST(Digest, Md5AndSha1AsLowerCaseHex) {
  EXPECT_EQ(engine::Digest::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(SaveDataModel::Encrypt("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The short code is the first 16 of the 32 hex digits.
  EXPECT_EQ(SaveDataModel::EncryptCode("abc"), "900150983cd24fb0");
  EXPECT_EQ(SaveDataModel::Sha1EncryptCode("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(SaveDataModel::Encrypt("勇者"), engine::Digest::Md5Hex("\xE5\x8B\x87\xE8\x80\x85"));
}

TEST(SaveSections, RegisteredInTheFixedKeyOrderAndOnlyOnce) {
  // Starting from 0 with a strict comparison demands an index of at least 1 for the first section
  // and rejects a repeated key.
  int32_t last = 0;
  for (const SaveSection& s : SaveSections::InOrder()) {
    int32_t at = SaveSections::KeyIndex(s.key);
    EXPECT_GT(at, last) << s.key;
    last = at;
  }
  EXPECT_FALSE(SaveSections::Register({"player", nullptr, nullptr})) << "a second player section";
  EXPECT_FALSE(SaveSections::Register({"vercode", nullptr, nullptr}));
  EXPECT_FALSE(SaveSections::Register({"dragon", nullptr, nullptr})) << "not a key of the save";
}

}  // namespace
