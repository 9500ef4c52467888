#pragma once
// Why an engine refused a link of one of its pedigrees, as far as the engine's state tells it: the
// one explanation that the project file's reader and the DVI template rule give for a refusal, so
// that both say what the engine found.

#include <string>

struct kinship_engine;

enum class PedigreeRefusal {
    kUnknown,
    kOnePerson,      // parent and child are one person
    kTwoParents,     // the child has a father and a mother already
    kAnotherFather,  // the child has another father
    kAnotherMother,  // the child has another mother
    kOwnAncestor,    // the child is an ancestor of the parent
    kParentIsChild,  // the parent carries the child mark
    kBornAfter,      // the parent is not born before the child
};

// Why the engine refuses the link parent -> child (engine positions) in its pedigree `pedigree`
// (0-based), read from the pedigree as it stands; kUnknown when nothing there explains it.
PedigreeRefusal WhyPedigreeRefuses(const kinship_engine* engine, int pedigree, int parent, int child);

// "the child has another father" and the like; empty for kUnknown.
std::string PedigreeRefusalText(PedigreeRefusal why);

// One person of a refused link as the refusal names it.
struct RefusedPerson {
    std::string who;  // `the unidentified person "V1"`, `the member "Child"`; empty: not named
    int year = -1;    // of birth, -1 not known
};

// The same, saying whose years or child mark refuse the link: `the parent (the unidentified person
// "V1", born 2010) is not born before the child (the member "Child", born 2000)`, `the parent (the
// member "Son") is marked as a child`. The other reasons read as above.
std::string PedigreeRefusalText(PedigreeRefusal why, const RefusedPerson& parent, const RefusedPerson& child);
