// Alternative pedigrees and the set of them held by an engine.
//
// A Pedigree is one hypothesis of how the persons of a case are related: for every person its
// sex (1 male, 0 female), its father and its mother (positions, -1 when none). Positions
// 0 .. named-1 are the named persons in the engine's order, then the pedigree's own extra
// females, then its extra males. Extra persons exist only inside their pedigree.
//
// The pedigree_set holds the named persons' sexes, the known relations that every pedigree
// contains, and the pedigrees as a singly linked list (first .. next .. last) numbered
// 0.. in list order. Callers walk the list and read the fields directly; all changes go through
// the operations below, which keep the list, the count and the owned storage in step.
//
// All positions here are 0-based. Operations given a position outside its range change nothing.
#pragma once

#include <memory>
#include <vector>

// Polymorphic base of the engine's pedigree records.
struct Element {
    Element() = default;
    Element(const Element&) = default;
    Element& operator=(const Element&) = default;
    virtual ~Element() = default;
};

struct Pedigree : Element {
    Pedigree* next = nullptr;  // next pedigree of the set; not owned (the set owns every pedigree)
    int total = 0;             // named + extra females + extra males
    int named = 0;             // number of named persons (the set's named_count)
    std::vector<int> sex;      // total entries: 1 male, 0 female
    std::vector<int> father;   // total entries: position of the father, -1 when none
    std::vector<int> mother;   // total entries: position of the mother, -1 when none

    Pedigree() = default;
    // Named persons with the given sexes, then extra_females females, then extra_males males over
    // N = named + extra_females + extra_males persons. relations (N x N, may be null for none)
    // holds 1 at [parent + child * N] for each link: a male parent becomes the father, any other
    // the mother; a later parent of the same sex overrides an earlier one. Negative counts count
    // as 0.
    Pedigree(int extra_females, int extra_males, int named_count, const int* named_sex,
             const int* relations);
    // As the constructor without relations makes it (every link -1), keeping the storage.
    void reset(int extra_females, int extra_males, int named_count, const int* named_sex);
    // A copy is a free-standing pedigree: same persons and links, next cleared.
    Pedigree(const Pedigree& other);
    Pedigree& operator=(const Pedigree& other);
    ~Pedigree() override = default;
};

// True when total and named agree and every person has the same sex, father and mother.
bool pedigree_equal(const Pedigree* a, const Pedigree* b);

// Writes the total x total link matrix: 1 at [mother + child * total] and [father + child * total].
void pedigree_to_matrix(const Pedigree* pedigree, int* matrix);

// Number of persons from position named on with sex 0 (respectively 1).
int pedigree_extra_females(const Pedigree* pedigree);
int pedigree_extra_males(const Pedigree* pedigree);

// Inserts a named person without parents at position named; links to later positions move up.
void pedigree_insert_named_person(Pedigree* pedigree, int sex);

// Adds an extra person without parents: a male at the end, a female after the last extra female
// (links to the positions behind her move up).
void pedigree_add_extra_person(Pedigree* pedigree, int sex);

// Removes the person at position a: links to a become -1, links above a move down, named drops
// when a was a named person.
void pedigree_remove_person(Pedigree* pedigree, int a);

// Makes parent the child's father (male parent) or mother. *code = 1 (refused, nothing changed)
// when parent and child are the same person or out of range, when the child is an ancestor of the
// parent, or when the child's slot for the parent's sex holds another person; else 0 (also when
// the slot already held the parent).
void pedigree_add_parent(int parent, Pedigree* pedigree, int child, int* code);

// Clears the child's slot for the parent's sex, whoever it held.
void pedigree_remove_parent(Pedigree* pedigree, int child, int parent);

// True when a is b or an ancestor of b.
bool pedigree_is_ancestor(const Pedigree* pedigree, int a, int b);

// True when x and y share an ancestor-or-self (x is y, one descends from the other, or both
// descend from someone).
bool pedigree_related(const Pedigree* pedigree, int x, int y);

// Generations above x: a parent p counts depth(p) + 1 when depth(p) is above 0 or p is named,
// else 0 (an extra person without ancestors adds no generation); the larger parent counts.
int pedigree_ancestry_depth(const Pedigree* pedigree, int x);

struct pedigree_set {
    int named_count = 0;          // number of named persons (the engine's person_count)
    std::vector<int> sex;         // named_count entries
    // named_count entries: each named person's known parents, ascending. Held per child rather than
    // as a persons x persons matrix, so that a case of many persons opens in time and memory
    // linear in its persons and relations.
    std::vector<std::vector<int>> known_parents;
    int pedigree_count = 0;
    Pedigree* first = nullptr;    // first pedigree, or none
    Pedigree* last = nullptr;     // last pedigree (appends go here), or none

    // Storage of the pedigrees in list order; first, last and every next mirror it.
    std::vector<std::unique_ptr<Pedigree>> owned;
    // A few pedigrees removed, whose storage the next pedigrees added take over: a search adds
    // and removes its hypotheses' pedigrees over and over.
    std::vector<std::unique_ptr<Pedigree>> spare;
};

// Empties the set: no named persons, no relations, no pedigrees.
void pedigree_set_init(pedigree_set* set);
void pedigree_set_clear(pedigree_set* set);

// Pedigree n (0-based, list order), or null when n is out of range.
Pedigree* pedigree_set_at(const pedigree_set* set, int n);

// Appends a named person of the given sex to the set and, as its last named person, to every
// pedigree. Returns false (nothing changed) when sex is not 0 or 1.
bool pedigree_set_add_person(pedigree_set* set, int sex);

// Removes named person a from the set, its known relations, and from every pedigree.
void pedigree_set_remove_person(pedigree_set* set, int a);

// Sets the known relation parent -> child and adds the link to every pedigree. refusal (one entry
// per pedigree before the call, may be null) receives 1 for each pedigree that refused the link;
// those pedigrees are deleted. When the relation was already known every entry is 0 and nothing
// changes; positions out of range set every entry to 1 and change nothing.
void pedigree_set_add_relation(int child, pedigree_set* set, int parent, int* refusal);

// Clears a known relation and the child's slot for the parent's sex in every pedigree; nothing
// when the relation is not known.
void pedigree_set_remove_relation(pedigree_set* set, int child, int parent);

// True when parent -> child is a known relation.
bool pedigree_set_is_known_relation(const pedigree_set* set, int parent, int child);

// Appends a pedigree with the named persons, the given extras (without parents) and exactly the
// known relations. Returns its position (the old pedigree_count), or -1 and adds nothing when a
// count is negative.
int pedigree_set_add_pedigree(pedigree_set* set, int extra_females, int extra_males);

// Appends a pedigree built elsewhere; returns its position, or -1 (nothing added) when it is null
// or does not hold the set's named persons with their sexes.
int pedigree_set_append(pedigree_set* set, std::unique_ptr<Pedigree> pedigree);

// Deletes pedigree n (0-based); nothing when n is out of range.
void pedigree_set_remove_pedigree(int n, pedigree_set* set);

// Deletes every pedigree after the first `keep` (all of them for 0), from the last, so that no
// removal moves another.
void pedigree_set_keep_first(int keep, pedigree_set* set);

// Deletes the pedigrees at the given positions (0-based, any order; a position out of range or
// given twice counts once) in one pass: the others close up in their order. Returns the number
// deleted.
int pedigree_set_remove_pedigrees(pedigree_set* set, const std::vector<int>& positions);
