#pragma once
// A name as a message shows it. Files and tables can hold names of any length and any bytes, and a
// message must read as what it says, whatever the name it quotes holds:
// - a byte that is not part of well-formed UTF-8 shows as the replacement character U+FFFD;
// - a character that would act on the text rather than show shows as an escape: tab, line feed and
//   carriage return as \t, \n and \r; the other control characters below U+0020, and DEL, as \x and
//   two hex digits ("\x1B"); the control characters U+0080..U+009F and the characters that steer the
//   direction of text (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) as \u and four hex
//   digits ("\u202E"), hex digits in capitals;
// - after kMessageNameCharacters characters of what is shown, an escape counting as the characters
//   it shows, the name is cut, "..." saying so; the cut falls between characters, never inside a
//   UTF-8 sequence or an escape.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

inline constexpr std::size_t kMessageNameCharacters = 40;

// The name as a message shows it, without quotes.
std::string MessageName(std::string_view name);

// The same in double quotes.
std::string QuotedMessageName(std::string_view name);

// Two names that one message names together (a name and the name it is held as, two members that
// must differ), each as MessageName shows it, unless they differ and would look alike: each then
// shows its first characters, "...", and the characters around the first place where they differ,
// so that the message tells them apart. Should they look alike even whole (two bytes that are not
// UTF-8 both shown as U+FFFD, a backslash written before "x1B"), that place is found in a form that
// shows each such byte as \x and two hex digits and a backslash as \\.
std::pair<std::string, std::string> MessageNames(std::string_view first, std::string_view second);

// The same in double quotes.
std::pair<std::string, std::string> QuotedMessageNames(std::string_view first, std::string_view second);
