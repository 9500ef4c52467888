// A family's templates are alternative hypotheses: each is searched against itself (the same
// template with the missing person untyped), so a template's LRs never depend on the family's other
// templates, and the family's posteriors weigh each template by how well it explains the family's
// own data. Checked against sums over genotypes in the test, and over random families against the
// same family holding one template alone.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <tuple>

#include "core/engine/brute_force.h"
#include "dvi/dvi_search.h"
#include "dvi_test_support.h"

using namespace dvi_test;

namespace {

// Both systems of the brute-force cases, their frequencies 0-based as brute::likelihood takes them.
const std::vector<double> kS1{0.1, 0.2, 0.3, 0.4};
const std::vector<double> kS2{0.5, 0.3, 0.2};

std::unique_ptr<ProjectData> TwoSystems() {
    return MakeDviProject({{"S1", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}},
                           {"S2", {{"1", 0.5}, {"2", 0.3}, {"3", 0.2}}}});
}

brute::Matrix Identity(size_t n) {
    brute::Matrix m(n, std::vector<double>(n, 0.0));
    for (size_t a = 0; a < n; ++a) m[a][a] = 1.0;
    return m;
}

// The likelihood of one system's persons, no mutation, no theta.
double Sum(const std::vector<brute::Person>& persons, const std::vector<double>& p) {
    const brute::Matrix keep = Identity(p.size());
    return brute::likelihood(persons, p, 0.0, keep, keep, -1);
}

brute::Person Typed(int a, int b, int father = -1, int mother = -1) { return {0, father, mother, true, a - 1, b - 1}; }
brute::Person Untyped(int father = -1, int mother = -1) { return {0, father, mother, false, 0, 0}; }

struct Key {
    std::string person, pedigree;
    bool operator<(const Key& o) const { return std::tie(person, pedigree) < std::tie(o.person, o.pedigree); }
};

std::map<Key, const PedigreeRecord*> ByPersonAndTemplate(const DviSearchOutcome& outcome) {
    std::map<Key, const PedigreeRecord*> records;
    for (const auto& r : outcome.records) records[{r->match_name, r->hypothesis_name}] = r.get();
    return records;
}

}  // namespace

// Father 1/2, 1/2 and mother 3/4, 2/3, typed; the missing person their child in one template and
// their grandchild (through Extra Male 1, whose partner is unknown) in the other. The two templates
// disagree on the missing person's parents, so the family's gathered reference pedigree is no
// pedigree; each template is still searched, its LR that of the template alone.
TEST(TemplateAlternatives, ChildBesideGrandchildOfATypedCoupleMatchesTheSumOverGenotypes) {
    auto project = TwoSystems();
    // V3 is untyped at S2, which therefore does not count for it.
    const std::vector<std::vector<std::vector<int>>> victims = {
        {{1, 1, 3}, {2, 1, 2}}, {{1, 1, 1}, {2, 3, 3}}, {{1, 2, 4}}};
    for (size_t v = 0; v < victims.size(); ++v)
        AddUnidentified(*project, "V" + std::to_string(v + 1), 1, victims[v]);
    ReferenceFamily& family =
        AddFamily(*project, "Family Lind", {{"Father Lind", 1, {{1, 1, 2}, {2, 1, 2}}}, {"Mother Lind", 0, {{1, 3, 4}, {2, 2, 3}}}},
                  {{1, -1}, {2, -1}, {1, 3}, {2, 3}, {3, -1}},
                  {{"Missing child", {{1, -1}, {2, -1}}}, {"Missing grandchild", {{1, 3}, {2, 3}, {3, -1}}}});
    family.pedigrees.GetAt(1)->SetExtraMaleCount(1);
    family.pedigrees.GetAt(3)->SetExtraMaleCount(1);
    project->dvi_match_limit = 0.0;

    const std::vector<const std::vector<double>*> freq = {&kS1, &kS2};
    const std::vector<std::vector<int>> father = {{1, 2}, {1, 2}}, mother = {{3, 4}, {2, 3}};
    // LR per victim and template over the systems at which the victim is typed.
    std::vector<double> child(victims.size(), 1.0), grandchild(victims.size(), 1.0);
    for (size_t v = 0; v < victims.size(); ++v) {
        for (const std::vector<int>& t : victims[v]) {
            const size_t s = static_cast<size_t>(t[0] - 1);
            const std::vector<double>& p = *freq[s];
            const brute::Person f = Typed(father[s][0], father[s][1]), m = Typed(mother[s][0], mother[s][1]);
            const double family_alone = Sum({f, m}, p), u_alone = Sum({Typed(t[1], t[2])}, p);
            child[v] *= Sum({f, m, Typed(t[1], t[2], 0, 1)}, p) / (family_alone * u_alone);
            // Persons: father, mother, their son (untyped), his partner (untyped), the victim.
            grandchild[v] *= Sum({f, m, Untyped(0, 1), Untyped(), Typed(t[1], t[2], 2, 3)}, p) / (family_alone * u_alone);
        }
    }
    // By hand: V1 1/3 takes 1 from the father and 3 from the mother (1/4 of their children), 2 x 0.1
    // x 0.3 in the population; at S2 1/2 likewise 1/4 against 2 x 0.5 x 0.3.
    EXPECT_NEAR(child[0], (0.25 / 0.06) * (0.25 / 0.3), 1e-12);
    EXPECT_EQ(child[1], 0.0);  // S1 1/1 cannot come from a 3/4 mother
    EXPECT_GT(grandchild[1], 0.0);

    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick search" : "full search");
        project->quick_search = quick;
        const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
        EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();
        const auto records = ByPersonAndTemplate(outcome);
        // One template agrees with the other away from the untyped missing person: both explain the
        // couple alike, and the posteriors are (LR / T) / (N + 1 - n + sum of LR / T), N = n = 3.
        double total = 1.0;
        for (size_t v = 0; v < victims.size(); ++v) total += (child[v] + grandchild[v]) / 2;
        for (size_t v = 0; v < victims.size(); ++v) {
            const std::string name = "V" + std::to_string(v + 1);
            for (const auto& [pedigree, lr] :
                 std::vector<std::pair<std::string, double>>{{"Missing child", child[v]}, {"Missing grandchild", grandchild[v]}}) {
                SCOPED_TRACE(name + " as " + pedigree);
                ASSERT_EQ(records.count({name, pedigree}), 1u);
                const PedigreeRecord& r = *records.at({name, pedigree});
                EXPECT_NEAR(r.lr, lr, 1e-12 * std::max(lr, 1.0));
                EXPECT_NEAR(r.posterior, lr / 2 / total, 1e-12);
            }
        }
    }
}

// Mother 1/2, 1/2 and child 2/3, 2/2 are typed. "Father of her child" makes the missing person the
// father of the mother's child; "Father of the child" leaves the woman unrelated to the child. The
// templates explain the family's own data differently (the child's likelihood with or without his
// mother), so each weighs by that likelihood L_t in the posteriors:
//   posterior(u, t) = (LR(u, t) L_t / T) / ((N + 1 - n) sum_t' L_t' / T + sum_u',t' LR(u', t') L_t' / T).
// Every term here is summed over genotypes.
TEST(TemplateAlternatives, TemplatesThatExplainTheFamilyDifferentlyWeighByTheirOwnLikelihood) {
    auto project = TwoSystems();
    const std::vector<std::vector<std::vector<int>>> victims = {{{1, 3, 4}, {2, 2, 3}}, {{1, 1, 1}, {2, 1, 3}}};
    for (size_t v = 0; v < victims.size(); ++v)
        AddUnidentified(*project, "V" + std::to_string(v + 1), 1, victims[v]);
    AddFamily(*project, "Family Berg", {{"Mother", 0, {{1, 1, 2}, {2, 1, 2}}}, {"Child", 1, {{1, 2, 3}, {2, 2, 2}}}},
              {{1, 2}, {-1, 2}}, {{"Father of her child", {{1, 2}, {-1, 2}}}, {"Father of the child", {{-1, 2}}}});
    project->dvi_match_limit = 0.0;
    project->dvi_use_list = false;
    project->dvi_case_size = 5;  // N + 1 - n = 4

    const std::vector<const std::vector<double>*> freq = {&kS1, &kS2};
    const std::vector<std::vector<int>> mother = {{1, 2}, {1, 2}}, son = {{2, 3}, {2, 2}};
    // Per template: the family's likelihood L_t, and per victim P(family, u | t) / P(u).
    double l_with = 1.0, l_without = 1.0;
    std::vector<double> with(victims.size(), 1.0), without(victims.size(), 1.0);
    for (size_t s = 0; s < 2; ++s) {
        const std::vector<double>& p = *freq[s];
        const brute::Person m = Typed(mother[s][0], mother[s][1]);
        l_with *= Sum({m, Typed(son[s][0], son[s][1], 2, 0), Untyped()}, p);  // father untyped
        l_without *= Sum({m, Typed(son[s][0], son[s][1])}, p);
        for (size_t v = 0; v < victims.size(); ++v) {
            const std::vector<int>& t = victims[v][s];
            const brute::Person u = Typed(t[1], t[2]);
            const double u_alone = Sum({u}, p);
            with[v] *= Sum({m, Typed(son[s][0], son[s][1], 2, 0), u}, p) / u_alone;
            without[v] *= Sum({m, Typed(son[s][0], son[s][1], 2, 3), u, Untyped()}, p) / u_alone;
        }
    }
    ASSERT_NE(l_with, l_without);
    double total = 4.0 * (l_with + l_without) / 2;
    for (size_t v = 0; v < victims.size(); ++v) total += (with[v] + without[v]) / 2;

    for (bool quick : {false, true}) {
        project->quick_search = quick;
        const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
        EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();
        const auto records = ByPersonAndTemplate(outcome);
        ASSERT_EQ(records.size(), 4u);
        double listed = 0.0;
        for (size_t v = 0; v < victims.size(); ++v) {
            const std::string name = "V" + std::to_string(v + 1);
            const PedigreeRecord& a = *records.at({name, "Father of her child"});
            const PedigreeRecord& b = *records.at({name, "Father of the child"});
            EXPECT_NEAR(a.lr, with[v] / l_with, 1e-12 * a.lr) << name;
            EXPECT_NEAR(b.lr, without[v] / l_without, 1e-12 * b.lr) << name;
            EXPECT_NEAR(a.posterior, with[v] / 2 / total, 1e-12) << name;
            EXPECT_NEAR(b.posterior, without[v] / 2 / total, 1e-12) << name;
            EXPECT_DOUBLE_EQ(a.prior, 1.0 / 6);
            listed += a.posterior + b.posterior;
        }
        // What is left is the no-match share: 4 times the templates' mean likelihood.
        EXPECT_NEAR(1.0 - listed, 4.0 * (l_with + l_without) / 2 / total, 1e-12);
    }
}

namespace {

// Template shapes over four members: 1 A (female), 2 B (male), 3 C and 4 D (either sex); extra
// persons after them, extra females first. Each shape can be built alone; together they disagree
// (other parents of the missing person, child beside grandchild, a sample of the missing person
// beside a child of it, an "Extra Female 1" who is someone else in each).
struct Shape {
    const char* name;
    int extra_females, extra_males;
    std::vector<Relation> relations;
};
const std::vector<Shape> kShapes = {
    {"child of A and B", 0, 0, {{1, -1}, {2, -1}}},
    {"child of A", 0, 0, {{1, -1}}},
    {"grandchild through a son", 0, 1, {{1, 5}, {2, 5}, {5, -1}}},
    {"grandchild through a daughter", 1, 0, {{1, 5}, {2, 5}, {5, -1}}},
    {"father of C beside A", 0, 0, {{-1, 3}, {1, 3}}},
    {"full sibling of C", 1, 1, {{5, 3}, {5, -1}, {6, 3}, {6, -1}}},
    {"half sibling of C", 1, 0, {{5, 3}, {5, -1}}},
    {"the same person as D", 0, 0, {{4, -1, 1}}},
    {"D a sample of a child of A", 0, 0, {{4, -1, 1}, {1, -1}}},
    {"child of A and B, C a child of A", 0, 0, {{1, -1}, {2, -1}, {1, 3}}},
    {"parent of D, C a child of B", 0, 0, {{-1, 4}, {2, 3}}},
    {"grandparent of C through Extra Female 1", 1, 0, {{-1, 5}, {5, 3}}},
};

// Three systems of uneven frequencies, every transmission possible (equal-probability mutation).
std::unique_ptr<ProjectData> MutatingProject() {
    auto project = MakeDviProject({{"S1", {{"1", 0.5}, {"2", 0.3}, {"3", 0.2}}},
                                   {"S2", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}},
                                   {"S3", {{"1", 0.05}, {"2", 0.15}, {"3", 0.2}, {"4", 0.25}, {"5", 0.35}}}});
    for (AlleleSystem& system : *project->GetActiveSystems()) {
        system.female_model = system.male_model = 1;
        system.female_rate = 0.01;
        system.male_rate = 0.02;
    }
    return project;
}

// A random typing at each system, or none; each draw in a statement of its own.
std::vector<std::vector<int>> RandomTypings(std::mt19937& rng, const ProjectData& project) {
    std::vector<std::vector<int>> typings;
    int s = 0;
    for (const AlleleSystem& system : *project.GetActiveSystems()) {
        ++s;
        const unsigned typed = rng() % 4;
        if (typed == 0) continue;
        const int a = 1 + static_cast<int>(rng() % static_cast<unsigned>(system.AlleleCount()));
        const int b = 1 + static_cast<int>(rng() % static_cast<unsigned>(system.AlleleCount()));
        typings.push_back({s, a, b});
    }
    return typings;
}

struct RandomFamily {
    std::vector<Member> members;
    std::vector<size_t> shapes;  // one per template
};

RandomFamily MakeRandomFamily(std::mt19937& rng, const ProjectData& project) {
    RandomFamily family;
    const char* names[] = {"A", "B", "C", "D"};
    for (int m = 0; m < 4; ++m) {
        int sex = m == 0 ? 0 : 1;
        if (m >= 2) sex = static_cast<int>(rng() % 2);
        family.members.push_back({names[m], sex, RandomTypings(rng, project)});
    }
    const size_t templates = 1 + rng() % 5;
    for (size_t t = 0; t < templates; ++t) family.shapes.push_back(rng() % kShapes.size());
    return family;
}

// The family holding the templates `chosen` (indices into its shapes), each named by its place, and
// the reference pedigree gathered from them as the windows gather it.
void AddRandomFamily(ProjectData& project, const RandomFamily& random, const std::vector<size_t>& chosen) {
    std::vector<std::pair<std::string, std::vector<Relation>>> templates;
    for (size_t t : chosen)
        templates.push_back({"T" + std::to_string(t + 1) + " " + kShapes[random.shapes[t]].name,
                             kShapes[random.shapes[t]].relations});
    ReferenceFamily& family = AddFamily(project, "Family", random.members, {}, templates);
    for (size_t i = 0; i < chosen.size(); ++i) {
        PedigreeRecord& pedigree = *family.pedigrees.GetAt(static_cast<int>(i) + 2);
        pedigree.SetExtraFemaleCount(kShapes[random.shapes[chosen[i]]].extra_females);
        pedigree.SetExtraMaleCount(kShapes[random.shapes[chosen[i]]].extra_males);
    }
    CompleteReferencePedigree(family);
}

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The population probability of a person's typing at system s (1 when untyped there).
double PopulationProbability(const ProjectData& project, const PersonRecord& person, int s) {
    for (const DnaObservation& obs : person.dna) {
        if (obs.system != s) continue;
        const AlleleSystem& system = *project.GetActiveSystems()->GetAt(s);
        const double p = system.alleles.GetAt(obs.allele1)->frequency, q = system.alleles.GetAt(obs.allele2)->frequency;
        return obs.allele1 == obs.allele2 ? p * p : 2 * p * q;
    }
    return 1.0;
}

}  // namespace

// Over random families of one to five templates: every template's LRs are those of the family
// holding that template alone, to the bit; every family is searched; and with the family's
// likelihood under each template read from the records, the posteriors follow the formula above
// and leave the no-match share.
TEST(TemplateAlternatives, RandomFamiliesGiveEachTemplateTheLrsItHasAlone) {
    std::mt19937 rng(20261214);
    for (int round = 0; round < 24; ++round) {
        auto base = MutatingProject();
        const RandomFamily random = MakeRandomFamily(rng, *base);
        const int victims = 3;
        std::vector<std::vector<std::vector<int>>> typings;
        for (int v = 0; v < victims; ++v) typings.push_back(RandomTypings(rng, *base));
        const bool theta = round % 4 == 3;
        const bool quick = round % 2 == 1;
        std::string shapes;
        for (size_t s : random.shapes) shapes += std::string(" | ") + kShapes[s].name;
        SCOPED_TRACE("round " + std::to_string(round) + (theta ? ", theta" : "") + (quick ? ", quick" : "") + shapes);

        auto project_with = [&](const std::vector<size_t>& chosen) {
            auto project = MutatingProject();
            for (int v = 0; v < victims; ++v) AddUnidentified(*project, "V" + std::to_string(v + 1), v % 2, typings[static_cast<size_t>(v)]);
            AddRandomFamily(*project, random, chosen);
            project->dvi_match_limit = 0.0;
            project->quick_search = quick;
            project->allowed_mismatches = 10;
            project->dvi_use_list = false;
            project->dvi_case_size = 7;
            if (theta) project->GetParameters()->theta = 0.02;
            return project;
        };
        std::vector<size_t> all(random.shapes.size());
        for (size_t t = 0; t < all.size(); ++t) all[t] = t;
        auto together = project_with(all);
        const DviSearchOutcome outcome = DviSearch(*together, ReadDviSearchSettings(*together), 2);
        EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();
        ASSERT_EQ(outcome.records.size(), all.size() * victims);
        const auto records = ByPersonAndTemplate(outcome);

        for (size_t t : all) {
            auto alone = project_with({t});
            const DviSearchOutcome single = DviSearch(*alone, ReadDviSearchSettings(*alone), 1);
            ASSERT_EQ(single.records.size(), static_cast<size_t>(victims));
            for (const auto& r : single.records) {
                const PedigreeRecord& joint = *records.at({r->match_name, r->hypothesis_name});
                EXPECT_EQ(Bits(joint.lr), Bits(r->lr)) << r->match_name << " " << r->hypothesis_name;
                for (size_t s = 0; s < r->system_lrs.size(); ++s)
                    EXPECT_EQ(Bits(joint.system_lrs[s]), Bits(r->system_lrs[s])) << s;
            }
        }

        double listed = 0.0;
        for (const auto& r : outcome.records) listed += r->posterior;
        EXPECT_LE(listed, 1.0 + 1e-12);
        if (theta || quick) continue;
        // Without theta a record's reference likelihood is the family's under its template times the
        // victim's own: L_t from any one victim's record.
        const int S = together->GetActiveSystems()->GetCount();
        std::map<std::string, double> l_template;
        const PersonRecord& v1 = *together->unidentified_persons.GetAt(1);
        for (const auto& r : outcome.records) {
            if (r->match_name != "V1") continue;
            double l = 1.0;
            for (int s = 1; s <= S; ++s)
                l *= r->reference_likelihoods[static_cast<size_t>(s - 1)] / PopulationProbability(*together, v1, s);
            l_template[r->hypothesis_name] = l;
        }
        const double T = static_cast<double>(all.size());
        double mean = 0.0, total = 0.0;
        for (const auto& [name, l] : l_template) mean += l / T;
        total = (7 + 1 - victims) * mean;
        for (const auto& r : outcome.records) total += r->lr * l_template[r->hypothesis_name] / T;
        for (const auto& r : outcome.records)
            EXPECT_NEAR(r->posterior, r->lr * l_template[r->hypothesis_name] / T / total, 1e-9)
                << r->match_name << " " << r->hypothesis_name;
        EXPECT_NEAR(1.0 - listed, (7 + 1 - victims) * mean / total, 1e-9);
    }
}
