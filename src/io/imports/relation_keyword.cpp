#include "io/imports/relation_keyword.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/project/family_edit.h"
#include "core/project/reference_family.h"
#include "core/project/reference_links.h"
#include "core/project/template_rule.h"
#include "io/imports/dna_import_text.h"

namespace {

constexpr int kMissing = -1;

bool IsOneOf(const std::string& keyword, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (EqualsIgnoreCase(keyword, name)) return true;
    return false;
}

// The first parent of `child` among the non-direct relations and the parent of the last later
// relation to it (0 when there is none).
std::pair<int, int> ParentsOf(const PedigreeRecord& pedigree, int child) {
    int first = 0;
    int second = 0;
    for (const RelationRecord& r : pedigree.relations) {
        if (r.direct != 0 || r.child != child) continue;
        if (first == 0) first = r.parent;
        else second = r.parent;
    }
    return {first, second};
}

// The linking persons and relations one keyword asks for, before anything is written.
// Person codes: 0 the sample, -1 the missing person, k >= 1 the k-th linking person, and
// existing members as their position + kMemberBase.
constexpr int kMemberBase = 1000000;

struct KeywordPlan {
    std::vector<std::pair<std::string, int>> linking;  // name, sex
    struct Link {
        int parent;
        int child;
        int direct;
    };
    std::vector<Link> links;
};

int Member(int position) { return kMemberBase + position; }

bool PlanKeyword(const std::string& k, const PedigreeRecord& pedigree, const ReferenceFamily& family,
                 KeywordPlan& plan) {
    // The lambda below captures a copy: clang 14 cannot capture a structured binding.
    const auto [p1, p2] = ParentsOf(pedigree, kMissing);
    const int first_parent_id = p1;
    const auto [g1, g2] = p1 == 0 ? std::pair<int, int>{0, 0} : ParentsOf(pedigree, p1);
    auto link = [&](int parent, int child, int direct = 0) { plan.links.push_back({parent, child, direct}); };
    auto add = [&](const char* name, int sex) {
        plan.linking.emplace_back(name, sex);
        return static_cast<int>(plan.linking.size());
    };
    // The missing person's second parent beside p1: a father, unless p1 is a male member.
    auto add_second_parent = [&] {
        const PersonRecord* first_parent = family.persons.GetAt(first_parent_id);
        const bool mother_known = first_parent == nullptr || first_parent->sex == 0;
        return mother_known ? add("Father", 1) : add("Mother", 0);
    };
    if (IsOneOf(k, {"[Direct]", "[Identity]"})) {
        link(0, kMissing, 1);
    } else if (IsOneOf(k, {"[Mother]", "[Father]", "[Parent]"})) {
        if (p2 != 0) return false;  // the missing person has its two parents
        link(0, kMissing);
    } else if (IsOneOf(k, {"[Son]", "[Daughter]", "[Child]"})) {
        link(kMissing, 0);
    } else if (IsOneOf(k, {"[Half-Sister]", "[Half-Brother]", "[Half-Sibling]"})) {
        if (p1 != 0) {
            link(Member(p1), 0);
        } else {
            const int parent = add("Parent", 0);
            link(parent, kMissing);
            link(parent, 0);
        }
    } else if (IsOneOf(k, {"[Sister]", "[Brother]", "[Sibling]"})) {
        if (p1 == 0) {
            const int father = add("Father", 1);
            const int mother = add("Mother", 0);
            link(mother, kMissing);
            link(father, kMissing);
            link(mother, 0);
            link(father, 0);
        } else if (p2 != 0) {
            link(Member(p1), 0);
            link(Member(p2), 0);
        } else {
            const int other = add_second_parent();
            link(Member(p1), 0);
            link(other, kMissing);
            link(other, 0);
        }
    } else if (IsOneOf(k, {"[Grandmother]", "[Grandfather]"})) {
        if (p1 != 0) {
            link(0, Member(p1));
        } else {
            const int parent = add("Parent", 1);
            link(parent, kMissing);
            link(0, parent);
        }
    } else if (IsOneOf(k, {"[Uncle]", "[Aunt]"})) {
        if (p1 == 0) {
            const int father = add("Father", 1);
            const int grandfather = add("Grandfather", 1);
            const int grandmother = add("Grandmother", 0);
            link(father, kMissing);
            link(grandfather, father);
            link(grandfather, 0);
            link(grandmother, father);
            link(grandmother, 0);
        } else if (g1 == 0) {
            const int grandfather = add("Grandfather", 1);
            const int grandmother = add("Grandmother", 0);
            link(grandfather, Member(p1));
            link(grandfather, 0);
            link(grandmother, Member(p1));
            link(grandmother, 0);
        } else if (g2 == 0) {
            const int grandparent = add("Grandparent", 1);
            link(Member(g1), 0);
            link(grandparent, 0);
            link(grandparent, Member(p1));
        } else {
            link(Member(g1), 0);
            link(Member(g2), 0);
        }
    } else if (IsOneOf(k, {"[Niece]", "[Nephew]"})) {
        // The sample is a child of a full sibling of the missing person. Without parents of the
        // missing person both are added; with one or two, the new sibling shares them (a missing
        // second parent is added as for "[Sister]"), so the niece is linked in every case.
        if (p1 == 0) {
            const int father = add("Father", 1);
            const int mother = add("Mother", 0);
            const int sibling = add("Father_of_Niece_Nephew", 1);
            link(father, kMissing);
            link(father, sibling);
            link(mother, kMissing);
            link(mother, sibling);
            link(sibling, 0);
        } else if (p2 != 0) {
            const int sibling = add("Father_of_Niece_Nephew", 1);
            link(Member(p1), sibling);
            link(Member(p2), sibling);
            link(sibling, 0);
        } else {
            const int other = add_second_parent();
            const int sibling = add("Father_of_Niece_Nephew", 1);
            link(other, kMissing);
            link(Member(p1), sibling);
            link(other, sibling);
            link(sibling, 0);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool TemplateCanBeBuilt(const PedigreeRecord& template_pedigree, const ReferenceFamily& family, int sample_position,
                        int sample_sex) {
    TemplateFacts facts = TemplateFactsOf(family.persons, template_pedigree);
    // A sample the family does not hold yet, and the places before it, of sexes not known.
    while (static_cast<int>(facts.members.size()) < sample_position) facts.members.push_back({-1, -1});
    if (sample_position > family.persons.GetCount())
        facts.members[static_cast<std::size_t>(sample_position - 1)].sex = sample_sex;
    return !FindTemplateProblem(facts).has_value();
}

bool ApplyRelationKeyword(const std::string& keyword, int& sample_position, PedigreeRecord& template_pedigree,
                          ReferenceFamily& family, int sample_sex) {
    // The keywords place samples among members and the missing person; a template with extra persons
    // was drawn in the editor, and its extra persons take other numbers as members are added.
    if (template_pedigree.extra_females + template_pedigree.extra_males > 0) return false;
    KeywordPlan plan;
    if (!PlanKeyword(keyword, template_pedigree, family, plan)) return false;
    int template_position = 0;
    for (int k = 2; k <= family.pedigrees.GetCount(); ++k)
        if (family.pedigrees.GetAt(k) == &template_pedigree) template_position = k;
    if (template_position == 0) return false;

    // One family edit: the linking persons join as members, the sample's place is kept for the caller
    // to fill (the extra persons of every pedigree move up for each), and the links reach the
    // reference pedigree by person. A keyword names a relation, not a sex: a "[Father]" read as a
    // woman beside a mother, or a third "[Grandmother]", would leave a template that no search can
    // build. Only this template is judged: the family's other templates are other hypotheses, and
    // the reference pedigree gathers the links of all of them whether or not they agree.
    FamilyEdit edit(family);
    const int first_new = edit.MemberCount() + 1;
    for (const auto& [name, sex] : plan.linking)
        edit.AddMember(std::make_unique<PersonRecord>(name, sex, false, 1, 0, -1));
    const int sample = edit.ReserveMember(sample_sex);
    auto position = [&](int code) {
        if (code == 0) return sample;
        if (code == kMissing) return kMissing;
        if (code >= kMemberBase) return code - kMemberBase;
        return first_new + code - 1;
    };
    for (const KeywordPlan::Link& l : plan.links)
        edit.AddRelation(template_position, position(l.parent), position(l.child), l.direct != 0);
    if (!edit.Apply().empty()) return false;
    sample_position = sample;
    return true;
}

KeywordUndo KeywordUndoPoint(const ReferenceFamily& family, const PedigreeRecord& template_pedigree) {
    return {family.persons.GetCount(), template_pedigree.relations.GetCount()};
}

void UndoKeyword(const KeywordUndo& point, ReferenceFamily& family, PedigreeRecord& template_pedigree) {
    while (family.persons.GetCount() > point.persons) family.persons.RemoveAt(family.persons.GetCount());
    while (template_pedigree.relations.GetCount() > point.template_relations)
        template_pedigree.relations.RemoveAt(template_pedigree.relations.GetCount());
    // The template changed back: the reference pedigree gathers the templates' links again.
    GatherReferenceLinks(family.pedigrees, family.persons.GetCount());
}

bool IsRelationKeyword(const std::string& text) { return text.size() >= 2 && text.front() == '[' && text.back() == ']'; }
