#pragma once
#include <cstddef>
#include <string>
#include <string_view>

class JsonValue;

// The longest nickname, in UTF-16 code units.
inline constexpr size_t kMaxNameLength = 20;

// A reply value as the configuration's authenticator takes it: written compactly, then every
// escape turned back into its character (engine::UnescapeJsonText, as the game server does).
// Throws ReplyFault for a value that no integer or text field can hold (a fraction, a boolean).
std::string SignedText(const JsonValue& value);

// The length of a UTF-8 text in UTF-16 code units (a character beyond U+FFFF counts two).
size_t Utf16Length(std::string_view utf8);
