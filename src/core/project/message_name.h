#pragma once
// A name as the screen shows it: in a notice or a question, in a list row, in a field that only shows
// it. Files and tables can hold names of any length and any bytes, and what shows a name must read
// as what it says, whatever the name holds:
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
//   (joining_characters.h), each counting as a character shown;
// - a letter, mark or digit of another script than the word it stands in ("Оlga" with a Cyrillic О)
//   shows as an escape, so that the word cannot pass for the one it imitates; words of the writing
//   systems that mix scripts by nature (Japanese, Korean with Han) show as written (name_scripts.h);
// - a mark shows on the character before it: one with nothing to sit on (at the start of the name,
//   after an escape) shows as an escape, and so do the marks of a character that holds more than 30;
// - after kMessageNameCharacters characters of what is shown, an escape counting as the characters
//   it shows, the name is cut, "..." saying so. The cut falls between grapheme clusters (a letter and
//   its marks, an emoji sequence, a flag with its tags stay whole), never right after a joiner shown
//   as written; only a cluster too wide for any cut is cut between its characters;
// - a text that holds a character written from right to left (Hebrew, Arabic) stands between the
//   isolate marks U+2068 and U+2069, after a left-to-right mark U+200E, so that a message that names
//   it keeps its order around it, also where the name starts a line.
// Names that the same screen shows together (two names one notice names, the rows of one list) never
// look alike unless they are the same name: where two would, each shows the part that tells them
// apart. Texts look alike when they have one look (look_alike.h: Unicode's confusable skeleton, in
// which "é" written as one character or as e and an accent are one, as are a Cyrillic "Р" and the
// Latin "P") once the characters that show as nothing are left out. A field where the user types a
// name holds it as it is; none of this applies there. The work is linear in the name's length.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

inline constexpr std::size_t kMessageNameCharacters = 40;

// The name as a message shows it, without quotes.
std::string MessageName(std::string_view name);

// The same in double quotes.
std::string QuotedMessageName(std::string_view name);

// How MessageName's text for the name looks: names whose texts look alike have the same look, for
// finding among many names those that a list would have to tell apart from one.
std::string MessageNameLook(std::string_view name);

// The names of one list (the rows of a list, the entries of a drop-down list, the names one message
// names together), in their order, each as MessageName shows it, unless it differs from another name
// of the list and would look alike: both then show their first characters, "...", and the characters
// around the first place where each differs from the name most like it. Should names look alike even
// so (two bytes that are not UTF-8 both shown as U+FFFD, a backslash written before "x1B", a joiner
// shown as written, an accent written as one character and as a mark after its letter), that place is
// shown in the exact form, from the first character in which the two differ to the last: each such
// byte as \x and two hex digits, a backslash as \\, each joiner, selector and tag as its escape, and
// in a character that form C writes otherwise (a letter and a mark form C joins, a Hangul syllable
// written as its jamo) the parts that form C would change; and should they still look alike, each
// shows whole in that form, where besides every character outside ASCII that looks like another (a
// Cyrillic "а", a fullwidth "Ａ") shows as its escape. The same name twice shows the same. The work is
// linear in the names' length, but for names alike.
std::vector<std::string> MessageNameList(const std::vector<std::string>& names);

// MessageNameList of the names that `name_of` gives for the items of `items`.
template <class Items, class NameOf>
std::vector<std::string> MessageNameListOf(const Items& items, NameOf name_of) {
    std::vector<std::string> names;
    for (const auto& item : items) names.emplace_back(name_of(item));
    return MessageNameList(names);
}

// The names of one list of records (persons, members, families, pedigrees, systems, alleles,
// databases: anything with a `name`), as they are held.
template <class Items>
std::vector<std::string> NamesOf(const Items& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    return names;
}

// The rows of such a list, as MessageNameList shows their names.
template <class Items>
std::vector<std::string> ShownNames(const Items& items) {
    return MessageNameList(NamesOf(items));
}

// The names of one list, shown one at a time: a question or a field that names one person of a list
// shows it as the list's rows do, told apart from the others. Keeps only the names told apart, so
// that a long list costs little.
class ListedMessageNames {
public:
    ListedMessageNames() = default;
    explicit ListedMessageNames(const std::vector<std::string>& names);
    // `name` as MessageNameList shows it among the names of the list; a name the list does not hold
    // as MessageName shows it.
    std::string Shown(std::string_view name) const;

private:
    std::unordered_map<std::string, std::string> told_apart_;
};

// Two names that one message names together (a name and the name it is held as, two members that
// must differ): MessageNameList of the two.
std::pair<std::string, std::string> MessageNames(std::string_view first, std::string_view second);

// The same in double quotes.
std::pair<std::string, std::string> QuotedMessageNames(std::string_view first, std::string_view second);

// True when the name is well-formed UTF-8 that shows as written but for its ASCII control characters
// (tab, line feed, ...), which every kind of text writes by its own escapes: no character of it shows
// as its escape or as U+FFFD. A text that holds such a name as it is hides nothing in it.
bool ShowsAsWrittenButForControls(std::string_view name);

// ---- Names in written files ----
// Reports and tables write a name by the rule above, whole, and without anything that only a message
// around the name needs; written_name.h cuts names to a table's columns and tells them apart.

// The name as MessageName shows it, but whole: no cut, however long.
std::string WrittenName(std::string_view name);

// The name whole in MessageNameList's last form, which never shows two different names alike.
std::string ExactWrittenName(std::string_view name);

// How a text that WrittenName or ExactWrittenName gives, or a part of one, looks: texts that look
// alike, in the sense above, have the same look.
std::string WrittenTextLook(std::string_view text);
