#pragma once
// FamilyEdit: one change of a DVI reference family (its members and its pedigrees), as every window
// and every import makes it. The steps of an edit are made on a draft; Apply checks the whole draft
// with the rules a project file's reader holds a family to, and writes it to the family only when it
// passes, so a refused edit leaves the family exactly as it was and no edit saves a project that
// reading refuses.
//
// The rules: every template is one the DVI search builds (TemplateBuildProblem's rule: with its
// direct reference standing in the missing person's place it is a pedigree the engine takes, and it
// marks at most one member as a direct reference of the missing person); a relation links two
// persons who exist; a direct match never names an extra person; member names differ by SameName's
// rule, and a name the edit gives is none of the entries the person lists show for someone who is no
// member ("Missing person", "Extra Male 1"; see core/project/fixed_person_entries.h: a new member
// takes a name as new_member_name.h gives it, "Missing person 2", a rename to such a name is refused,
// a file's member keeps its name); the extra persons of a pedigree stand after the
// members, so a new member moves them up. The reference pedigree (pedigree 1) holds the union of the
// templates' links, compared by person (a member, the missing person, or the extra person of one
// name), never by position: every edit that changes a template gathers it anew. The templates are
// alternatives (a child of the couple, or a grandchild), so their union need not be a family anyone
// could have: the reference pedigree is held only to naming persons who exist, and nothing is refused
// for what two templates say together.
//
// Positions: 1..n the members, then the pedigree's extra females, then its extra males; -1 the missing
// person.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/project/item_list.h"
#include "core/project/new_member_name.h"
#include "core/project/pedigree_record.h"
#include "core/project/person_record.h"
#include "core/project/reference_family.h"


class FamilyEdit {
public:
    // `with_reference` false: every pedigree is a template (the older wizard's hypotheses), and no
    // pedigree gathers the others' links.
    FamilyEdit(std::string family_name, ItemList<PersonRecord>& members, ItemList<PedigreeRecord>& pedigrees,
               bool with_reference = true);
    explicit FamilyEdit(ReferenceFamily& family);

    // Steps, on the draft. Pedigree and member positions are 1-based.

    // Appends `person` (its name made free, as NewName of new_member_name.h gives it) and returns its
    // position; the extra persons of every pedigree move up by one.
    int AddMember(std::unique_ptr<PersonRecord> person);
    // The name `wanted` made free among the draft's members (skipping member `skip`) and the fixed
    // entries of the person lists (MemberNames::NewName).
    std::string FreeName(const std::string& wanted, int skip = 0) const;
    // A member's place kept for a person the caller appends to the member list after Apply (an
    // import's sample read after its relation keyword): the pedigrees make room for it as for a new
    // member, and its sex (-1 not known yet) counts in the checks. Returns its position.
    int ReserveMember(int sex);
    // Appends an empty template pedigree named `name`; returns its position. A family without any
    // pedigree (a project file may hold one) first gets its reference pedigree, as a family made in
    // the windows has it, so that the new pedigree is a template.
    int AddPedigree(const std::string& name);
    void RenameMember(int p, const std::string& name);
    void SetMemberSex(int p, int sex);
    // Appends the relation to template `pedigree`.
    void AddRelation(int pedigree, int parent, int child, bool direct);
    // Removes relation `row` (1-based) of template `pedigree`.
    void RemoveRelation(int pedigree, int row);
    // Replaces every relation of template `pedigree`.
    void SetRelations(int pedigree, const std::vector<RelationRecord>& relations);
    // Removes template `pedigree`.
    void RemovePedigree(int pedigree);

    int MemberCount() const { return static_cast<int>(names_.size()); }
    int MemberSex(int p) const { return sexes_[static_cast<std::size_t>(p - 1)]; }
    const std::string& MemberName(int p) const { return names_[static_cast<std::size_t>(p - 1)]; }
    const std::vector<RelationRecord>& Relations(int pedigree) const;
    // The draft's name of a position, as FamilyPositionName reads it.
    std::string PositionName(int pedigree, int position) const;
    // Two positions as one message names them: quoted and told apart, a member named like a fixed
    // entry ("Missing person") followed by " (member)".
    std::pair<std::string, std::string> QuotedPositionNames(int pedigree, int a, int b) const;

    // Why the draft cannot stand; empty when it can. A template the search could not build is told in
    // the search's words (`Family "F", pedigree "T" cannot be built (the relation "A" -> "B" is
    // refused: the child has another father)`). Each template is judged alone; a template that could
    // not be built before the edit (an older file's) only stops an edit that adds links to it.
    std::string Check() const;
    // Check, then write the draft to the family: nothing changes when it refuses. Returns the refusal.
    // An edit that changed a template gathers the reference pedigree anew.
    std::string Apply();

private:
    struct Draft {
        int extra_females = 0;
        int extra_males = 0;
        std::vector<RelationRecord> relations;
        bool removed = false;
        bool grown = false;  // the edit added links to it
        bool created = false;  // the edit appends it
        std::string name;
    };
    struct Person {
        enum class Kind { kNone, kNamed, kExtraFemale, kExtraMale };
        Kind kind = Kind::kNone;
        int number = 0;
        bool operator==(const Person&) const = default;
    };
    Person PersonAt(const Draft& pedigree, int position) const;
    bool IsTemplate(int pedigree) const;
    Draft* At(int pedigree);
    // Why pedigree k (0-based) of `drafts` cannot stand with the members' sexes (and their years of
    // birth and child marks, which no edit changes); "x" when it cannot and `names` is false, so that
    // the words are made only when they are shown.
    std::string PedigreeProblem(const std::vector<Draft>& drafts, const std::vector<int>& sexes, int members,
                                std::size_t k, bool names) const;

    // The key (PersonNameKey) of the name of member i (0-based), worked out once per name, so that
    // naming many new members of a large family compares each name with every member without
    // working their keys out again.
    const std::string& MemberKey(std::size_t i) const;

    std::string family_name_;
    ItemList<PersonRecord>& members_;
    ItemList<PedigreeRecord>& pedigrees_;
    bool with_reference_ = true;
    std::vector<std::string> names_;
    mutable std::optional<MemberNames> free_names_;  // of names_, while only AddMember changes them
    mutable std::vector<std::pair<std::string, std::optional<std::string>>> keys_;  // name, its key
    std::vector<int> sexes_;
    std::vector<int> years_;         // of birth, -1 not known; no edit changes them
    std::vector<bool> child_marks_;  // no edit changes them
    std::vector<std::unique_ptr<PersonRecord>> added_;  // null: a reserved place
    std::vector<Draft> drafts_;
    bool templates_changed_ = false;
    // As the family stood when the edit began.
    std::vector<Draft> before_;
    std::vector<int> sexes_before_;
    std::vector<std::string> names_before_;
    int members_before_ = 0;
};
