#pragma once
// The writing systems (scripts) of a name's letters, from ICU's script data: which letters are of
// another script than the word they stand in ("Оlga" with a Cyrillic О among Latin letters), so that
// such a word cannot pass for the word it imitates.

#include <cstddef>
#include <string_view>
#include <vector>

// True when the two characters belong to one script, counting every script a character is used in
// (Unicode's Script_Extensions: the Arabic tatweel is Arabic and Syriac, the Devanagari danda is of
// every script that uses it); the scripts common to all (digits, punctuation: Common) and those a
// mark takes from its letter (Inherited) are no script here.
bool ShareScript(char32_t a, char32_t b);

// For each of the first `count` characters of a name (a byte that is not UTF-8 counts as one): true
// for a letter, mark or digit of another script than the word it stands in, the whole word read. A
// word is a run of letters, marks and digits (and the joiners between them). Its characters' scripts
// are those of ShareScript, widened as Unicode's rules on mixed scripts widen them for the writing
// systems that mix scripts by nature: Han letters count as Japanese, Korean and Han with Bopomofo,
// Hiragana and Katakana as Japanese, Hangul as Korean, Bopomofo as Han with Bopomofo. A word whose
// characters have a script in common (or none but Common and Inherited) is of that script; in
// another word the script of most of its characters holds (of two as many, the one met first), and
// the characters not of it are of another script.
// The work is linear in the length of the name's words that start among those characters.
std::vector<bool> OfAnotherScript(std::string_view name, std::size_t count);
