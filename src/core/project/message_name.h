#pragma once
// A name as a message shows it. Files and tables can hold names of any length and any bytes, so every
// notice and refusal cuts a name after kMessageNameCharacters characters, "..." saying so, and shows
// control characters as '?'. The cut falls between characters, never inside a UTF-8 sequence: a cut
// "Å" would leave a broken byte in the message.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMessageNameCharacters = 40;

// The name cut for a message, without quotes.
std::string MessageName(std::string_view name);

// The same in double quotes.
std::string QuotedMessageName(std::string_view name);
