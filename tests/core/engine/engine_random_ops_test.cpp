// A long deterministic sequence of random operations, many of them invalid. The test keeps its own
// model of the case (persons, known relations, pedigrees, systems, genotypes), updated by the
// rules of each operation as the test states them, never read back from the engine: every result
// code must be the one the model expects, the engine's tables must agree with the model, and every
// likelihood must agree with the brute force over the model's pedigrees and genotypes.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "engine_case.h"

namespace {

// One named person as the model sees it; its index in m.persons is asserted equal to the engine
// position, while uid stays fixed across removals so genotypes keyed by uid remain attached to the
// right person.
struct ModelPerson {
    int uid;  // the test's own name for the person
    int sex;
    int year;  // -1 unknown
    // A value of 1 makes the person refused as a parent, both in years_forbid and in the
    // pedigree-relation step, whatever the years.
    int is_child;
};

// Persons 0..named-1 mirror m.persons in order; a newly added named person is inserted at index
// named, so the extra persons after it shift up by one.
struct ModelPedigree {
    int named = 0;
    std::vector<int> sex, father, mother;  // named persons first, then extra females, then extra males
    int total() const { return static_cast<int>(sex.size()); }
};

// Mirrors one engine system; genotypes are keyed by uid, so removing a person erases by uid and an
// allele change remaps the pairs in place.
struct ModelSystem {
    std::vector<double> p;
    bool silent = false;
    int female_model = 0, male_model = 0;
    // The ranges are never compared directly; they only reach the brute force through
    // full_matrices in check.
    double female_rate = 0.0, male_rate = 0.0, female_range = 0.1, male_range = 0.1;
    std::map<int, std::pair<int, int>> genotypes;  // by person uid
};

// known is kept square at persons.size() by persons.size(): adding a person appends a column and a
// row, removing one erases both.
struct Model {
    std::vector<ModelPerson> persons;
    std::vector<std::vector<char>> known;  // known[parent][child] over named positions
    std::vector<ModelPedigree> pedigrees;
    std::vector<ModelSystem> systems;
    // Only ever incremented, so a uid is never reused and a removed person's genotypes cannot
    // reattach to a later person.
    int next_uid = 0;
};

// True when a is b or an ancestor of b along the given parent arrays.
bool ancestor_or_self(const std::vector<int>& father, const std::vector<int>& mother, int a, int b) {
    // -1 marks no parent and ends the recursion; it terminates because every link the model stores
    // passed a refusal of child-ancestor-of-parent, so the arrays stay acyclic.
    if (b < 0) return false;
    if (a == b) return true;
    return ancestor_or_self(father, mother, a, father[b]) || ancestor_or_self(father, mother, a, mother[b]);
}

// The known relations as parent arrays over the named persons.
void known_links(const Model& m, std::vector<int>& father, std::vector<int>& mother) {
    const int n = static_cast<int>(m.persons.size());
    father.assign(n, -1);
    mother.assign(n, -1);
    // Each known entry fills the child's slot for the parent's sex; the relation step only records
    // a link when that slot is empty or already holds the parent, so no entry overwrites another.
    for (int p = 0; p < n; ++p)
        for (int c = 0; c < n; ++c)
            if (m.known[p][c]) (m.persons[p].sex == 1 ? father : mother)[c] = p;
}

// A pedigree accepts parent -> child unless they are one person, the child is an ancestor of the
// parent, or the child's slot for the parent's sex holds someone else.
bool pedigree_accepts(const ModelPedigree& d, int parent, int child) {
    // The child-ancestor test blocks cycles: if the child is already the parent's grandfather, the
    // link would make the grandfather his own descendant.
    if (parent == child || ancestor_or_self(d.father, d.mother, child, parent)) return false;
    const int held = (d.sex[parent] == 1 ? d.father : d.mother)[child];
    // Relinking the same parent is accepted and changes nothing.
    return held == -1 || held == parent;
}

// Writes the child's father or mother slot, chosen by the parent's sex; a value of -1 clears it.
void set_slot(ModelPedigree& d, int parent, int child, int value) {
    (d.sex[parent] == 1 ? d.father : d.mother)[child] = value;
}

// Code 2 cases: both years known and the parent not strictly older (parent 1980, child 1980 is
// refused), or the parent flagged as a child whatever the years.
bool years_forbid(const Model& m, int parent, int child) {
    const int yp = m.persons[parent].year, yc = m.persons[child].year;
    return (yp != -1 && yc != -1 && yp >= yc) || m.persons[parent].is_child == 1;
}

// The parameter is the seed of the random sequence.
class EngineRandomOperations : public ::testing::TestWithParam<unsigned> {};

TEST_P(EngineRandomOperations, TablesStayConsistentAndValuesAgreeWithBruteForce) {
    std::mt19937 rng(GetParam());
    // Bounds are inclusive; many picks below deliberately run one past the valid range (for
    // example -1..count) to produce invalid indices.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    engine_case::CaseEngine ce;
    kinship_engine& e = ce.e;
    Model m;
    int code = 0, pos = 0;
    // Counts pedigree/system pairs compared against the brute force; the final check needs more
    // than 20 so a run cannot pass without comparing values.
    int checked = 0;
    auto person_count = [&] { return static_cast<int>(m.persons.size()); };
    auto system_count = [&] { return static_cast<int>(m.systems.size()); };

    // Every value of a compute over all systems, against the brute force over the model.
    auto check = [&](const std::vector<double>& values, double theta) {
        for (int s = 0; s < system_count(); ++s) {
            const ModelSystem& sys = m.systems[s];
            if (sys.genotypes.empty()) continue;  // its value is 1 whatever the model
            // The setup rebuilds the system's parameters so full_matrices yields the same female
            // and male mutation matrices the engine should use.
            engine_case::SystemSetup setup;
            setup.p = sys.p;
            setup.silent = sys.silent;
            setup.female_model = sys.female_model;
            setup.male_model = sys.male_model;
            setup.female_rate = sys.female_rate;
            setup.male_rate = sys.male_rate;
            setup.female_range = sys.female_range;
            setup.male_range = sys.male_range;
            brute::Matrix female, male;
            engine_case::full_matrices(setup, female, male);
            // values is laid out pedigree-major: with 2 systems, pedigree 1 and system 0 is entry
            // 1*2+0 = 2.
            for (std::size_t index = 0; index < m.pedigrees.size(); ++index) {
                const ModelPedigree& d = m.pedigrees[index];
                std::vector<brute::Person> persons;
                // Only named persons can carry a genotype; the extra persons are always untyped.
                for (int i = 0; i < d.total(); ++i) {
                    brute::Person p{d.sex[i], d.father[i], d.mother[i], false, 0, 0};
                    if (i < d.named) {
                        const auto g = sys.genotypes.find(m.persons[i].uid);
                        if (g != sys.genotypes.end()) p = {p.sex, p.father, p.mother, true, g->second.first, g->second.second};
                    }
                    persons.push_back(p);
                }
                // A silent system passes its last allele index as the silent allele (3 frequencies
                // give 2), otherwise -1.
                const double expected =
                    brute::likelihood(persons, sys.p, theta, female, male, sys.silent ? static_cast<int>(sys.p.size()) - 1 : -1);
                // The tolerance is relative to the expected value.
                EXPECT_NEAR(values[index * system_count() + s], expected, 1e-10 * expected) << index << " " << s;
                ++checked;
            }
        }
    };

    // Ops 0 and 1 both add a person, doubling its weight; op 11 falls to the default compute.
    for (int step = 0; step < 2000; ++step) {
        const int op = pick(0, 11);
        switch (op) {
            case 0:
            case 1: {
                // At most 4 named persons keeps the brute force small.
                if (person_count() >= 4) break;
                // sex is drawn from -1..2, so half the draws are invalid; the year is unknown half
                // the time.
                const int sex = pick(-1, 2), year = pick(0, 1) ? -1 : pick(1940, 2010), is_child = pick(0, 1);
                engine_add_person(&e, sex, year, is_child, &pos, &code);
                const bool valid = sex == 0 || sex == 1;
                ASSERT_EQ(code, valid ? 0 : 1) << step;
                if (!valid) break;
                // A valid person is always appended at the end.
                ASSERT_EQ(pos, person_count());
                m.persons.push_back({m.next_uid++, sex, year, is_child});
                for (auto& row : m.known) row.push_back(0);
                m.known.emplace_back(m.persons.size(), 0);
                // Parent indices at or above the insertion point move up one: with named 2 and an
                // extra female at 2 as mother of 0, her index becomes 3.
                for (ModelPedigree& d : m.pedigrees) {
                    const int at = d.named;
                    for (auto* links : {&d.father, &d.mother})
                        for (int& v : *links)
                            if (v >= at) ++v;
                    d.sex.insert(d.sex.begin() + at, sex);
                    d.father.insert(d.father.begin() + at, -1);
                    d.mother.insert(d.mother.begin() + at, -1);
                    ++d.named;
                }
                break;
            }
            case 2: {
                // Draws from -1..count, so both ends can be out of range.
                const int a = pick(-1, person_count());
                engine_remove_person(&e, a, &code);
                const bool valid = a >= 0 && a < person_count();
                ASSERT_EQ(code, valid ? 0 : 1) << step;
                if (!valid) break;
                const int uid = m.persons[a].uid;
                m.persons.erase(m.persons.begin() + a);
                m.known.erase(m.known.begin() + a);
                for (auto& row : m.known) row.erase(row.begin() + a);
                for (ModelPedigree& d : m.pedigrees) {
                    for (auto* links : {&d.father, &d.mother})
                        for (int& v : *links) v = v == a ? -1 : v > a ? v - 1 : v;
                    d.sex.erase(d.sex.begin() + a);
                    d.father.erase(d.father.begin() + a);
                    d.mother.erase(d.mother.begin() + a);
                    --d.named;
                }
                // The person's genotypes are dropped in every system.
                for (ModelSystem& s : m.systems) s.genotypes.erase(uid);
                break;
            }
            case 3: {
                const int parent = pick(-1, person_count()), child = pick(-1, person_count());
                const int pedigrees = static_cast<int>(m.pedigrees.size());
                // One refusal entry per pedigree, plus one spare so the buffer is never empty; -1
                // marks entries the engine left unwritten.
                std::vector<int> refusal(pedigrees + 1, -1);
                engine_add_relation(&e, parent, child, refusal.data(), &code);
                const int n = person_count();
                // The model checks codes in a fixed precedence: range 1, years 2, then same person
                // 3, cycle 4, occupied slot 5.
                if (parent < 0 || parent >= n || child < 0 || child >= n) {
                    ASSERT_EQ(code, 1) << step;
                    break;
                }
                if (years_forbid(m, parent, child)) {
                    ASSERT_EQ(code, 2) << step;
                    break;
                }
                std::vector<int> father, mother;
                known_links(m, father, mother);
                // Who already fills the child's slot for the parent's sex among known relations,
                // or -1.
                const int held = (m.persons[parent].sex == 1 ? father : mother)[child];
                const int expected = parent == child                                 ? 3
                                     : ancestor_or_self(father, mother, child, parent) ? 4
                                     : held != -1 && held != parent                  ? 5
                                                                                     : 0;
                ASSERT_EQ(code, expected) << step;
                if (expected != 0) break;
                // A relation already known succeeds, no pedigree may refuse it, and nothing
                // changes.
                if (m.known[parent][child]) {
                    for (int i = 0; i < pedigrees; ++i) EXPECT_EQ(refusal[i], 0) << step;
                    break;
                }
                m.known[parent][child] = 1;
                // Pedigrees that refuse the new link are dropped and the rest get the slot set;
                // refusal[i] is indexed by the position before the drop.
                std::vector<ModelPedigree> kept;
                for (int i = 0; i < pedigrees; ++i) {
                    ModelPedigree& d = m.pedigrees[i];
                    const bool accepts = pedigree_accepts(d, parent, child);
                    EXPECT_EQ(refusal[i], accepts ? 0 : 1) << step << " pedigree " << i;
                    if (!accepts) continue;
                    set_slot(d, parent, child, parent);
                    kept.push_back(d);
                }
                m.pedigrees = kept;
                break;
            }
            case 4: {
                // Only too-large indices are drawn here, so only those must fail.
                const int parent = pick(0, person_count()), child = pick(0, person_count());
                engine_remove_relation(&e, parent, child, &code);
                const bool valid = parent < person_count() && child < person_count();
                ASSERT_EQ(code, valid ? 0 : 1) << step;
                // Removing a relation that is not known still succeeds and changes nothing.
                if (!valid || !m.known[parent][child]) break;
                m.known[parent][child] = 0;
                // Every kept pedigree holds this parent in that slot, since unaccepting pedigrees
                // were dropped when the relation was added, so clearing it removes exactly this
                // link.
                for (ModelPedigree& d : m.pedigrees) set_slot(d, parent, child, -1);
                break;
            }
            case 5: {
                // At most 4 pedigrees.
                if (m.pedigrees.size() >= 4) break;
                // Zero or one extra female; the new pedigree's index must equal the model's
                // current pedigree count.
                const int females = pick(0, 1);
                ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, females, 0), static_cast<int>(m.pedigrees.size()));
                ModelPedigree d;
                d.named = person_count();
                for (const ModelPerson& p : m.persons) d.sex.push_back(p.sex);
                for (int i = 0; i < females; ++i) d.sex.push_back(0);
                d.father.assign(d.sex.size(), -1);
                d.mother.assign(d.sex.size(), -1);
                // The new pedigree starts with every known relation already set.
                for (int p = 0; p < d.named; ++p)
                    for (int c = 0; c < d.named; ++c)
                        if (m.known[p][c]) set_slot(d, p, c, p);
                m.pedigrees.push_back(d);
                break;
            }
            case 6: {
                const int index = pick(-1, static_cast<int>(m.pedigrees.size()));
                // total is at most named+1, so drawing up to count+2 reaches past it.
                const int parent = pick(-1, person_count() + 2), child = pick(-1, person_count() + 2);
                engine_add_pedigree_relation(&e, index, parent, child, &code);
                if (index < 0 || index >= static_cast<int>(m.pedigrees.size())) {
                    ASSERT_EQ(code, 1) << step;
                    break;
                }
                ModelPedigree& d = m.pedigrees[index];
                if (parent < 0 || parent >= d.total() || child < 0 || child >= d.total()) {
                    ASSERT_EQ(code, 1) << step;
                    break;
                }
                // The years rule applies only when both are named, since extras have no years; the
                // is_child rule applies whenever the parent is named.
                const bool both_named = parent < d.named && child < d.named;
                if ((both_named && m.persons[parent].year != -1 && m.persons[child].year != -1 &&
                     m.persons[parent].year >= m.persons[child].year) ||
                    (parent < d.named && m.persons[parent].is_child == 1)) {
                    ASSERT_EQ(code, 2) << step;
                    break;
                }
                const bool accepts = pedigree_accepts(d, parent, child);
                // Unlike the relation step, every refusal of pedigree_accepts reports the single
                // code 3 here.
                ASSERT_EQ(code, accepts ? 0 : 3) << step;
                if (accepts) set_slot(d, parent, child, parent);
                break;
            }
            case 7: {
                // At three systems this op removes one, below three it adds one, so the count
                // cycles between 0 and 3.
                if (system_count() >= 3) {
                    const int s = pick(-1, system_count());
                    engine_remove_system(&e, s, &code);
                    const bool valid = s >= 0 && s < system_count();
                    ASSERT_EQ(code, valid ? 0 : 1) << step;
                    if (valid) m.systems.erase(m.systems.begin() + s);
                    break;
                }
                const int n = pick(1, 3);
                // Equal frequencies 1/n, so 3 alleles get one third each.
                std::vector<double> f(n, 1.0 / n);
                const int female_model = pick(0, 3), male_model = pick(0, 3), silent = pick(0, 1);
                const double female_rate = pick(0, 1) * 0.01;
                engine_add_system(&e, n, f.data(), silent, female_model, male_model, female_rate, 0.02, 0.5, 0.5, 0.0, n,
                                  &pos, &code);
                ASSERT_EQ(code, 0) << step;
                ModelSystem s;
                s.p = f;
                s.silent = silent == 1;
                s.female_model = female_model;
                s.male_model = male_model;
                s.female_rate = female_rate;
                s.male_rate = 0.02;
                s.female_range = female_rate == 0.0 ? 0.1 : 0.5;  // a side without mutation takes 0.1
                s.male_range = 0.5;
                m.systems.push_back(s);
                break;
            }
            case 8: {
                if (system_count() == 0) break;
                const int s = pick(0, system_count() - 1);
                const int n = static_cast<int>(m.systems[s].p.size());
                // a spans -1..n and so can be out of range at either end; b is always in range, so
                // only a decides validity.
                const int person = pick(-1, person_count()), a = pick(-1, n), b = pick(0, n - 1);
                engine_set_genotype(&e, person, s, a, b, &code);
                const bool valid = person >= 0 && person < person_count() && a >= 0 && a < n;
                ASSERT_EQ(code, valid ? 0 : 1) << step;
                // A later valid call for the same person overwrites the pair.
                if (valid) m.systems[s].genotypes[m.persons[person].uid] = {a, b};
                break;
            }
            case 9: {
                if (system_count() == 0 || person_count() == 0) break;
                const int s = pick(0, system_count() - 1), person = pick(0, person_count() - 1);
                // Passes the engine's own ids rather than positions; removing a genotype the
                // person lacks must still succeed.
                engine_remove_genotype(&e, e.system_ids[s], e.person_ids[person], &code);
                ASSERT_EQ(code, 0) << step;
                m.systems[s].genotypes.erase(m.persons[person].uid);
                break;
            }
            case 10: {
                if (system_count() == 0) break;
                const int s = pick(0, system_count() - 1);
                ModelSystem& sys = m.systems[s];
                const int old_count = static_cast<int>(sys.p.size());
                const int n = pick(1, 3);
                // map sends each old allele to a new index, or -1 to drop it.
                std::vector<int> map(old_count);
                for (int& x : map) x = pick(-1, n - 1);
                std::vector<double> f(n, 1.0 / n);
                const int silent = pick(0, 1);
                engine_change_alleles(&e, s, n, f.data(), map.data(), silent, 0, 0, 0.01, 0.0, 0.5, 0.5, 0.0, &code);
                std::vector<char> taken(n, 0);
                bool valid = true;
                // Valid only when no two old alleles map to one new index: {0,0} fails, {1,-1}
                // passes.
                for (int x : map) {
                    if (x < 0) continue;
                    valid = valid && !taken[x];
                    taken[x] = 1;
                }
                ASSERT_EQ(code, valid ? 0 : 1) << step;
                if (!valid) break;
                // Genotypes follow their alleles to the new positions; one using a dropped allele goes.
                std::map<int, std::pair<int, int>> kept;
                for (const auto& [uid, g] : sys.genotypes)
                    if (map[g.first] >= 0 && map[g.second] >= 0) kept[uid] = {map[g.first], map[g.second]};
                sys.genotypes = kept;
                sys.p = f;
                sys.silent = silent == 1;
                // Both models 0 now: the ranges do not count, rates and models decide whether the
                // parameters are replaced (the male side's rate 0 takes the range 0.1).
                if (sys.female_model != 0 || sys.male_model != 0 || sys.female_rate != 0.01 || sys.male_rate != 0.0) {
                    sys.female_model = sys.male_model = 0;
                    sys.female_rate = 0.01;
                    sys.male_rate = 0.0;
                    sys.female_range = 0.5;
                    sys.male_range = 0.1;
                }
                break;
            }
            default: {
                const int pedigrees = static_cast<int>(m.pedigrees.size());
                // Both buffers have one spare row and column beyond the current counts.
                std::vector<double> priors(pedigrees + 1);
                std::vector<double> values(static_cast<std::size_t>(pedigrees + 1) * (system_count() + 1));
                // -1 asks for all systems; only that case is compared against the brute force.
                const int system = pick(-1, system_count() - 1);
                // theta is 0 or 0.02.
                const double theta = pick(0, 1) * 0.02;
                engine_compute(&e, 1, system, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
                EXPECT_GE(code, 0);
                EXPECT_LE(code, 2);
                // A failed pass (here: a pedigree without any person) delivers no number for its pedigree.
                for (double v : values) EXPECT_TRUE(v >= 0.0 || (code == 2 && std::isnan(v)));
                // With no pedigrees the compute must report code 2.
                if (pedigrees == 0) {
                    EXPECT_EQ(code, 2);
                }
                // The values are only compared when the pass fully succeeded over all systems.
                if (code == 0 && system == -1) check(values, theta);
                break;
            }
        }
        // The engine's tables agree with the model.
        ASSERT_EQ(e.person_count, person_count()) << step;
        ASSERT_EQ(static_cast<int>(e.persons.size()), person_count()) << step;
        for (int p = 0; p < person_count(); ++p) ASSERT_EQ(e.person_sex[p], m.persons[p].sex) << step;
        ASSERT_EQ(e.pedigrees.pedigree_count, static_cast<int>(m.pedigrees.size())) << step;
        int index = 0;
        // The engine's pedigree list is walked in order and matched by position to the model's
        // pedigrees.
        for (const Pedigree* d = e.pedigrees.first; d != nullptr; d = d->next, ++index) {
            ASSERT_EQ(d->named, m.pedigrees[index].named) << step;
            ASSERT_EQ(d->sex, m.pedigrees[index].sex) << step;
            ASSERT_EQ(d->father, m.pedigrees[index].father) << step << " pedigree " << index;
            ASSERT_EQ(d->mother, m.pedigrees[index].mother) << step << " pedigree " << index;
        }
        ASSERT_EQ(e.system_count, system_count()) << step;
        for (int s = 0; s < system_count(); ++s) {
            ASSERT_EQ(e.allele_counts[s], static_cast<int>(m.systems[s].p.size())) << step;
            // Only genotype counts are compared here; their contents are checked through the
            // likelihoods in check.
            ASSERT_EQ(e.systems[s]->genotypes.size(), m.systems[s].genotypes.size()) << step;
        }
        // The structure field must be null after every step.
        ASSERT_EQ(e.structure, nullptr);
    }

    // Confirms the random run compared a meaningful number of values.
    EXPECT_GT(checked, 20);
}

// Eight fixed seeds, each a separate deterministic run.
INSTANTIATE_TEST_SUITE_P(Seeds, EngineRandomOperations, ::testing::Values(12345u, 1u, 2u, 3u, 4u, 5u, 6u, 7u));

}  // namespace
