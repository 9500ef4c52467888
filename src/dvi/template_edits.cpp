#include "dvi/template_edits.h"

#include <memory>
#include <set>
#include <vector>

#include "core/project/pedigree_record.h"
#include "core/project/reference_family.h"
#include "core/project/reference_links.h"

namespace {

// 1 male, 0 female, -1 no sex (the missing person, or a position that names no one).
int SexAt(const ItemList<PersonRecord>& persons, const PedigreeRecord& pedigree, int position) {
    const int n = persons.GetCount();
    if (position == kMissingPerson || position < 1) return -1;
    if (position <= n) return persons.GetAt(position)->sex != 0 ? 1 : 0;
    if (position <= n + pedigree.extra_females) return 0;
    if (position <= n + pedigree.extra_females + pedigree.extra_males) return 1;
    return -1;
}

// Whether `a` is `of` or one of its ancestors through the pedigree's links of descent (direct
// relations say that two persons are one and are no such links).
bool IsAncestor(const PedigreeRecord& pedigree, int a, int of) {
    std::vector<int> stack{of};
    std::set<int> seen;
    while (!stack.empty()) {
        const int x = stack.back();
        stack.pop_back();
        if (x == a) return true;
        if (!seen.insert(x).second) continue;
        for (const RelationRecord& r : pedigree.relations)
            if (r.direct == 0 && r.child == x) stack.push_back(r.parent);
    }
    return false;
}

}  // namespace

std::string TemplatePositionName(const ItemList<PersonRecord>& persons, const PedigreeRecord& pedigree, int position,
                                 bool reference) {
    const int n = persons.GetCount();
    if (position == kMissingPerson) return reference ? "Virtual person" : "Missing person";
    if (position > n + pedigree.extra_females) return "Extra Male " + std::to_string(position - n - pedigree.extra_females);
    if (position > n) return "Extra Female " + std::to_string(position - n);
    const PersonRecord* person = persons.GetAt(position);
    return person ? person->name : "-";
}

TemplateAddResult AddTemplateRelation(const ItemList<PersonRecord>& persons, ItemList<PedigreeRecord>& pedigrees,
                                      int pedigree_position, int parent, int child, bool direct,
                                      bool with_reference) {
    const int first_template = with_reference ? 2 : 1;
    PedigreeRecord* pedigree = pedigree_position >= first_template ? pedigrees.GetAt(pedigree_position) : nullptr;
    if (pedigree == nullptr) return TemplateAddResult::kNotTemplate;
    if (parent == child) return TemplateAddResult::kOwnParent;
    for (const RelationRecord& r : pedigree->relations)
        if (r.parent == parent && r.child == child) return TemplateAddResult::kExists;
    const int n = persons.GetCount();
    if (direct && (parent > n || child > n)) return TemplateAddResult::kDirectToExtra;
    const int sex = SexAt(persons, *pedigree, parent);
    if (sex >= 0) {
        for (const RelationRecord& r : pedigree->relations)
            if (r.child == child && SexAt(persons, *pedigree, r.parent) == sex) return TemplateAddResult::kSameSexParents;
    }
    if (!direct && IsAncestor(*pedigree, child, parent)) return TemplateAddResult::kOwnAncestor;
    pedigree->relations.Append(std::make_unique<RelationRecord>(RelationRecord{parent, child, direct ? 1 : 0}));
    if (with_reference) AddTemplateLinkToReference(pedigrees, n, *pedigree, parent, child, direct ? 1 : 0);
    return TemplateAddResult::kAdded;
}

std::string TemplateAddMessage(TemplateAddResult result) {
    switch (result) {
        case TemplateAddResult::kOwnParent: return "Illegal relationship, child cannot be its own parent!";
        case TemplateAddResult::kExists: return "Relationship already exists";
        case TemplateAddResult::kSameSexParents:
            return "Illegal relationship, a child cannot currently have two biological parents with the same gender";
        case TemplateAddResult::kDirectToExtra:
            return "A direct match links a family member or the missing person, never an extra person";
        case TemplateAddResult::kOwnAncestor:
            return "Illegal relationship, a person cannot be his or her own ancestor";
        case TemplateAddResult::kAdded:
        case TemplateAddResult::kNotTemplate: break;
    }
    return {};
}

void DropUnheldReferenceRelation(ItemList<PedigreeRecord>& pedigrees, int members, const PedigreeRecord& from,
                                 int parent, int child) {
    PedigreeRecord* reference = pedigrees.GetAt(1);
    if (reference == nullptr) return;
    const int rp = ReferencePosition(pedigrees, members, from, parent);
    const int rc = ReferencePosition(pedigrees, members, from, child);
    if (rp == 0 || rc == 0 || TemplateHoldsLink(pedigrees, members, rp, rc)) return;
    int position = 1;
    for (const RelationRecord& r : reference->relations) {
        if (r.parent == rp && r.child == rc) {
            reference->relations.RemoveAt(position);
            return;
        }
        ++position;
    }
}

std::string ApplyRelationshipPreset(ItemList<PersonRecord>& persons, ItemList<PedigreeRecord>& pedigrees,
                                    int pedigree_position, int preset, bool with_reference) {
    const int first_template = with_reference ? 2 : 1;
    PedigreeRecord* pedigree = pedigree_position >= first_template ? pedigrees.GetAt(pedigree_position) : nullptr;
    if (pedigree == nullptr || preset < 1 || preset > 4) return {};
    // Blank the template, from its last relation to its first; the reference pedigree loses a copy
    // only when no other template still holds that link.
    while (!pedigree->relations.IsEmpty()) {
        const RelationRecord r = *pedigree->relations.GetAt(pedigree->relations.GetCount());
        pedigree->relations.RemoveAt(pedigree->relations.GetCount());
        if (with_reference) DropUnheldReferenceRelation(pedigrees, persons.GetCount(), *pedigree, r.parent, r.child);
    }
    auto add_member = [&persons, &pedigrees](const std::string& name, int sex) {
        MakeRoomForMember(pedigrees, persons.GetCount());  // the extra persons keep who they are
        persons.Append(std::make_unique<PersonRecord>(FreeMemberName(persons, name), sex, false, 1, 0, -1));
    };
    auto relate = [&](int parent, int child) {
        pedigree->relations.Append(std::make_unique<RelationRecord>(RelationRecord{parent, child, 0}));
        if (with_reference) AddTemplateLinkToReference(pedigrees, persons.GetCount(), *pedigree, parent, child, 0);
    };
    std::string name;
    switch (preset) {
        case 1:
            if (persons.IsEmpty()) add_member("Parent", 0);
            relate(1, kMissingPerson);
            name = "Parent/child";
            break;
        case 2:
            if (persons.IsEmpty()) add_member("Child", 0);
            relate(kMissingPerson, 1);
            name = "Child/Parent";
            break;
        case 3: {
            if (persons.IsEmpty()) add_member("Sibling", 0);
            add_member("Father", 1);
            add_member("Mother", 0);
            const int c = persons.GetCount();
            relate(c - 1, kMissingPerson);
            relate(c - 1, 1);
            relate(c, kMissingPerson);
            relate(c, 1);
            name = "Full siblings";
            break;
        }
        case 4: {
            if (persons.IsEmpty()) add_member("Sibling", 0);
            add_member("Parent", 0);
            const int c = persons.GetCount();
            relate(c, kMissingPerson);
            relate(c, 1);
            name = "Half siblings";
            break;
        }
    }
    return name;
}
