#pragma once
// Characters that show as nothing and yet belong to how a name is written, where they stand in a
// place where their script gives them work (Unicode's character data, through ICU):
// - the zero-width non-joiner and joiner (U+200C, U+200D) between two letters of a script that joins
//   its letters (Arabic, Syriac, N'Ko, Mongolian and their kin: joining type other than
//   non-joining), between two letters, vowel signs or viramas of one Indic script (Devanagari,
//   Bengali, Sinhala, Malayalam, ...: an Indic syllabic category), a joiner after a virama that ends
//   a word (the Malayalam chillu written with a joiner), and a joiner between two emoji of an emoji
//   sequence;
// - a variation selector that picks the form of the character before it: the emoji and text
//   selectors U+FE0E and U+FE0F after an emoji, the ideographic selectors after a Han ideograph, the
//   Mongolian free variation selectors after a Mongolian letter;
// - the tag characters (U+E0020..U+E007F) that follow the black flag U+1F3F4 to name its region.
// Anywhere else they hide something: between two Latin letters ("Miss", U+200D, "ing"), at the start
// or end of a name, beside a space, beside another character that shows as nothing; a variation
// selector after a letter; tags after anything but the flag, tags that spell more than a region or
// are never closed.

#include <vector>

// True for U+200C and U+200D.
bool IsJoiner(char32_t code);

// True for the tag characters U+E0020..U+E007F.
bool IsTagCharacter(char32_t code);

// For each character of a name, given as its code points in order (a byte that is not UTF-8 as any
// value above U+10FFFF), and whether each shows as written by itself (`shows`: a letter, mark, digit,
// symbol or punctuation character that is shown, not escaped): true for each joiner, variation
// selector and tag that the name shows as written in its place (above). A region is named by one to
// seven tag letters (a..z) and digits after the flag, closed by the cancel tag U+E007F, which belongs
// to it.
std::vector<bool> InvisiblesShownAsWritten(const std::vector<char32_t>& name, const std::vector<bool>& shows);
