#pragma once
// The well-formed UTF-8 sequence at a place of a text: what reading a file decides (keep the text,
// or read it as Windows-1252) and what a message decides (show the character, or U+FFFD).

#include <cstddef>
#include <string_view>

// Length of the well-formed UTF-8 sequence at text[i] (1 for ASCII), with its code point in `code`
// when given; 0 when the bytes there start none: a stray continuation byte, a sequence cut short
// (also by the end of the text), an overlong form, a surrogate or a value past U+10FFFF.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t* code = nullptr);

// Stands for a byte that is not UTF-8 among a text's characters.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// One character of a text as a name is read: a well-formed sequence, or a byte that starts none,
// which is a character of its own (kNoCharacter), so that every byte of the text belongs to one.
struct Utf8Character {
    std::size_t length = 1;  // its bytes
    char32_t code = 0;
};

// The character at text[i], i < text.size().
inline Utf8Character Utf8CharacterAt(std::string_view text, std::size_t i) {
    char32_t code = static_cast<unsigned char>(text[i]);
    if (code < 0x80) return {1, code};
    const std::size_t length = Utf8SequenceAt(text, i, &code);
    return length == 0 ? Utf8Character{1, kNoCharacter} : Utf8Character{length, code};
}
