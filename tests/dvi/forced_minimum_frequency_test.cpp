// With File > Advanced > Force minor allele frequency ticked, the raised frequencies of a marker sum
// above 1, so every person a pedigree holds weighs in its likelihood, also one who passes no allele
// to anyone typed (an untyped founder allele sums to the marker's sum of frequencies). A hypothesis
// of the DVI search holds exactly the persons of its template, with u where the missing person was;
// its reference is the template with the missing person untyped (or a direct reference of it in its
// place) and u unrelated. Every value here is a sum over genotypes in the test, over the frequencies
// raised as the engine raises them: the alleles that a typing of the computation shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/engine/brute_force.h"
#include "core/project/template_rule.h"
#include "dvi/dvi_search.h"
#include "dvi_test_support.h"

using namespace dvi_test;

namespace {

// One system, its alleles in list order: "7", "8", "10", "11", "14" (0-based 0 .. 4 below, 1-based
// in the typings of the project).
const AlleleTable kTable = {{"7", 0.2}, {"8", 0.376}, {"10", 0.25}, {"11", 0.034}, {"14", 0.14}};

std::vector<double> TableFrequencies() {
    std::vector<double> p;
    for (const auto& [name, frequency] : kTable) p.push_back(frequency);
    return p;
}

// The frequencies the engine works with: each allele that a typed person of `persons` shows raised
// to `minimum`, the others as they are (so that they sum above 1).
std::vector<double> Raised(const std::vector<brute::Person>& persons, double minimum) {
    std::vector<double> p = TableFrequencies();
    for (const brute::Person& person : persons)
        if (person.typed)
            for (int a : {person.a, person.b}) p[static_cast<size_t>(a)] = std::max(p[static_cast<size_t>(a)], minimum);
    return p;
}

double Sum(const std::vector<double>& p) {
    double s = 0.0;
    for (double f : p) s += f;
    return s;
}

// The likelihood of the persons at theta t, no mutation, over the frequencies raised for them.
double Likelihood(const std::vector<brute::Person>& persons, double minimum, double t) {
    brute::Matrix keep(kTable.size(), std::vector<double>(kTable.size(), 0.0));
    for (size_t a = 0; a < kTable.size(); ++a) keep[a][a] = 1.0;
    return brute::likelihood(persons, Raised(persons, minimum), t, keep, keep, -1);
}

brute::Person Typed(int a, int b, int father = -1, int mother = -1) { return {0, father, mother, true, a, b}; }
brute::Person Untyped(int father = -1, int mother = -1) { return {0, father, mother, false, 0, 0}; }

// The direct-match factor L_DM / L_U of two identical heterozygous typings a/b (0-based, a before b
// in the allele list) without typing error, dropout or drop-in: one founder's genotype over two
// unrelated founders' (sampled frequencies of the statistics chapter), 1 / (2 P3 P4).
double DirectFactor(const std::vector<double>& p, int a, int b, double t) {
    const double p3 = ((1 - t) * p[static_cast<size_t>(a)] + t) / (1 + t);
    const double p4 = ((1 - t) * p[static_cast<size_t>(b)] + t) / (1 + 2 * t);
    return 1.0 / (2 * p3 * p4);
}

// One template with one victim. The brute-force persons list the template's persons in any order
// with the victim V1 last: `hypothesis` with V1 where the missing person is, `reference` with the
// missing person untyped (or the direct reference in its place) and V1 a founder of its own.
struct Case {
    const char* name;
    double minimum;
    std::vector<Member> members;
    std::vector<Relation> relations;
    int extra_females = 0, extra_males = 0;
    std::vector<int> victim;  // {system, allele, allele}, 1-based
    std::vector<brute::Person> hypothesis, reference;
    int direct_a = -1, direct_b = -1;  // a direct reference typed a/b (0-based) as V1 is; -1 none
};

const std::vector<Case> kCases = {
    // The worked example: child 11/14, mother 7/11, the missing person the child's father, V1 10/14;
    // 11 (0.034) raised to 0.08, the marker sums to 1.046. By hand LR = 1 / (2 p14 1.046): V1 passes
    // 14 with 1/2; the untyped father passes 14 with p14 times the sum over his other allele.
    {"father of a typed child beside its typed mother (the worked example)",
     0.08,
     {{"Child", 1, {{1, 4, 5}}}, {"Mother", 0, {{1, 1, 4}}}},
     {{-1, 1}, {2, 1}},
     0,
     0,
     {1, 3, 5},
     {Typed(3, 4, 2, 1), Typed(0, 3), Typed(2, 4)},
     {Typed(3, 4, 2, 1), Typed(0, 3), Untyped(), Typed(2, 4)}},
    // A toothbrush of the missing person (a direct reference, 11/14) beside its mother 7/11.
    {"child of a typed mother with a direct reference",
     0.15,
     {{"Mother", 0, {{1, 1, 4}}}, {"Toothbrush", 0, {{1, 4, 5}}}},
     {{1, -1}, {2, -1, 1}},
     0,
     0,
     {1, 4, 5},
     {Typed(0, 3), Typed(3, 4), Typed(3, 4, -1, 0)},
     {Typed(0, 3), Typed(3, 4, -1, 0), Typed(3, 4)},
     3,
     4},
    // Full sibling of C: both parents are the template's extra persons (Extra Female 1, Extra Male
    // 1). The missing person, female here, comes after Extra Female 1 and before Extra Male 1.
    {"full sibling of a typed brother through two extra persons",
     0.15,
     {{"C", 1, {{1, 3, 4}}}},
     {{2, 1}, {2, -1}, {3, 1}, {3, -1}},
     1,
     1,
     {1, 3, 5},
     {Typed(2, 3, 2, 1), Untyped(), Untyped(), Typed(2, 4, 2, 1)},
     {Typed(2, 3, 2, 1), Untyped(), Untyped(), Untyped(2, 1), Typed(2, 4)}},
    // The missing person is C's father beside C's typed mother A, his parents the template's extra
    // persons: a male missing person after Extra Male 1.
    {"father of a typed child whose own parents are extra persons",
     0.15,
     {{"A", 0, {{1, 1, 3}}}, {"C", 1, {{1, 3, 5}}}},
     {{-1, 2}, {1, 2}, {3, -1}, {4, -1}},
     1,
     1,
     {1, 5, 5},
     {Typed(0, 2), Typed(2, 4, 4, 0), Untyped(), Untyped(), Typed(4, 4, 3, 2)},
     {Typed(0, 2), Typed(2, 4, 4, 0), Untyped(), Untyped(), Untyped(3, 2), Typed(4, 4)}},
};

std::unique_ptr<ProjectData> ForcedMinimumProject(double minimum, double theta) {
    auto project = MakeDviProject({{"S1", kTable}});
    project->GetActiveSystems()->GetAt(1)->minor_allele_frequency = minimum;
    EXPECT_TRUE(project->ReloadSystems());
    EXPECT_TRUE(project->SetForceMinorAlleleFrequency(true));
    CalculationParameters& parameters = *project->GetParameters();
    parameters.theta = theta;
    parameters.typing_error = parameters.dropout = parameters.drop_in = 0.0;
    project->dvi_match_limit = 0.0;
    return project;
}

}  // namespace

TEST(ForcedMinimumFrequency, EachHypothesisHoldsItsTemplatesPersonsOnly) {
    // The worked example by hand: the brute force below is set up right.
    const Case& example = kCases[0];
    const double s = Sum(Raised(example.hypothesis, example.minimum));
    EXPECT_NEAR(s, 1.046, 1e-15);
    EXPECT_NEAR(Likelihood(example.hypothesis, example.minimum, 0.0) /
                    Likelihood(example.reference, example.minimum, 0.0),
                1.0 / (2 * 0.14 * 1.046), 1e-12);

    for (const Case& c : kCases)
        for (const double theta : {0.0, 0.02}) {
            SCOPED_TRACE(std::string(c.name) + ", theta " + std::to_string(theta));
            // The frequencies are raised alike in both pedigrees: both hold every typed person.
            ASSERT_EQ(Raised(c.hypothesis, c.minimum), Raised(c.reference, c.minimum));
            ASSERT_GT(Sum(Raised(c.hypothesis, c.minimum)), 1.0 + 1e-3);
            const double hypothesis = Likelihood(c.hypothesis, c.minimum, theta);
            const double reference = Likelihood(c.reference, c.minimum, theta);
            const double factor =
                c.direct_a < 0 ? 1.0 : DirectFactor(Raised(c.hypothesis, c.minimum), c.direct_a, c.direct_b, theta);
            const double lr = hypothesis * factor / reference;
            ASSERT_GT(lr, 0.0);
            for (const bool quick : {false, true}) {
                SCOPED_TRACE(quick ? "quick search" : "full search");
                auto project = ForcedMinimumProject(c.minimum, theta);
                project->quick_search = quick;
                AddUnidentified(*project, "V1", 1, {c.victim});
                ReferenceFamily& family = AddFamily(*project, "F1", c.members, {}, {{"Template", c.relations}});
                family.pedigrees.GetAt(2)->SetExtraFemaleCount(c.extra_females);
                family.pedigrees.GetAt(2)->SetExtraMaleCount(c.extra_males);
                const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
                EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();
                ASSERT_EQ(outcome.records.size(), 1u);
                const PedigreeRecord& r = *outcome.records[0];
                EXPECT_NEAR(r.reference_likelihoods[0], reference, 1e-12 * reference);
                EXPECT_NEAR(r.system_likelihoods[0], hypothesis, 1e-12 * hypothesis);
                EXPECT_NEAR(r.lr, lr, 1e-12 * lr);
                EXPECT_NEAR(r.posterior, lr / (1 + lr), 1e-12);  // N = n = 1, one template
            }
        }
}

// Two templates of one family: the toothbrush is a sample of the mother's missing child, or
// unrelated beside the missing child. The family's posteriors weigh each template by the family's
// own likelihood L_t under it (u left out, over the frequencies raised for the members' typings),
// in which a template with a direct reference holds no missing person:
//   posterior(u, t) = (LR(u, t) L_t / T) / ((N + 1 - n) sum_t' L_t' / T + sum_u',t' LR(u', t') L_t' / T).
TEST(ForcedMinimumFrequency, TemplatesWithAndWithoutADirectReferenceWeighByTheFamilysOwnLikelihood) {
    const double minimum = 0.15;
    const brute::Person mother = Typed(0, 3), toothbrush = Typed(3, 4);  // 7/11 and 11/14
    // The victims (0-based alleles): V1 11/14 as the toothbrush, V2 10/11.
    const std::vector<std::pair<int, int>> victims = {{3, 4}, {2, 3}};
    for (const double theta : {0.0, 0.02})
        for (const bool quick : {false, true}) {
            SCOPED_TRACE("theta " + std::to_string(theta) + (quick ? ", quick" : ""));
            const double l_direct = Likelihood({mother, Typed(3, 4, -1, 0)}, minimum, theta);
            const double l_plain = Likelihood({mother, toothbrush, Untyped(-1, 0)}, minimum, theta);
            std::vector<double> direct, plain;  // LR per victim
            for (const auto& [a, b] : victims) {
                const std::vector<brute::Person> hypothesis = {mother, toothbrush, Typed(a, b, -1, 0)};
                const double factor =
                    a == 3 && b == 4 ? DirectFactor(Raised(hypothesis, minimum), a, b, theta) : 0.0;
                direct.push_back(Likelihood(hypothesis, minimum, theta) * factor /
                                 Likelihood({mother, Typed(3, 4, -1, 0), Typed(a, b)}, minimum, theta));
                plain.push_back(Likelihood(hypothesis, minimum, theta) /
                                Likelihood({mother, toothbrush, Untyped(-1, 0), Typed(a, b)}, minimum, theta));
            }
            ASSERT_GT(direct[0], 0.0);
            ASSERT_EQ(direct[1], 0.0);  // V2 is not the toothbrush

            auto project = ForcedMinimumProject(minimum, theta);
            project->quick_search = quick;
            project->dvi_use_list = false;
            project->dvi_case_size = 4;  // N + 1 - n = 3
            AddUnidentified(*project, "V1", 0, {{1, 4, 5}});
            AddUnidentified(*project, "V2", 0, {{1, 3, 4}});
            AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 4}}}, {"Toothbrush", 0, {{1, 4, 5}}}}, {},
                      {{"Toothbrush is the child", {{1, -1}, {2, -1, 1}}}, {"Child", {{1, -1}}}});
            const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
            EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();
            ASSERT_EQ(outcome.records.size(), 4u);
            double total = 3.0 * (l_direct + l_plain) / 2;
            for (size_t v = 0; v < victims.size(); ++v) total += (direct[v] * l_direct + plain[v] * l_plain) / 2;
            std::set<std::string> seen;
            for (const auto& r : outcome.records) {
                const size_t v = r->match_name == "V1" ? 0 : 1;
                const bool is_direct = r->hypothesis_name == "Toothbrush is the child";
                const double lr = is_direct ? direct[v] : plain[v];
                const double weight = lr * (is_direct ? l_direct : l_plain) / 2;
                SCOPED_TRACE(r->match_name + " as " + r->hypothesis_name);
                seen.insert(r->match_name + r->hypothesis_name);
                EXPECT_NEAR(r->lr, lr, 1e-12 * lr);
                EXPECT_NEAR(r->posterior, weight / total, 1e-12);
            }
            EXPECT_EQ(seen.size(), 4u);
        }
}

namespace {

int Draw(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

int DrawAllele(std::mt19937& rng) {
    const double u = static_cast<double>(rng() % 1000000) / 1000000.0;
    double sum = 0.0;
    for (size_t a = 0; a < kTable.size(); ++a)
        if (u < (sum += kTable[a].second)) return static_cast<int>(a);
    return static_cast<int>(kTable.size()) - 1;
}

// A template drawn over given members: an extra person or none, the missing person of a drawn sex,
// each person given parents among those drawn before it. Brute-force indices: the members, the extra
// person, the missing person last.
struct DrawnTemplate {
    int extra_females = 0, extra_males = 0;
    std::vector<Relation> relations;
    std::vector<int> sex, father, mother;
};

DrawnTemplate DrawTemplate(std::mt19937& rng, const std::vector<int>& member_sexes) {
    DrawnTemplate t;
    const int n = static_cast<int>(member_sexes.size());
    const int extras = Draw(rng, 2);
    if (extras == 1) (Draw(rng, 2) == 0 ? t.extra_females : t.extra_males) = 1;
    const int total = n + extras + 1;
    t.sex = member_sexes;
    if (extras == 1) t.sex.push_back(t.extra_males);
    t.sex.push_back(Draw(rng, 2));
    t.father.assign(static_cast<size_t>(total), -1);
    t.mother.assign(static_cast<size_t>(total), -1);
    auto position = [&](int i) { return i == total - 1 ? -1 : i + 1; };
    std::vector<int> order(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) order[static_cast<size_t>(i)] = i;
    for (int i = total - 1; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(Draw(rng, i + 1))]);
    for (int k = 0; k < total; ++k) {
        const int i = order[static_cast<size_t>(k)];
        for (const int parent_sex : {1, 0}) {
            if (Draw(rng, 2) == 0) continue;
            std::vector<int> candidates;
            for (int j = 0; j < k; ++j)
                if (t.sex[static_cast<size_t>(order[static_cast<size_t>(j)])] == parent_sex)
                    candidates.push_back(order[static_cast<size_t>(j)]);
            if (candidates.empty()) continue;
            const int parent = candidates[static_cast<size_t>(Draw(rng, static_cast<int>(candidates.size())))];
            (parent_sex == 1 ? t.father : t.mother)[static_cast<size_t>(i)] = parent;
            t.relations.push_back({position(parent), position(i)});
        }
    }
    return t;
}

// Genotypes dropped down the template from founders drawn from the population.
std::vector<std::pair<int, int>> DropGenotypes(std::mt19937& rng, const DrawnTemplate& t) {
    const size_t total = t.sex.size();
    std::vector<std::pair<int, int>> g(total, {-1, -1});
    for (size_t done = 0; done < total;)
        for (size_t i = 0; i < total; ++i) {
            if (g[i].first >= 0) continue;
            const int parents[2] = {t.father[i], t.mother[i]};
            if ((parents[0] >= 0 && g[static_cast<size_t>(parents[0])].first < 0) ||
                (parents[1] >= 0 && g[static_cast<size_t>(parents[1])].first < 0))
                continue;
            int alleles[2];
            for (int side = 0; side < 2; ++side) {
                const int parent = parents[side];
                if (parent < 0) {
                    alleles[side] = DrawAllele(rng);
                } else {
                    const std::pair<int, int>& pg = g[static_cast<size_t>(parent)];
                    alleles[side] = Draw(rng, 2) == 0 ? pg.first : pg.second;
                }
            }
            g[i] = {std::min(alleles[0], alleles[1]), std::max(alleles[0], alleles[1])};
            ++done;
        }
    return g;
}

// The template's persons for the brute force: members as typed, the extra person untyped, the
// missing person typed as `in_place` or untyped when there is none.
std::vector<brute::Person> TemplatePersons(const DrawnTemplate& t, const std::vector<brute::Person>& members,
                                           const std::pair<int, int>* in_place) {
    std::vector<brute::Person> persons;
    for (size_t i = 0; i < t.sex.size(); ++i) {
        brute::Person p = i < members.size() ? members[i] : Untyped();
        p.sex = t.sex[i];
        p.father = t.father[i];
        p.mother = t.mother[i];
        persons.push_back(p);
    }
    if (in_place != nullptr) persons.back() = {t.sex.back(), t.father.back(), t.mother.back(), true, in_place->first, in_place->second};
    return persons;
}

// Members of the drawn sexes, typed as the brute force has them, named M1, M2, ...
std::vector<Member> FamilyMembers(const std::vector<brute::Person>& members) {
    std::vector<Member> family;
    for (size_t i = 0; i < members.size(); ++i) {
        const brute::Person& p = members[i];
        std::vector<std::vector<int>> typings;
        if (p.typed) typings.push_back({1, p.a + 1, p.b + 1});
        family.push_back({"M" + std::to_string(i + 1), p.sex, typings});
    }
    return family;
}

// Whether the search builds the template and relates someone to its missing person; the templates
// it passes by with a word are tested elsewhere.
bool SearchedAsDrawn(const DrawnTemplate& t, const std::vector<int>& member_sexes) {
    TemplateFacts facts;
    for (int sex : member_sexes) facts.members.push_back({sex, -1});
    facts.extra_females = t.extra_females;
    facts.extra_males = t.extra_males;
    for (const Relation& r : t.relations) facts.relations.push_back({r.parent, r.child, 0});
    return !FindTemplateProblem(facts) && std::any_of(t.relations.begin(), t.relations.end(), [](const Relation& r) {
               return r.parent == -1 || r.child == -1;
           });
}

}  // namespace

// Random templates (members typed or not, an extra person, the missing person anywhere in the
// template, as parent, child or both), a true victim and a stranger: every LR, hypothesis and
// reference likelihood and posterior of the search is the sum over genotypes of the template with
// the victim in the missing person's place over the template with the missing person untyped and
// the victim apart, over the raised frequencies.
TEST(ForcedMinimumFrequency, RandomTemplatesGiveTheSumsOverGenotypes) {
    std::mt19937 rng(20261214);
    int searched = 0, checked_typed = 0;
    for (int round = 0; round < 120; ++round) {
        const int n = 1 + Draw(rng, 3);
        std::vector<int> member_sexes;
        for (int i = 0; i < n; ++i) member_sexes.push_back(Draw(rng, 2));
        const DrawnTemplate t = DrawTemplate(rng, member_sexes);
        const std::vector<std::pair<int, int>> truth = DropGenotypes(rng, t);
        // At most three untyped persons in the reference: the missing person, the extra person and
        // the untyped members.
        const int extras = t.extra_females + t.extra_males;
        std::vector<brute::Person> members;
        int untyped = 0;
        for (int i = 0; i < n; ++i) {
            const bool typed = untyped >= 2 - extras || Draw(rng, 10) >= 3;
            untyped += typed ? 0 : 1;
            members.push_back({member_sexes[static_cast<size_t>(i)], -1, -1, typed, truth[static_cast<size_t>(i)].first,
                               truth[static_cast<size_t>(i)].second});
        }
        const double minimum = Draw(rng, 2) == 0 ? 0.08 : 0.15;
        const double theta = Draw(rng, 2) == 0 ? 0.0 : 0.02;
        const bool quick = Draw(rng, 2) == 0;
        std::pair<int, int> stranger{DrawAllele(rng), DrawAllele(rng)};
        if (stranger.first > stranger.second) std::swap(stranger.first, stranger.second);
        if (!SearchedAsDrawn(t, member_sexes)) continue;
        const bool any_typed = std::any_of(members.begin(), members.end(), [](const brute::Person& p) { return p.typed; });
        SCOPED_TRACE("round " + std::to_string(round));

        auto project = ForcedMinimumProject(minimum, theta);
        project->quick_search = quick;
        const std::vector<std::pair<std::string, std::pair<int, int>>> victims = {{"V1", truth.back()},
                                                                                  {"V2", stranger}};
        for (const auto& [name, g] : victims) AddUnidentified(*project, name, t.sex.back(), {{1, g.first + 1, g.second + 1}});
        ReferenceFamily& family = AddFamily(*project, "F1", FamilyMembers(members), {}, {{"Template", t.relations}});
        family.pedigrees.GetAt(2)->SetExtraFemaleCount(t.extra_females);
        family.pedigrees.GetAt(2)->SetExtraMaleCount(t.extra_males);
        const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
        EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();

        std::vector<double> lrs;
        double total = 1.0;  // no match: N + 1 - n = 1
        for (const auto& [name, g] : victims) {
            const double h = Likelihood(TemplatePersons(t, members, &g), minimum, theta);
            std::vector<brute::Person> reference = TemplatePersons(t, members, nullptr);
            reference.push_back(Typed(g.first, g.second));
            const double r = Likelihood(reference, minimum, theta);
            ASSERT_GT(r, 0.0);
            // A marker at which no member is typed carries no evidence and does not count (LR 1),
            // although over unrescaled frequencies its sums need not give 1.
            const double lr = any_typed ? h / r : 1.0;
            lrs.push_back(lr);
            total += lr;
            for (const auto& record : outcome.records) {
                if (record->match_name != name) continue;
                SCOPED_TRACE(name);
                EXPECT_NEAR(record->lr, lr, 1e-12 * lr);
                if (any_typed) {
                    EXPECT_NEAR(record->system_likelihoods[0], h, 1e-12 * h);
                    EXPECT_NEAR(record->reference_likelihoods[0], r, 1e-12 * r);
                }
            }
        }
        ASSERT_GT(lrs[0], 0.0);  // the victim is the missing person
        checked_typed += any_typed ? 1 : 0;
        EXPECT_TRUE(std::any_of(outcome.records.begin(), outcome.records.end(),
                                [](const auto& record) { return record->match_name == "V1"; }));
        for (const auto& record : outcome.records)
            EXPECT_NEAR(record->posterior, lrs[record->match_name == "V1" ? 0 : 1] / total, 1e-12);
        ++searched;
    }
    EXPECT_GE(searched, 60);
    EXPECT_GE(checked_typed, 45);
}

// Families of one to three random templates over the same members, the data dropped down the first:
// every template is weighed by the family's own likelihood under it (u left out, over the frequencies
// raised for the members' typings), a template under which the data are impossible weighs nothing,
// and every LR and posterior is that of the sums over genotypes:
//   posterior(u, t) = LR(u, t) L_t / (sum_t' L_t' + sum_u',t' LR(u', t') L_t')   (N = n).
TEST(ForcedMinimumFrequency, RandomTemplateAlternativesWeighByTheirOwnSums) {
    std::mt19937 rng(1214);
    int searched = 0, several = 0;
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + Draw(rng, 3);
        std::vector<int> member_sexes;
        for (int i = 0; i < n; ++i) member_sexes.push_back(Draw(rng, 2));
        const int count = 1 + Draw(rng, 3);
        std::vector<DrawnTemplate> templates;
        for (int t = 0; t < count; ++t) templates.push_back(DrawTemplate(rng, member_sexes));
        const std::vector<std::pair<int, int>> truth = DropGenotypes(rng, templates[0]);
        std::vector<brute::Person> members;
        int untyped = 0;
        for (int i = 0; i < n; ++i) {
            const bool typed = untyped >= 1 || Draw(rng, 10) >= 3;
            untyped += typed ? 0 : 1;
            members.push_back({member_sexes[static_cast<size_t>(i)], -1, -1, typed, truth[static_cast<size_t>(i)].first,
                               truth[static_cast<size_t>(i)].second});
        }
        std::pair<int, int> stranger{DrawAllele(rng), DrawAllele(rng)};
        if (stranger.first > stranger.second) std::swap(stranger.first, stranger.second);
        const double minimum = Draw(rng, 2) == 0 ? 0.08 : 0.15;
        const double theta = Draw(rng, 2) == 0 ? 0.0 : 0.02;
        const bool quick = Draw(rng, 2) == 0;
        const bool sound = std::all_of(templates.begin(), templates.end(),
                                       [&](const DrawnTemplate& t) { return SearchedAsDrawn(t, member_sexes); });
        const bool any_typed = std::any_of(members.begin(), members.end(), [](const brute::Person& p) { return p.typed; });
        if (!sound || !any_typed) continue;  // told, or without evidence: tested elsewhere
        SCOPED_TRACE("round " + std::to_string(round));

        auto project = ForcedMinimumProject(minimum, theta);
        project->quick_search = quick;
        const std::vector<std::pair<std::string, std::pair<int, int>>> victims = {
            {"V1", truth.back()}, {"V2", stranger}};
        for (const auto& [name, g] : victims) AddUnidentified(*project, name, 0, {{1, g.first + 1, g.second + 1}});
        std::vector<std::pair<std::string, std::vector<Relation>>> named;
        for (int t = 0; t < count; ++t) named.push_back({"T" + std::to_string(t + 1), templates[static_cast<size_t>(t)].relations});
        ReferenceFamily& family = AddFamily(*project, "F1", FamilyMembers(members), {}, named);
        for (int t = 0; t < count; ++t) {
            family.pedigrees.GetAt(t + 2)->SetExtraFemaleCount(templates[static_cast<size_t>(t)].extra_females);
            family.pedigrees.GetAt(t + 2)->SetExtraMaleCount(templates[static_cast<size_t>(t)].extra_males);
        }
        const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);

        // The sums: L_t, and each victim's LR under each template.
        std::vector<double> weight(static_cast<size_t>(count));
        std::vector<std::vector<double>> lr(static_cast<size_t>(count));
        double total = 0.0;
        int impossible = 0;
        for (int t = 0; t < count; ++t) {
            const DrawnTemplate& tt = templates[static_cast<size_t>(t)];
            weight[static_cast<size_t>(t)] = Likelihood(TemplatePersons(tt, members, nullptr), minimum, theta);
            if (weight[static_cast<size_t>(t)] == 0.0) ++impossible;
            total += weight[static_cast<size_t>(t)];
            for (const auto& [name, g] : victims) {
                std::vector<brute::Person> reference = TemplatePersons(tt, members, nullptr);
                reference.push_back(Typed(g.first, g.second));
                const double r = Likelihood(reference, minimum, theta);
                const double h = Likelihood(TemplatePersons(tt, members, &g), minimum, theta);
                lr[static_cast<size_t>(t)].push_back(r > 0.0 ? h / r : 0.0);
                total += lr[static_cast<size_t>(t)].back() * weight[static_cast<size_t>(t)];
            }
        }
        ASSERT_GT(weight[0], 0.0);
        EXPECT_EQ(static_cast<int>(outcome.problems.size()), impossible)
            << (outcome.problems.empty() ? std::string() : outcome.problems.front());
        bool true_match = false;
        for (const auto& record : outcome.records) {
            const size_t t = static_cast<size_t>(record->template_position - 2);
            const size_t v = record->match_name == "V1" ? 0 : 1;
            SCOPED_TRACE(record->match_name + " as " + record->hypothesis_name);
            ASSERT_LT(t, templates.size());
            EXPECT_GT(weight[t], 0.0);
            EXPECT_NEAR(record->lr, lr[t][v], 1e-12 * lr[t][v]);
            EXPECT_NEAR(record->posterior, lr[t][v] * weight[t] / total, 1e-12);
            true_match = true_match || (t == 0 && v == 0);
        }
        EXPECT_TRUE(true_match);
        ++searched;
        several += count > 1 ? 1 : 0;
    }
    EXPECT_GE(searched, 70);
    EXPECT_GE(several, 35);
}
