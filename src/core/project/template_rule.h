#pragma once
// What a DVI template pedigree may be. One rule, asked by the family edit (which refuses what breaks
// it and changes nothing), by the project file's reader (which keeps such a template and tells it)
// and by the DVI search (which passes such a template by): the edits can make no template that the
// search then refuses.
//
// The search builds a template twice: as its reference, with the missing person untyped, or with
// the member marked as a direct reference of the missing person standing in its place; and as a
// hypothesis, with the unidentified person in the missing person's place. Both must be pedigrees the
// engine builds. The rule builds them in a scratch engine with the persons the search enters (the
// members with their sexes, years of birth and child marks; the missing person with the sex the
// template asks of it, its year not known), so that it says exactly what the engine says: no one
// his or her own parent or ancestor, no child with two fathers, two mothers or a third parent, no
// parent born in or after the child's year, no parent marked as a child. And a template marks at
// most one member as a direct reference of the missing person, and a direct match links a member
// and the missing person or two members, never an extra person.
//
// Positions: 1..n the members, then the template's extra females, then its extra males; -1 the
// missing person.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/item_list.h"
#include "core/project/pedigree_refusal.h"
#include "core/project/relation_record.h"

struct PedigreeRecord;
struct PersonRecord;

struct TemplateMember {
    int sex = 0;             // 1 male, 0 female, -1 not known yet (a place an import keeps for a sample)
    int year_of_birth = -1;  // -1 not known
    bool is_child = false;   // marked as a child: never a parent or an ancestor
};

// A template and the facts of the family's members that the rule reads.
struct TemplateFacts {
    std::vector<TemplateMember> members;  // member p at index p - 1
    int extra_females = 0;
    int extra_males = 0;
    std::vector<RelationRecord> relations;  // in the template's order
};

TemplateFacts TemplateFactsOf(const ItemList<PersonRecord>& members, const PedigreeRecord& pedigree);

enum class TemplateFault {
    kRefusedRelation,        // the engine refuses the relation
    kNamesNoOne,             // a relation names a position that is no one
    kDirectWithItself,       // a direct match of the missing person with itself
    kDirectToExtraPerson,    // a direct match names an extra person, who has no DNA
    kSecondDirectReference,  // a second member marked as a direct reference of the missing person
    kNegativeExtraCount,     // a negative number of extra persons
};

struct TemplateProblem {
    TemplateFault fault = TemplateFault::kRefusedRelation;
    std::size_t relation = 0;  // the relation it concerns (index in TemplateFacts::relations)
    PedigreeRefusal why = PedigreeRefusal::kUnknown;  // kRefusedRelation: what the engine found
    int in_place = 0;  // kRefusedRelation: the direct reference standing in the missing person's place, 0 none
};

// The first thing that keeps the search from building the template; nullopt when it can. A member
// whose sex is not known yet breaks the rule only when no sex would let the template be built.
std::optional<TemplateProblem> FindTemplateProblem(const TemplateFacts& facts);

// 0 (female) or 1 (male): the sex the missing person takes in the template, from the first
// co-parent (a member or an extra person of the template) of one of its children; 0 without one.
// Members whose sex is not known yet are passed over.
int TemplateMissingPersonSex(const TemplateFacts& facts);

// The member marked as a direct reference of the missing person (the first, should there be more);
// 0 when there is none.
int TemplateDirectReference(const ItemList<RelationRecord>& relations);

// What is wrong, in the search's words: `the relation "A" -> "B" is refused: the child has another
// father`, `more than one member is marked as a direct reference of the missing person`. `name`
// gives a position's name as the family shows it (quoted here; a member named like the missing person
// or an extra person is followed by " (member)").
std::string TemplateProblemText(const TemplateProblem& problem, const TemplateFacts& facts,
                                const std::function<std::string(int position)>& name);

// `Family "F", pedigree "T" cannot be built (why)`: how the edits, the reader and the search begin
// to say it.
std::string TemplateCannotBeBuilt(std::string_view family, std::string_view pedigree, const std::string& why);

// The rule on a family's template as the records hold it: empty when the search can build it, else
// why not (TemplateProblemText, persons named as the template editor names them).
std::string TemplateBuildProblem(const ItemList<PersonRecord>& members, const PedigreeRecord& pedigree);
