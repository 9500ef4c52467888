/*
 * Recognises names that read as a fixed entry of the person lists and builds the texts that refuse
 * or mark them. EntryOf is the single test: it compares PersonNameKey of the name with the key of
 * each named entry, then with the two extra-person prefixes followed by a number, and returns the
 * entry as the lists spell it with the phrase of what it stands for. The other functions build on
 * it, each returning empty or leaving a name unmarked when it is no entry.
 */
#include "core/project/fixed_person_entries.h"

#include <unordered_set>

#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/person_record.h"

namespace {

struct FixedEntry {
    const char* text;
    const char* shown_for;
};

constexpr FixedEntry kNamedEntries[] = {
    {"Missing person", "which the pedigrees show for the missing person"},
    {"Virtual person", "which the reference pedigree shows for the missing person"},
    {"Select parent...", "which the parent list shows before a person is chosen"},
    {"Select child...", "which the child list shows before a person is chosen"},
};

constexpr char kExtraPersonFor[] = "which the pedigrees show for an extra person";

// The number of an extra person's entry: digits without a leading zero, at least 1.
bool IsEntryNumber(std::string_view digits) {
    // Leading zeros are refused so that each extra person has one spelling: "Extra Male 02" is no
    // entry, "Extra Male 2" is.
    if (digits.empty() || digits.front() == '0') return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

// The entry of `name` and what it stands for; the entry empty when there is none.
std::pair<std::string, const char*> EntryOf(std::string_view name) {
    const std::string key = PersonNameKey(name);
    for (const FixedEntry& entry : kNamedEntries)
        if (key == PersonNameKey(entry.text)) return {entry.text, entry.shown_for};
    for (const std::string_view prefix : {"Extra Female ", "Extra Male "}) {
        const std::string lower = PersonNameKey(prefix) + " ";  // the key drops the trailing blank
        // The key must be longer than the prefix, so a bare prefix is no entry; the entry is
        // rebuilt from the prefix as spelled here plus the key's digits, so it always reads in the
        // lists' own spelling.
        if (key.size() > lower.size() && key.compare(0, lower.size(), lower) == 0 &&
            IsEntryNumber(std::string_view(key).substr(lower.size())))
            return {std::string(prefix) + key.substr(lower.size()), kExtraPersonFor};
    }
    return {};
}

}  // namespace

std::string FixedPersonEntry(std::string_view name) { return EntryOf(name).first; }

std::string FixedEntryNameReason(std::string_view name) {
    const auto [entry, shown_for] = EntryOf(name);
    if (entry.empty()) return {};
    return "it is the same name as \"" + entry + "\", " + shown_for;
}

std::string FixedEntryNameRefusal(std::string_view name) {
    const std::string reason = FixedEntryNameReason(name);
    if (reason.empty()) return {};
    return "A member cannot be named " + QuotedMessageName(name) + ": " + reason + ". Please choose another name.";
}

std::vector<std::string> ShownMemberNames(const ItemList<PersonRecord>& members) {
    const std::vector<std::string> names = NamesOf(members);
    std::vector<std::string> shown = MessageNameList(names);
    std::vector<bool> marked(names.size());
    std::unordered_set<std::string> marked_rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Both the name and its shown row are tested, since the row can differ from the name and
        // either one reading as an entry would mislead.
        marked[i] = !FixedPersonEntry(names[i]).empty() || !FixedPersonEntry(shown[i]).empty();
        if (marked[i]) marked_rows.insert(shown[i] + kMemberMark);
    }
    // A member whose row would read as a marked member's row is marked too ("Missing person (member)"
    // beside a member called "Missing person"); each is marked once at most, so this ends.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (marked[i] || marked_rows.count(shown[i]) == 0) continue;
            marked[i] = true;
            marked_rows.insert(shown[i] + kMemberMark);
            again = true;
        }
    }
    // Marks are appended only after the loops, so every comparison above is made against the
    // unmarked rows and the set of marked texts.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (marked[i]) shown[i] += kMemberMark;
    return shown;
}

std::string MarkedMemberName(std::string quoted, std::string_view name) {
    // Only a name like a fixed entry gets the mark here; unlike ShownMemberNames, a name that
    // merely equals another member's marked row is left as it is.
    if (!FixedPersonEntry(name).empty()) quoted += kMemberMark;
    return quoted;
}

std::pair<std::string, std::string> QuotedMarkedNames(std::string_view first, bool first_member,
                                                      std::string_view second, bool second_member) {
    auto [a, b] = QuotedMessageNames(first, second);
    // A person who is no member, such as the missing person or an extra person, is never marked,
    // even when its name is an entry's.
    if (first_member) a = MarkedMemberName(std::move(a), first);
    if (second_member) b = MarkedMemberName(std::move(b), second);
    return {std::move(a), std::move(b)};
}
