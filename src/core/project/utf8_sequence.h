#pragma once
// The well-formed UTF-8 sequence at a place of a text: what reading a file decides (keep the text,
// or read it as Windows-1252) and what a message decides (show the character, or U+FFFD).

#include <cstddef>
#include <string_view>

// Length of the well-formed UTF-8 sequence at text[i] (1 for ASCII), with its code point in `code`
// when given; 0 when the bytes there start none: a stray continuation byte, a sequence cut short
// (also by the end of the text), an overlong form, a surrogate or a value past U+10FFFF.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t* code = nullptr);
