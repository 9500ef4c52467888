/*
 * Decides whether the search can build a DVI template pedigree, and turns the first obstacle into
 * message text. FindTemplateProblem runs the direct-match checks first; these also yield the
 * member that may stand in the missing person's place. It then builds the template in a scratch
 * engine through BuildProblem, retrying sexes for members whose sex is not known yet.
 * TemplateBuildProblem chains TemplateFactsOf, FindTemplateProblem and TemplateProblemText.
 */
#include "core/project/template_rule.h"

#include <algorithm>

#include "core/engine/engine.h"
#include "core/project/fixed_person_entries.h"
#include "core/project/message_name.h"
#include "core/project/pedigree_record.h"
#include "core/project/person_record.h"
#include "core/project/reference_family.h"

namespace {

// Any other negative position names no one.
constexpr int kMissing = -1;

// At most this many members of unknown sex are tried both ways (an import keeps one such place at a
// time); beyond them every one is tried as a woman, then as a man.
constexpr std::size_t kMostUnknownSexesTried = 8;

// With 2 members, 1 extra female and 1 extra male: position 3 gives 0, position 4 gives 1, and
// position 5 or -1 gives -1.
int SexAt(const TemplateFacts& facts, const std::vector<int>& sexes, int position) {
    const int n = static_cast<int>(sexes.size());
    if (position >= 1 && position <= n) return sexes[static_cast<std::size_t>(position - 1)];
    if (position > n && position <= n + facts.extra_females) return 0;
    if (position > n + facts.extra_females && position <= n + facts.extra_females + facts.extra_males) return 1;
    return -1;
}

// The missing person's children are those of non-direct relations in which it is the parent. For
// relations -1 -> 3 and 2 -> 3 with member 2 male, the missing person is female (0).
int MissingPersonSex(const TemplateFacts& facts, const std::vector<int>& sexes) {
    std::vector<int> children;
    for (const RelationRecord& r : facts.relations)
        if (r.parent == kMissing && r.direct == 0) children.push_back(r.child);
    for (const RelationRecord& r : facts.relations) {
        if (r.direct != 0 || r.parent == kMissing) continue;
        if (std::find(children.begin(), children.end(), r.child) == children.end()) continue;
        const int co_parent_sex = SexAt(facts, sexes, r.parent);
        if (co_parent_sex >= 0) return co_parent_sex == 1 ? 0 : 1;
    }
    return 0;
}

// The checks of the direct matches, in the template's order; the direct reference found in
// `direct_member`.
std::optional<TemplateProblem> DirectMatchProblem(const TemplateFacts& facts, int& direct_member) {
    const int n = static_cast<int>(facts.members.size());
    direct_member = 0;
    for (std::size_t i = 0; i < facts.relations.size(); ++i) {
        const RelationRecord& r = facts.relations[i];
        if (r.direct == 0) continue;
        const bool parent_missing = r.parent == kMissing, child_missing = r.child == kMissing;
        if (parent_missing && child_missing) return TemplateProblem{TemplateFault::kDirectWithItself, i};
        // The checks run in this order, so a direct match between the missing person and an extra
        // person is reported as naming an extra person.
        if (r.parent > n || r.child > n) return TemplateProblem{TemplateFault::kDirectToExtraPerson, i};
        if (r.parent == 0 || r.child == 0 || r.parent < kMissing || r.child < kMissing)
            return TemplateProblem{TemplateFault::kNamesNoOne, i};
        if (!parent_missing && !child_missing) continue;  // two members: nothing about the missing person
        const int member = parent_missing ? r.child : r.parent;
        // The same member matched again is no second reference; only a different member is.
        if (direct_member != 0 && direct_member != member)
            return TemplateProblem{TemplateFault::kSecondDirectReference, i};
        direct_member = member;
    }
    return std::nullopt;
}

// The template built in a scratch engine as the search builds it: its reference with the direct
// reference in the missing person's place (when there is one), then with the missing person itself
// there, as the hypotheses put the unidentified person.
std::optional<TemplateProblem> BuildProblem(const TemplateFacts& facts, const std::vector<int>& sexes,
                                            int direct_member) {
    const int n = static_cast<int>(sexes.size());
    // Checked before any engine work, as the counts go to every pedigree added below.
    if (facts.extra_females < 0 || facts.extra_males < 0) return TemplateProblem{TemplateFault::kNegativeExtraCount};
    kinship_engine engine;
    engine_init(&engine);
    // Clears the scratch engine on every return, the early ones included.
    struct Clear {
        kinship_engine& e;
        ~Clear() { engine_clear(&e); }
    } clear{engine};
    for (int p = 0; p < n; ++p) {
        int position = 0, code = 1;
        const TemplateMember& member = facts.members[static_cast<std::size_t>(p)];
        engine_add_person(&engine, sexes[static_cast<std::size_t>(p)], member.year_of_birth, member.is_child ? 1 : 0,
                          &position, &code);
        if (code != 0) return TemplateProblem{TemplateFault::kRefusedRelation};
    }
    int position = 0, code = 1;
    // The missing person takes engine position n, right after the members, with no year; the extra
    // persons follow from n + 1, hence `named`.
    engine_add_person(&engine, MissingPersonSex(facts, sexes), -1, 0, &position, &code);
    if (code != 0) return TemplateProblem{TemplateFault::kRefusedRelation};
    const int named = n + 1;
    const int last = n + facts.extra_females + facts.extra_males;
    // The direct reference's engine place is tried first when there is one, then the missing
    // person's own; each try gets a fresh pedigree over the same persons.
    std::vector<int> in_places{n};
    if (direct_member > 0) in_places.insert(in_places.begin(), direct_member - 1);
    for (int in_place : in_places) {
        const int pedigree = pedigree_set_add_pedigree(&engine.pedigrees, facts.extra_females, facts.extra_males);
        if (pedigree < 0) return TemplateProblem{TemplateFault::kNegativeExtraCount};
        auto engine_position = [&](int r) {
            // With n = 3 and two extras, position 4 maps to 4, position 5 to 5, and position 6 to
            // -1, which reports kNamesNoOne.
            if (r == kMissing) return in_place;
            if (r >= 1 && r <= n) return r - 1;
            if (r > n && r <= last) return named + (r - n - 1);
            return -1;
        };
        for (std::size_t i = 0; i < facts.relations.size(); ++i) {
            const RelationRecord& r = facts.relations[i];
            if (r.direct != 0) continue;
            const int parent = engine_position(r.parent), child = engine_position(r.child);
            if (parent < 0 || child < 0) return TemplateProblem{TemplateFault::kNamesNoOne, i};
            // Preset to nonzero, so only an explicit 0 from the engine counts as accepted.
            code = 1;
            engine_add_pedigree_relation(&engine, pedigree, parent, child, &code);
            if (code == 0) continue;
            // The direct member's position is reported only when that member stood in the missing
            // person's place.
            return TemplateProblem{TemplateFault::kRefusedRelation, i, WhyPedigreeRefuses(&engine, pedigree, parent, child),
                                   in_place == n ? 0 : direct_member};
        }
    }
    return std::nullopt;
}

bool Names(const RelationRecord& r, int position) { return r.parent == position || r.child == position; }

}  // namespace

TemplateFacts TemplateFactsOf(const ItemList<PersonRecord>& members, const PedigreeRecord& pedigree) {
    TemplateFacts facts;
    for (const PersonRecord& member : members)
        facts.members.push_back({member.sex != 0 ? 1 : 0, member.year_of_birth, member.is_child != 0});
    facts.extra_females = pedigree.extra_females;
    facts.extra_males = pedigree.extra_males;
    for (const RelationRecord& r : pedigree.relations) facts.relations.push_back(r);
    return facts;
}

std::optional<TemplateProblem> FindTemplateProblem(const TemplateFacts& facts) {
    int direct_member = 0;
    // Direct-match faults need no engine. The check also yields the direct member that the builds
    // use.
    if (std::optional<TemplateProblem> problem = DirectMatchProblem(facts, direct_member)) return problem;
    // The members the template names whose sex is not known yet: the template stands when some sexes
    // let it be built.
    std::vector<int> sexes;
    std::vector<std::size_t> unknown;
    for (std::size_t p = 0; p < facts.members.size(); ++p) {
        const int sex = facts.members[p].sex;
        // An unknown sex starts as female. Only unknown members named by some relation are varied,
        // as the others enter no relation.
        sexes.push_back(sex == 1 ? 1 : 0);
        if (sex >= 0) continue;
        const int position = static_cast<int>(p) + 1;
        if (std::any_of(facts.relations.begin(), facts.relations.end(),
                        [position](const RelationRecord& r) { return Names(r, position); }))
            unknown.push_back(p);
    }
    std::optional<TemplateProblem> first = BuildProblem(facts, sexes, direct_member);
    // The all-female try already built, or there is nothing to vary.
    if (!first || unknown.empty()) return first;
    const bool every_way = unknown.size() <= kMostUnknownSexesTried;
    // Up to 8 unknowns, every combination is tried, with bit u of `way` giving unknown u's sex;
    // way 0 is the try already made. With 3 unknowns, way 5 (101) makes unknowns 0 and 2 male.
    // Beyond 8, only way 1 (all male) is added.
    const std::size_t ways = every_way ? std::size_t{1} << unknown.size() : 2;
    for (std::size_t way = 1; way < ways; ++way) {
        for (std::size_t u = 0; u < unknown.size(); ++u)
            sexes[unknown[u]] = every_way ? static_cast<int>((way >> u) & 1U) : static_cast<int>(way);
        if (!BuildProblem(facts, sexes, direct_member)) return std::nullopt;
    }
    // No assignment builds, so the all-female fault is reported.
    return first;
}

int TemplateMissingPersonSex(const TemplateFacts& facts) {
    std::vector<int> sexes;
    // Sexes are passed as stored, so a member with -1 gets -1 from SexAt and is passed over as a
    // co-parent.
    for (const TemplateMember& member : facts.members) sexes.push_back(member.sex);
    return MissingPersonSex(facts, sexes);
}

int TemplateDirectReference(const ItemList<RelationRecord>& relations) {
    for (const RelationRecord& r : relations) {
        // Only a match with exactly one side missing counts.
        if (r.direct == 0 || (r.parent == kMissing) == (r.child == kMissing)) continue;
        return r.parent == kMissing ? r.child : r.parent;
    }
    return 0;
}

std::string TemplateProblemText(const TemplateProblem& problem, const TemplateFacts& facts,
                                const std::function<std::string(int position)>& name) {
    switch (problem.fault) {
        case TemplateFault::kRefusedRelation: {
            // An index outside the relations is worded as a refusal of the persons.
            if (problem.relation >= facts.relations.size()) return "the engine refuses its persons";
            const RelationRecord& r = facts.relations[problem.relation];
            // A member named like the missing person or an extra person is marked as a member.
            const int members = static_cast<int>(facts.members.size());
            // Only positions 1..n are members, so a member named like the missing person or an
            // extra person is marked apart.
            auto member = [members](int position) { return position >= 1 && position <= members; };
            const auto [parent, child] = QuotedMarkedNames(name(r.parent), member(r.parent), name(r.child), member(r.child));
            std::string text = "the relation " + parent + " -> " + child + " is refused";
            const std::string why = PedigreeRefusalText(problem.why);
            if (!why.empty()) text += ": " + why;
            if (problem.in_place > 0)
                text += " once the direct reference " +
                        MarkedMemberName(QuotedMessageName(name(problem.in_place)), name(problem.in_place)) +
                        " stands in the missing person's place";
            return text;
        }
        case TemplateFault::kNamesNoOne: return "a relation names no person";
        case TemplateFault::kDirectWithItself: return "a direct match of the missing person with itself";
        case TemplateFault::kDirectToExtraPerson: return "a direct match names an extra person, who has no DNA";
        case TemplateFault::kSecondDirectReference:
            return "more than one member is marked as a direct reference of the missing person";
        case TemplateFault::kNegativeExtraCount: return "a negative number of extra persons";
    }
    return {};
}

std::string TemplateCannotBeBuilt(std::string_view family, std::string_view pedigree, const std::string& why) {
    return "Family " + QuotedMessageName(family) + ", pedigree " + QuotedMessageName(pedigree) + " cannot be built (" +
           why + ")";
}

std::string TemplateBuildProblem(const ItemList<PersonRecord>& members, const PedigreeRecord& pedigree) {
    const TemplateFacts facts = TemplateFactsOf(members, pedigree);
    const std::optional<TemplateProblem> problem = FindTemplateProblem(facts);
    if (!problem) return {};
    return TemplateProblemText(*problem, facts,
                               [&](int position) { return FamilyPositionName(members, pedigree, position, false); });
}
