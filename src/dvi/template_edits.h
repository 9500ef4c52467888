#pragma once
// The relation edits of a DVI template pedigree. Positions: 1..n the members, n+1..n+F the
// pedigree's extra females, then its extra males; -1 the missing person. Pedigree 1 of the list
// is the reference pedigree: every relation a template holds is held there too (in either
// direction), for the family editor and the project file; a template's extra person is the
// reference's extra person of the same name ("Extra Male 1"), which the reference gains when it
// first needs it. Each template is checked alone: templates are alternatives, and what two of
// them say together is never refused.

#include <string>

#include "core/project/item_list.h"

struct PedigreeRecord;
struct PersonRecord;

inline constexpr int kMissingPerson = -1;

enum class TemplateAddResult {
    kAdded,
    kOwnParent,       // parent and child are the same person
    kExists,          // the pedigree holds the relation already
    kSameSexParents,  // the child has a parent of that sex already
    kDirectToExtra,   // a direct match names an extra person, who has no DNA to match
    kOwnAncestor,     // the child is already an ancestor of the parent: no pedigree holds the link
    kNotTemplate,     // the pedigree is the reference pedigree or none
    kRefused,         // the search could not build the template then (a third parent beside the missing person)
};

// Appends {parent, child, direct} to template `pedigree_position` (2 on) and, unless it holds the
// link already, to the reference pedigree. Nothing changes unless kAdded. Without a reference
// (the older wizard's hypotheses) every position from 1 is a template and no other pedigree
// changes.
// kRefused sets `refusal` to the search's words (see FamilyEdit); `family_name` names the family there.
TemplateAddResult AddTemplateRelation(ItemList<PersonRecord>& persons, ItemList<PedigreeRecord>& pedigrees,
                                      int pedigree_position, int parent, int child, bool direct,
                                      bool with_reference = true, std::string* refusal = nullptr,
                                      const std::string& family_name = {});

// The message a refused add shows (caption "Error"); empty for kAdded and kNotTemplate; for kRefused
// the refusal the add gave.
std::string TemplateAddMessage(TemplateAddResult result, const std::string& refusal = {});

// The relationship presets of the editor's combo: 1 "Parent/child", 2 "Child/parent", 3 "Siblings",
// 4 "Half-siblings", between `first` and `second` (positions; 0 takes the default: member 1, added
// when the family has none, and the missing person): "Parent/child" makes first a parent of second,
// "Child/parent" first a child of second, "Siblings" gives both new parents "Father" and "Mother",
// "Half-siblings" a new parent "Parent". Blanks the template (the reference pedigree loses the links
// no other template holds), adds the members the preset needs under free names and the preset's
// relations, as one edit: refused as a whole, with `refusal` set, when the family would break a rule
// of reading. Returns the pedigree's new name ("Parent/child", "Child/Parent", "Full siblings", "Half
// siblings"), empty when nothing changed.
std::string ApplyRelationshipPreset(ItemList<PersonRecord>& persons, ItemList<PedigreeRecord>& pedigrees,
                                    int pedigree_position, int preset, bool with_reference = true, int first = 0,
                                    int second = 0, std::string* refusal = nullptr,
                                    const std::string& family_name = {});
