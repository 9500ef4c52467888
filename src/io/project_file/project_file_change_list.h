#pragma once
// The words of a save's list of what a project file gives back otherwise than the project holds it.
// A change is named whole ("the category "Offender" of the database person "P5""); where one kind of
// change occurs many times in one list (the categories of a database of a million persons), the first
// few are named whole and the rest of the kind is counted in one item instead, so that the question
// stays readable.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace project_file {

// One kind of change in one list, as the counted item words it: "<what> <n> <many>", then, when
// `example` is set, ", such as " and the first change whole. {"the category of", "database persons",
// false} gives "the category of 12 database persons".
struct ChangeKind {
    std::string what;
    std::string many;
    bool example = true;
};

class ChangeList {
public:
    // At most this many changes of one kind are named whole; more are counted.
    static constexpr std::size_t kNamedWhole = 3;

    // A change named on its own line, whatever else changed.
    void Add(std::string item);
    // A change of a kind that can occur many times. `whole` words it alone; it is called only for
    // changes that are named whole, so that a kind met a million times costs a count.
    void Add(const ChangeKind& kind, const std::function<std::string()>& whole);

    // The items in the order their first change was added.
    std::vector<std::string> Items() const;
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        ChangeKind kind;
        bool counted = false;        // a kind (else a change on its own)
        std::vector<std::string> whole;
        std::size_t count = 0;
    };
    std::vector<Entry> entries_;
    std::map<std::pair<std::string, std::string>, std::size_t> kinds_;  // (what, many) -> entry
};

}  // namespace project_file
