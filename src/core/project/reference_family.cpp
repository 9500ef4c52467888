/*
 * Names the positions of a DVI family's pedigrees and keeps the first pedigree, the reference,
 * filled with the links its templates hold. A template's extra person is matched to the
 * reference's extra person of the same kind and number, so links move between pedigrees by person
 * rather than by raw position. Adding a template link may first raise the reference's extra
 * counts, which moves its extra males, so reference positions are read only after that room is
 * made. The family overloads forward to the list forms, which take the member count that separates
 * members from extra persons.
 */
#include "core/project/reference_family.h"

#include "core/project/person_name.h"
#include "core/project/reference_links.h"
#include "core/project/text_compare.h"

std::string FamilyPositionName(const ItemList<PersonRecord>& persons, const PedigreeRecord& pedigree, int position,
                               bool reference) {
    const int n = persons.GetCount();
    if (position == kFamilyMissingPerson) return reference ? "Virtual person" : "Missing person";
    // Extras are found by counting past the members: with 3 members and 2 extra females, position
    // 5 reads "Extra Female 2" and position 6 reads "Extra Male 1".
    if (position > n + pedigree.extra_females) return "Extra Male " + std::to_string(position - n - pedigree.extra_females);
    if (position > n) return "Extra Female " + std::to_string(position - n);
    // Positions 1..n go to the person list as stored, and a null entry reads "-".
    const PersonRecord* person = persons.GetAt(position);
    return person ? person->name : "-";
}

ReferenceFamily::ReferenceFamily(std::string family_name) : name(std::move(family_name)) {
    // Every family starts with its reference pedigree at position 1, so the helpers below can take
    // pedigree 1 as the reference.
    GiveReferencePedigree(pedigrees);
}

namespace {

// Links count in either direction: a stored {2,5} matches a query for parent 5 and child 2.
bool SameLink(const RelationRecord& r, int parent, int child) {
    return (r.parent == parent && r.child == child) || (r.parent == child && r.child == parent);
}

}  // namespace

int FindMemberIgnoringCase(const ItemList<PersonRecord>& members, const std::string& name, int skip) {
    return FindSameName(members, name, skip);
}

int FindMemberIgnoringCase(const ReferenceFamily& family, const std::string& name, int skip) {
    return FindMemberIgnoringCase(family.persons, name, skip);
}

bool ReferenceHoldsRelation(const ItemList<PedigreeRecord>& pedigrees, int parent, int child) {
    // Positions are compared as stored, with no mapping of extra persons.
    const PedigreeRecord* reference = pedigrees.GetAt(1);
    if (reference == nullptr) return false;
    for (const RelationRecord& r : reference->relations)
        if (SameLink(r, parent, child)) return true;
    return false;
}

bool ReferenceHoldsRelation(const ReferenceFamily& family, int parent, int child) {
    return ReferenceHoldsRelation(family.pedigrees, parent, child);
}

bool TemplateHoldsRelation(const ItemList<PedigreeRecord>& pedigrees, int parent, int child, int skip) {
    int position = 0;
    for (const PedigreeRecord& pedigree : pedigrees) {
        ++position;
        // Counting starts at 1 so that the reference is skipped; a skip of 0 skips no template.
        // Stored positions are compared directly, whereas TemplateHoldsLink maps them first.
        if (position == 1 || position == skip) continue;
        for (const RelationRecord& r : pedigree.relations)
            if (SameLink(r, parent, child)) return true;
    }
    return false;
}

void AddRelationToReference(ItemList<PedigreeRecord>& pedigrees, int parent, int child, int direct) {
    PedigreeRecord* reference = pedigrees.GetAt(1);
    // The check runs in both directions, so {3,1} is not added when {1,3} is held, and the held
    // link keeps its own direct value.
    if (reference == nullptr || ReferenceHoldsRelation(pedigrees, parent, child)) return;
    reference->relations.Append(new RelationRecord{parent, child, direct});
}

void AddRelationToReference(ReferenceFamily& family, int parent, int child, int direct) {
    AddRelationToReference(family.pedigrees, parent, child, direct);
}

void GiveReferencePedigree(ItemList<PedigreeRecord>& pedigrees) {
    if (pedigrees.IsEmpty()) pedigrees.Append(new PedigreeRecord(kReferencePedigreeName));
}

void CompleteReferencePedigree(ItemList<PedigreeRecord>& pedigrees) {
    int position = 0;
    for (const PedigreeRecord& pedigree : pedigrees) {
        if (++position == 1) continue;
        // Copies template positions as stored. The family overload below calls
        // CompleteReferenceLinks instead, which maps extra persons to the reference's numbering.
        for (const RelationRecord& r : pedigree.relations) AddRelationToReference(pedigrees, r.parent, r.child, r.direct);
    }
}

void CompleteReferencePedigree(ReferenceFamily& family) {
    CompleteReferenceLinks(family.pedigrees, family.persons.GetCount());
}

namespace {

// Who a position of a pedigree names, alike in every pedigree of the family.
struct FamilyPerson {
    enum class Kind { kNone, kNamed, kExtraFemale, kExtraMale };
    Kind kind = Kind::kNone;
    int number = 0;  // the member's position (-1 the missing person), the extra person's number, or
                     // the position that names no one
    bool operator==(const FamilyPerson&) const = default;
};

FamilyPerson PersonAt(int members, const PedigreeRecord& pedigree, int position) {
    using Kind = FamilyPerson::Kind;
    if (position == -1 || (position >= 1 && position <= members)) return {Kind::kNamed, position};
    // With 3 members, 2 extra females and 1 extra male, position 4 gives extra female 1, position
    // 5 gives female 2 and position 6 gives male 1, while 7 or 0 fall to kNone.
    const int extra = position - members;
    if (extra >= 1 && extra <= pedigree.extra_females) return {Kind::kExtraFemale, extra};
    if (extra > pedigree.extra_females && extra <= pedigree.extra_females + pedigree.extra_males)
        return {Kind::kExtraMale, extra - pedigree.extra_females};
    return {Kind::kNone, position};
}

// The position of `person` in `pedigree`; 0 when the pedigree lacks that extra person. A position
// that names no one stays as it was: the search then says which link it refuses.
int PositionOf(int members, const PedigreeRecord& pedigree, const FamilyPerson& person) {
    switch (person.kind) {
        case FamilyPerson::Kind::kNamed:
        case FamilyPerson::Kind::kNone: return person.number;
        case FamilyPerson::Kind::kExtraFemale:
            // With 3 members and a reference holding 1 extra female and 2 extra males, extra
            // female 1 maps to 4 and extra male 2 maps to 3+1+2 = 6, while extra female 2 gives 0.
            return person.number <= pedigree.extra_females ? members + person.number : 0;
        case FamilyPerson::Kind::kExtraMale:
            return person.number <= pedigree.extra_males ? members + pedigree.extra_females + person.number : 0;
    }
    return 0;
}

// Gives the reference pedigree the extra person `person` (and those numbered before it) when it
// lacks it. Extra females stand before the extra males, whose positions then move up.
void MakeRoomInReference(PedigreeRecord& reference, int members, const FamilyPerson& person) {
    // With 3 members and 1 extra female, making room for extra female 3 gives added 2 and
    // first_male 5, so a stored 5 becomes 7. Males stand last, so a new male only raises the
    // count.
    if (person.kind == FamilyPerson::Kind::kExtraFemale && person.number > reference.extra_females) {
        const int added = person.number - reference.extra_females;
        const int first_male = members + reference.extra_females + 1;
        for (RelationRecord& r : reference.relations) {
            if (r.parent >= first_male) r.parent += added;
            if (r.child >= first_male) r.child += added;
        }
        reference.SetExtraFemaleCount(person.number);
    }
    if (person.kind == FamilyPerson::Kind::kExtraMale && person.number > reference.extra_males)
        reference.SetExtraMaleCount(person.number);
}

}  // namespace

void MakeRoomForMember(ItemList<PedigreeRecord>& pedigrees, int members) {
    for (PedigreeRecord& pedigree : pedigrees)
        for (RelationRecord& r : pedigree.relations) {
            // -1 and the members keep their numbers. With 3 members, a link 2→4 becomes 2→5, which
            // frees 4 for the new member; every pedigree, the reference included, shifts alike.
            if (r.parent > members) ++r.parent;
            if (r.child > members) ++r.child;
        }
}

int ReferencePosition(const ItemList<PedigreeRecord>& pedigrees, int members, const PedigreeRecord& from,
                      int position) {
    const PedigreeRecord* reference = pedigrees.GetAt(1);
    if (reference == nullptr) return 0;
    // The position is read with from's extra counts and given back with the reference's counts.
    return PositionOf(members, *reference, PersonAt(members, from, position));
}

bool SameFamilyPerson(int members, const PedigreeRecord& pa, int a, const PedigreeRecord& pb, int b) {
    return PersonAt(members, pa, a) == PersonAt(members, pb, b);
}

bool TemplateHoldsLink(const ItemList<PedigreeRecord>& pedigrees, int members, int parent, int child, int skip) {
    int position = 0;
    for (const PedigreeRecord& pedigree : pedigrees) {
        ++position;
        if (position == 1 || position == skip) continue;
        for (const RelationRecord& r : pedigree.relations) {
            const int p = ReferencePosition(pedigrees, members, pedigree, r.parent);
            const int c = ReferencePosition(pedigrees, members, pedigree, r.child);
            // A 0 at either end means the reference lacks that extra person, so the link is not
            // counted. The temporary record only lets SameLink compare both directions.
            if (p != 0 && c != 0 && SameLink(RelationRecord{p, c, r.direct}, parent, child)) return true;
        }
    }
    return false;
}

void AddTemplateLinkToReference(ItemList<PedigreeRecord>& pedigrees, int members, const PedigreeRecord& from,
                                int parent, int child, int direct) {
    PedigreeRecord* reference = pedigrees.GetAt(1);
    // Taking links from the reference itself would add its links to itself, so that call returns
    // at once.
    if (reference == nullptr || reference == &from) return;
    const FamilyPerson p = PersonAt(members, from, parent);
    const FamilyPerson c = PersonAt(members, from, child);
    // Room is made for both ends before either position is read, because a new extra female moves
    // the reference's extra males, and one of them could be the other end.
    MakeRoomInReference(*reference, members, p);
    MakeRoomInReference(*reference, members, c);
    const int rp = PositionOf(members, *reference, p);
    const int rc = PositionOf(members, *reference, c);
    // The duplicate check already sees the reference's relations as shifted by
    // MakeRoomInReference.
    if (ReferenceHoldsRelation(pedigrees, rp, rc)) return;
    reference->relations.Append(new RelationRecord{rp, rc, direct});
}

void CompleteReferenceLinks(ItemList<PedigreeRecord>& pedigrees, int members) {
    int position = 0;
    for (const PedigreeRecord& pedigree : pedigrees) {
        if (++position == 1) continue;
        for (const RelationRecord& r : pedigree.relations)
            AddTemplateLinkToReference(pedigrees, members, pedigree, r.parent, r.child, r.direct);
    }
}

void GatherReferenceLinks(ItemList<PedigreeRecord>& pedigrees, int members) {
    PedigreeRecord* reference = pedigrees.GetAt(1);
    if (reference == nullptr) return;
    // A reference link counts as held when some template link names the same two persons. Persons
    // are compared by identity, so different extra counts between pedigrees do not matter.
    auto held = [&](const RelationRecord& link) {
        int position = 0;
        for (const PedigreeRecord& pedigree : pedigrees) {
            if (++position == 1) continue;
            for (const RelationRecord& r : pedigree.relations) {
                auto same = [&](int a, int b) { return SameFamilyPerson(members, *reference, a, pedigree, b); };
                if ((same(link.parent, r.parent) && same(link.child, r.child)) ||
                    (same(link.parent, r.child) && same(link.child, r.parent)))
                    return true;
            }
        }
        return false;
    };
    // Links no template holds are dropped first, so the remaining links keep their order, and
    // completing afterwards appends only the links still missing. Extra counts the reference
    // gained earlier are not lowered.
    reference->relations.RemoveIf([&](const RelationRecord& link) { return !held(link); });
    CompleteReferenceLinks(pedigrees, members);
}
