#include "dvi/template_edits.h"

#include <memory>
#include <set>
#include <vector>

#include "core/project/family_edit.h"
#include "core/project/pedigree_record.h"
#include "core/project/reference_family.h"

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

TemplateAddResult AddTemplateRelation(ItemList<PersonRecord>& persons, ItemList<PedigreeRecord>& pedigrees,
                                      int pedigree_position, int parent, int child, bool direct, bool with_reference,
                                      std::string* refusal, const std::string& family_name) {
    const int first_template = with_reference ? 2 : 1;
    PedigreeRecord* pedigree = pedigree_position >= first_template ? pedigrees.GetAt(pedigree_position) : nullptr;
    if (pedigree == nullptr) return TemplateAddResult::kNotTemplate;
    if (parent == child) return TemplateAddResult::kOwnParent;
    for (const RelationRecord& r : pedigree->relations)
        if (r.parent == parent && r.child == child) return TemplateAddResult::kExists;
    const int n = persons.GetCount();
    if (direct && (parent > n || child > n)) return TemplateAddResult::kDirectToExtra;
    const int sex = SexAt(persons, *pedigree, parent);
    if (sex >= 0 && !direct) {
        for (const RelationRecord& r : pedigree->relations)
            if (r.direct == 0 && r.child == child && SexAt(persons, *pedigree, r.parent) == sex)
                return TemplateAddResult::kSameSexParents;
    }
    if (!direct && IsAncestor(*pedigree, child, parent)) return TemplateAddResult::kOwnAncestor;
    // The rest of the reader's rules (a third parent beside the missing person) are the family
    // edit's, which gathers the link into the reference pedigree too.
    FamilyEdit edit(family_name, persons, pedigrees, with_reference);
    edit.AddRelation(pedigree_position, parent, child, direct);
    const std::string why = edit.Apply();
    if (why.empty()) return TemplateAddResult::kAdded;
    if (refusal != nullptr) *refusal = why;
    return TemplateAddResult::kRefused;
}

std::string TemplateAddMessage(TemplateAddResult result, const std::string& refusal) {
    switch (result) {
        case TemplateAddResult::kOwnParent: return "Illegal relationship, child cannot be its own parent!";
        case TemplateAddResult::kExists: return "Relationship already exists";
        case TemplateAddResult::kSameSexParents:
            return "Illegal relationship, a child cannot currently have two biological parents with the same gender";
        case TemplateAddResult::kDirectToExtra:
            return "A direct match links a family member or the missing person, never an extra person";
        case TemplateAddResult::kOwnAncestor:
            return "Illegal relationship, a person cannot be his or her own ancestor";
        case TemplateAddResult::kRefused: return refusal;
        case TemplateAddResult::kAdded:
        case TemplateAddResult::kNotTemplate: break;
    }
    return {};
}

std::string ApplyRelationshipPreset(ItemList<PersonRecord>& persons, ItemList<PedigreeRecord>& pedigrees,
                                    int pedigree_position, int preset, bool with_reference, int first, int second,
                                    std::string* refusal, const std::string& family_name) {
    const int first_template = with_reference ? 2 : 1;
    PedigreeRecord* pedigree = pedigree_position >= first_template ? pedigrees.GetAt(pedigree_position) : nullptr;
    if (pedigree == nullptr || preset < 1 || preset > 4) return {};
    FamilyEdit edit(family_name, persons, pedigrees, with_reference);
    // Blank the template; the reference pedigree loses a link only when no other template holds it.
    edit.SetRelations(pedigree_position, {});
    auto add_member = [&edit](const std::string& name, int sex) {
        return edit.AddMember(std::make_unique<PersonRecord>(name, sex, false, 1, 0, -1));
    };
    static const char* const kFirstMember[] = {"Parent", "Child", "Sibling", "Sibling"};
    auto member_one = [&]() { return edit.MemberCount() > 0 ? 1 : add_member(kFirstMember[preset - 1], 0); };
    if (first == 0 && second == 0) {
        first = member_one();
        second = kMissingPerson;
    } else if (first == 0) {
        first = second == kMissingPerson ? member_one() : kMissingPerson;
    } else if (second == 0) {
        second = first == kMissingPerson ? member_one() : kMissingPerson;
    }
    if (first == second) {
        if (refusal != nullptr) *refusal = TemplateAddMessage(TemplateAddResult::kOwnParent);
        return {};
    }
    // Members added from here take positions after the chosen ones; the extra persons move up.
    auto moved = [&edit](int position, int members_before) {
        return position > members_before ? position + (edit.MemberCount() - members_before) : position;
    };
    auto relate = [&](int parent, int child) { edit.AddRelation(pedigree_position, parent, child, false); };
    std::string name;
    switch (preset) {
        case 1:
            relate(first, second);
            name = "Parent/child";
            break;
        case 2:
            relate(second, first);
            name = "Child/Parent";
            break;
        case 3: {
            const int before = edit.MemberCount();
            const int father = add_member("Father", 1);
            const int mother = add_member("Mother", 0);
            first = moved(first, before);
            second = moved(second, before);
            relate(father, second);
            relate(father, first);
            relate(mother, second);
            relate(mother, first);
            name = "Full siblings";
            break;
        }
        case 4: {
            const int before = edit.MemberCount();
            const int parent = add_member("Parent", 0);
            first = moved(first, before);
            second = moved(second, before);
            relate(parent, second);
            relate(parent, first);
            name = "Half siblings";
            break;
        }
    }
    const std::string why = edit.Apply();
    if (why.empty()) return name;
    if (refusal != nullptr) *refusal = why;
    return {};
}
