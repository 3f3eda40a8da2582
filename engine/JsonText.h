#pragma once
#include <string>
#include <string_view>

namespace engine {

// A compact JSON text with every escape sequence turned back into the character it stands for
// (\uXXXX, surrogate pairs included, as UTF-8; a lone surrogate as U+FFFD). The game and the
// game server both rebuild a reply value this way before signing it, so that any two writers
// that differ only in what they escape give the same text.
std::string UnescapeJsonText(std::string_view json);

}  // namespace engine
