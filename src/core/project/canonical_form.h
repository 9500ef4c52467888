#pragma once
// Unicode writes many characters in more than one way: "é" as one character (U+00E9) or as "e" and a
// combining acute accent (U+0301), the Hangul syllable "한" as one character or as its three jamo.
// Written either way a name looks the same and says the same, so where the program asks whether two
// names are one name it compares them in one of these forms. Each stretch of well-formed UTF-8 is
// brought into the form on its own; a byte that is not UTF-8 stays as it is, where it is. Either form
// takes time linear in the length of the text, however long a run of combining marks it holds.

#include <string>
#include <string_view>

// The text in Unicode normalisation form C: every character that has a composed form in it.
std::string ComposedForm(std::string_view text);

// The text in Unicode normalisation form D: every character taken apart into its base and marks.
std::string DecomposedForm(std::string_view text);

// True for a character that bringing a text into form C can change, move or join with what stands
// before it: a combining mark, a Hangul vowel or final consonant jamo, or a character that form C
// writes otherwise (U+212B ANGSTROM SIGN as U+00C5, U+0958 as U+0915 U+093C). A text made only of
// other characters is in form C.
bool ComposedFormMayChange(char32_t code);
