#pragma once
// Characters that show as nothing and yet belong to how a name is written: the zero-width non-joiner
// and joiner (U+200C, U+200D), which Persian, Arabic and Indic spelling and emoji sequences put
// between the characters they join or keep apart, and the tag characters (U+E0020..U+E007F) that
// follow a flag to name its region. Where they stand in such a place they hide nothing. Anywhere
// else they hide something, as every character IsUnseenCharacter names does: a joiner at the start
// or end of a name, beside a space, beside another character that shows as nothing or beside
// another joiner; tags that follow no emoji, spell more than a region or are not closed.

#include <vector>

// Stands for a byte that is not UTF-8 among a name's characters.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// True for U+200C and U+200D.
bool IsJoiner(char32_t code);

// True for the tag characters U+E0020..U+E007F.
bool IsTagCharacter(char32_t code);

// For each character of a name, given as its code points in order (a byte that is not UTF-8 as
// kNoCharacter): true for a joiner between two characters that show (letters, marks, digits, emoji
// and their skin tones, and the variation selectors and tags of emoji sequences), and for each tag
// of a region after an emoji: a region code of one to seven tag letters (a..z) and digits, closed
// by the cancel tag U+E007F, which belongs to it.
std::vector<bool> JoinersShownAsWritten(const std::vector<char32_t>& name);
