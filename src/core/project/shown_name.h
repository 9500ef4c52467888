#pragma once
// The one rule by which a name shows wherever the program shows or writes it: in a notice or a
// question, in a list row, in a report's table column, in a line of a file. Files and tables can hold
// names of any length and any bytes, and what shows a name must read as what it says, whatever the
// name holds:
// - a byte that is not part of well-formed UTF-8 shows as the replacement character U+FFFD;
// - a character that would act on the text rather than show, or shows as nothing, as a blank that is
//   no plain space, or as a box that says nothing of what it is, shows as an escape: tab, line feed
//   and carriage return as \t, \n and \r; the other control characters below U+0020, and DEL, as \x
//   and two hex digits ("\x1B"); the control characters U+0080..U+009F and the characters
//   IsUnseenCharacter names (unseen_characters.h: the default-ignorable characters, format
//   characters, spaces other than U+0020, unassigned and private-use code points) as \u and four hex
//   digits ("\u202E", "\u00A0"), or above U+FFFF as \U and eight ("\U000E0001"), hex digits in
//   capitals; but a joiner where its script gives it work, a variation selector that picks its
//   character's form, and the tags of a flag are part of how the name is written and show as written
//   (joining_characters.h);
// - a letter, mark or digit of another script than the word it stands in ("Оlga" with a Cyrillic О)
//   shows as an escape, so that the word cannot pass for the one it imitates; words of the writing
//   systems that mix scripts by nature (Japanese, Korean with Han) show as written (name_scripts.h);
// - a mark shows on the character before it: one with nothing to sit on (at the start of the name,
//   after an escape) shows as an escape, and so do the marks of a character that holds more than 30;
// - where the room is narrower than the name, the name is cut, "..." saying so. The cut falls between
//   grapheme clusters (a letter and its marks, an emoji sequence, a flag with its tags stay whole),
//   never inside an escape nor right after a joiner shown as written; only a cluster of more than 40
//   characters is cut between its characters.
// Names shown together (two names one notice names, the rows of one list, the names of one table)
// never look alike unless they are the same name: where two would, each shows the part that tells
// them apart (ShownNameList). Texts look alike when they have one look (look_alike.h: Unicode's
// confusable skeleton, in which "é" written as one character or as e and an accent are one, as are a
// Cyrillic "Р" and the Latin "P") once the characters that show as nothing are left out.
// The work is linear in the name's length.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How the room a name takes is counted: in characters (a message: a character shown as written counts
// one, a joiner and a mark too), or in the columns of a fixed-width font (a report's table: a cluster
// as wide as its widest character, text_columns.h). An escape counts as the characters it shows.
enum class NameWidthUnit { kCharacters, kColumns };

// The room a name has where it shows.
struct NameRoom {
    std::size_t width = std::string::npos;  // npos: the name shows whole, however long
    NameWidthUnit unit = NameWidthUnit::kCharacters;
    bool cut_mark_inside = false;  // whether the "..." of a cut takes part of `width` (a column's)
    // Where names alike up to the cut differ past it, each shows its start within `head`, "...", the
    // stretch before the first place where it differs within `before`, and from that place on within
    // `from` (at least the character that differs, however wide its escape), "..." where more follows.
    std::size_t head = 0;
    std::size_t before = 0;
    std::size_t from = 0;
};

// The name as the rule shows it in the room.
std::string ShownName(std::string_view name, const NameRoom& room);

// The names of one list in one room, each as ShownName shows it, unless it differs from another name
// of the list and would look alike: both then show the part around the first place where each differs
// from the name most like it (NameRoom). Should names look alike even so (two bytes that are not UTF-8
// both shown as U+FFFD, a backslash written before "x1B", a joiner shown as written, an accent written
// as one character and as a mark after its letter), that place is shown in the exact form, from the
// first character in which the two differ to the last: each such byte as \x and two hex digits, a
// backslash as \\, each joiner, selector and tag as its escape, and in a character that form C writes
// otherwise (a letter and a mark form C joins, a Hangul syllable written as its jamo) the parts that
// form C would change; and should they still look alike, each shows whole in that form, where besides
// every character outside ASCII that looks like another (a Cyrillic "а", a fullwidth "Ａ") shows as its
// escape. The same name twice shows the same. The work is linear in the names' length, but for names
// alike.
struct ShownNameTexts {
    std::vector<std::string> texts;
    std::vector<bool> told_apart;  // whether a text differs from ShownName's, to tell its name apart
};
ShownNameTexts ShownNameList(const std::vector<std::string>& names, const NameRoom& room);

// How a shown text, or a part of one, looks: texts that look alike (above) have the same look.
std::string ShownTextLook(std::string_view text);

// True when the name is well-formed UTF-8 that shows as written but for its ASCII control characters
// (tab, line feed, ...), which every kind of text writes by its own escapes: no character of it shows
// as its escape or as U+FFFD. A text that holds such a name as it is hides nothing in it.
bool ShowsAsWrittenButForControls(std::string_view name);
