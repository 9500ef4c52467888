#include "core/project/pedigree_refusal.h"

#include "core/engine/engine.h"
#include "core/engine/kinship_engine.h"

PedigreeRefusal WhyPedigreeRefuses(const kinship_engine* engine, int pedigree, int parent, int child) {
    const ::Pedigree* p = engine != nullptr ? pedigree_set_at(&engine->pedigrees, pedigree) : nullptr;
    if (p == nullptr || parent < 0 || child < 0 || parent >= p->total || child >= p->total)
        return PedigreeRefusal::kUnknown;
    if (parent == child) return PedigreeRefusal::kOnePerson;
    const auto at = [](const std::vector<int>& v, int i) { return v[static_cast<std::size_t>(i)]; };
    const bool male = at(p->sex, parent) == 1;
    const int held = at(male ? p->father : p->mother, child);
    const int other = at(male ? p->mother : p->father, child);
    if (held >= 0 && held != parent)
        return other >= 0 && other != parent ? PedigreeRefusal::kTwoParents
                                             : (male ? PedigreeRefusal::kAnotherFather : PedigreeRefusal::kAnotherMother);
    if (pedigree_is_ancestor(p, child, parent)) return PedigreeRefusal::kOwnAncestor;
    if (parent < p->named && at(engine->person_is_child, parent) == 1) return PedigreeRefusal::kParentIsChild;
    if (parent < p->named && child < p->named) {
        const int parent_year = at(engine->person_birth_year, parent);
        const int child_year = at(engine->person_birth_year, child);
        if (parent_year != -1 && child_year != -1 && parent_year >= child_year) return PedigreeRefusal::kBornAfter;
    }
    return PedigreeRefusal::kUnknown;
}

std::string PedigreeRefusalText(PedigreeRefusal why) {
    switch (why) {
        case PedigreeRefusal::kOnePerson: return "the parent and the child are one person";
        case PedigreeRefusal::kTwoParents: return "the child has two parents already";
        case PedigreeRefusal::kAnotherFather: return "the child has another father";
        case PedigreeRefusal::kAnotherMother: return "the child has another mother";
        case PedigreeRefusal::kOwnAncestor: return "the child is an ancestor of the parent";
        case PedigreeRefusal::kParentIsChild: return "the parent is marked as a child";
        case PedigreeRefusal::kBornAfter: return "the parent is not born before the child";
        case PedigreeRefusal::kUnknown: break;
    }
    return {};
}

namespace {

// "the parent" with who it is and its year, as far as they are known: "the parent (the member
// "Mother", born 1980)".
std::string Described(const char* role, const RefusedPerson& person, bool with_year) {
    std::string about = person.who;
    if (with_year && person.year != -1) about += (about.empty() ? "born " : ", born ") + std::to_string(person.year);
    return about.empty() ? std::string(role) : std::string(role) + " (" + about + ")";
}

}  // namespace

std::string PedigreeRefusalText(PedigreeRefusal why, const RefusedPerson& parent, const RefusedPerson& child) {
    switch (why) {
        case PedigreeRefusal::kParentIsChild: return Described("the parent", parent, false) + " is marked as a child";
        case PedigreeRefusal::kBornAfter:
            return Described("the parent", parent, true) + " is not born before " + Described("the child", child, true);
        default: return PedigreeRefusalText(why);
    }
}
