#pragma once
// How a text looks, for finding among many texts those that look alike: Unicode's confusable skeleton
// (the data of ICU's spoof checker), in which a Cyrillic "Р" and the Latin "P" are one letter, "rn"
// is "m", and "é" written as one character or as e and an accent is one sequence. Texts that look
// alike have the same look; texts with different looks do not look alike.

#include <string>
#include <string_view>

// The look of a text (well-formed UTF-8; a byte that is not UTF-8 stays as it is): the text in
// normalisation form D, each character replaced by the one its look-alikes share, in form D again.
std::string LookOf(std::string_view text);

// True for a character outside ASCII that looks like another character or sequence of characters
// (its look is not itself): the Cyrillic "а", the Greek "Ο", the fullwidth "Ａ", the mathematical
// bold "𝐀".
bool LooksLikeAnother(char32_t code);
