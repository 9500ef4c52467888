#pragma once
// The keys by which the name rules (person_name.h) find a held person's name, kept with the person:
// a look-up over a long list (an Add in a window of 50,000 persons, every row of an import) works no
// held name's key out again. A key is worked out on the first look-up that needs it and again only
// once the person's name is no longer the name it was worked out for, so that code which renames a
// person by assigning its name needs to know nothing of it. Only names that need work are kept: the
// rules read a name of ASCII characters as it stands. The name and its keys share one block of
// memory, allocated once per name.
//
// The keys are filled on the thread of the windows and imports; the searches' worker threads compare
// no names.

#include <memory>
#include <string>
#include <string_view>

class HeldNameKeys {
public:
    // PersonNameKey(name) and WrittenNameKey(name), `name` being the name the person holds now; valid
    // until the next call.
    std::string_view PersonKey(const std::string& name) const;
    std::string_view WrittenKey(const std::string& name) const;

private:
    std::string_view Key(const std::string& name, int which) const;
    mutable std::unique_ptr<char[]> block_;  // Header, the name, then each key worked out
};
