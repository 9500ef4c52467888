#pragma once
// A name as the screen shows it: in a notice or a question, in a list row, in a field that only shows
// it. It shows by the rule every name shows by (shown_name.h: escapes for what would act on the text
// or hide something, U+FFFD for a byte that is not UTF-8, letters of another script in a word
// escaped, names shown together told apart), and besides:
// - after kMessageNameCharacters characters of what is shown (a joiner or a mark shown as written
//   counting as one, an escape as the characters it shows), the name is cut, "..." saying so;
// - a text that holds a character written from right to left (Hebrew, Arabic) stands between the
//   isolate marks U+2068 and U+2069, after a left-to-right mark U+200E, so that a message that names
//   it keeps its order around it, also where the name starts a line.
// A field where the user types a name holds it as it is; none of this applies there. Reports and
// files write names by the same rule (written_name.h).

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
// of the list and would look alike: both then show what tells them apart, by the rule of ShownNameList
// (shown_name.h), a name cut after its first 30 characters, "...", the 10 characters before the first
// place where it differs from the name most like it and 10 from there. The same name twice shows the
// same. The work is linear in the names' length, but for names alike.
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
