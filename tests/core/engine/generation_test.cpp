#include "core/engine/generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <set>
#include <vector>

#include "core/engine/engine.h"
#include "core/engine/pedigree.h"

namespace {

struct Person { int sex; int year; int is_child; };
struct Relation { int parent, child; };

pedigree_set make_set(const std::vector<Person>& persons, const std::vector<Relation>& relations) {
    pedigree_set set;
    for (const Person& p : persons) pedigree_set_add_person(&set, p.sex);
    for (const Relation& r : relations) pedigree_set_add_relation(r.child, &set, r.parent, nullptr);
    return set;
}

int generate(pedigree_set& set, const std::vector<Person>& persons, int females, int males) {
    std::vector<int> years, child;
    for (const Person& p : persons) years.push_back(p.year), child.push_back(p.is_child);
    int added = -1;
    EXPECT_EQ(pedigree_set_generate(&set, years.data(), child.data(), females, males, &added), 0);
    return added;
}

// ---- An independent reference: every assignment of parents, filtered and reduced by brute force.

using Key = std::vector<int>;  // father then mother of every person, after the sexes

// Smallest key over every renumbering of the extra females among themselves and of the extra males
// among themselves: equal for two pedigrees exactly when they differ only in that numbering.
Key brute_canonical(int named, const std::vector<int>& sex, const std::vector<int>& father,
                    const std::vector<int>& mother) {
    const int n = static_cast<int>(sex.size());
    std::vector<int> females, males;
    for (int i = named; i < n; ++i) (sex[i] == 1 ? males : females).push_back(i);
    std::sort(females.begin(), females.end());
    std::sort(males.begin(), males.end());
    std::vector<int> fperm = females;
    Key best;
    do {
        std::vector<int> mperm = males;
        do {
            std::vector<int> to(n);
            std::iota(to.begin(), to.begin() + named, 0);
            int slot = named;
            for (int f : fperm) to[f] = slot++;
            for (int m : mperm) to[m] = slot++;
            Key key(3 * n + 1);
            key[0] = named;
            for (int i = 0; i < n; ++i) {
                key[1 + to[i]] = sex[i];
                key[1 + n + to[i]] = father[i] < 0 ? -1 : to[father[i]];
                key[1 + 2 * n + to[i]] = mother[i] < 0 ? -1 : to[mother[i]];
            }
            if (best.empty() || key < best) best = key;
        } while (std::next_permutation(mperm.begin(), mperm.end()));
    } while (std::next_permutation(fperm.begin(), fperm.end()));
    return best;
}

Key brute_canonical(const Pedigree& p) { return brute_canonical(p.named, p.sex, p.father, p.mother); }

// Removes, until none is left, extra persons without children and extra founders with at most
// one child.
void brute_reduce(int named, std::vector<int>& sex, std::vector<int>& father, std::vector<int>& mother) {
    for (;;) {
        const int n = static_cast<int>(sex.size());
        int drop = -1;
        for (int x = named; x < n && drop < 0; ++x) {
            int children = 0;
            for (int c = 0; c < n; ++c) children += father[c] == x || mother[c] == x;
            if (children == 0 || (father[x] < 0 && mother[x] < 0 && children == 1)) drop = x;
        }
        if (drop < 0) return;
        for (auto* links : {&father, &mother})
            for (int& v : *links) v = v == drop ? -1 : v > drop ? v - 1 : v;
        sex.erase(sex.begin() + drop);
        father.erase(father.begin() + drop);
        mother.erase(mother.begin() + drop);
    }
}

// Every pedigree over the persons plus the extras that holds the known relations, is acyclic and
// puts every ancestor a of d by k generations (along any path) at least 12k years before d when
// both years are known, never with an is-child ancestor; reduced and taken once up to numbering.
std::set<Key> brute_force(const std::vector<Person>& persons, const std::vector<Relation>& known,
                          int females, int males) {
    const int named = static_cast<int>(persons.size());
    const int n = named + females + males;
    std::vector<int> sex(n);
    for (int i = 0; i < n; ++i) sex[i] = i < named ? persons[i].sex : i < named + females ? 0 : 1;
    std::vector<int> known_father(named, -2), known_mother(named, -2);  // -2: free
    for (const Relation& r : known) (sex[r.parent] == 1 ? known_father : known_mother)[r.child] = r.parent;

    std::vector<int> father(n, -1), mother(n, -1);
    std::set<Key> result;
    // Longest path length from a down to d (-1 when a is no ancestor); false on a cycle.
    auto valid = [&]() {
        std::vector<std::vector<int>> up(n, std::vector<int>(n, -1));  // up[d][a]
        std::vector<int> state(n, 0);
        std::function<bool(int)> fill = [&](int d) {
            if (state[d] == 2) return true;
            if (state[d] == 1) return false;
            state[d] = 1;
            up[d][d] = 0;
            for (int p : {father[d], mother[d]}) {
                if (p < 0) continue;
                if (!fill(p)) return false;
                for (int a = 0; a < n; ++a)
                    if (up[p][a] >= 0) up[d][a] = std::max(up[d][a], up[p][a] + 1);
            }
            state[d] = 2;
            return true;
        };
        for (int d = 0; d < n; ++d)
            if (!fill(d)) return false;
        for (int d = 0; d < n; ++d)
            for (int a = 0; a < named; ++a) {
                const int k = up[d][a];
                if (k < 1) continue;
                if (persons[a].is_child) return false;
                if (d < named && persons[a].year >= 0 && persons[d].year >= 0 &&
                    persons[d].year - persons[a].year < 12 * k)
                    return false;
            }
        return true;
    };
    std::function<void(int)> assign = [&](int x) {
        if (x == n) {
            if (!valid()) return;
            std::vector<int> s = sex, f = father, m = mother;
            brute_reduce(named, s, f, m);
            result.insert(brute_canonical(named, s, f, m));
            return;
        }
        for (int m = -1; m < n; ++m) {
            if (m >= 0 && (sex[m] != 0 || m == x)) continue;
            if (x < named && known_mother[x] != -2 && m != known_mother[x]) continue;
            for (int f = -1; f < n; ++f) {
                if (f >= 0 && (sex[f] != 1 || f == x)) continue;
                if (x < named && known_father[x] != -2 && f != known_father[x]) continue;
                mother[x] = m;
                father[x] = f;
                assign(x + 1);
            }
        }
        mother[x] = father[x] = -1;
    };
    assign(0);
    return result;
}

struct GenerationCase {
    const char* what;
    std::vector<Person> persons;
    std::vector<Relation> known;
    int females, males;
    int expected;  // worked out by hand; -1 when only the brute force says
};

const GenerationCase kCases[] = {
    {"nobody", {}, {}, 0, 0, 1},
    {"woman and man without years", {{0, -1, 0}, {1, -1, 0}}, {}, 0, 0, 3},
    {"woman and man ten years apart", {{0, 1980, 0}, {1, 1990, 0}}, {}, 0, 0, 1},
    {"women of 1950 and 1990 with an extra woman", {{0, 1950, 0}, {0, 1990, 0}}, {}, 1, 0, 4},
    // The is-child woman may have the man as her father but never be his mother.
    {"an is-child woman and a man", {{0, -1, 1}, {1, -1, 0}}, {}, 0, 0, 2},
    {"an is-child woman, a man and an extra woman", {{0, -1, 1}, {1, -1, 0}}, {}, 1, 0, -1},
    {"known father, extra woman", {{1, -1, 0}, {0, -1, 0}}, {{0, 1}}, 1, 0, -1},
    {"three without years, one extra each", {{0, -1, 0}, {1, -1, 0}, {0, -1, 0}}, {}, 1, 1, -1},
    {"trio with years and a known mother", {{0, 1960, 0}, {1, 1958, 0}, {1, 1990, 0}}, {{0, 2}}, 1, 1, -1},
    {"one woman, two extra women, two extra men", {{0, -1, 0}}, {}, 2, 2, -1},
    {"grandmother of 1950 and child of 1970 around a woman without year",
     {{0, 1950, 0}, {0, -1, 0}, {0, 1970, 0}}, {}, 1, 0, -1},
};

TEST(Generation, CountsAgreeWithBruteForceAndNothingIsAddedTwice) {
    for (const GenerationCase& c : kCases) {
        SCOPED_TRACE(c.what);
        pedigree_set set = make_set(c.persons, c.known);
        const int added = generate(set, c.persons, c.females, c.males);
        const std::set<Key> expected = brute_force(c.persons, c.known, c.females, c.males);
        EXPECT_EQ(added, set.pedigree_count);
        EXPECT_EQ(added, static_cast<int>(expected.size()));
        if (c.expected >= 0) {
            EXPECT_EQ(added, c.expected);
        }

        std::set<Key> got;
        for (const Pedigree* p = set.first; p != nullptr; p = p->next) {
            EXPECT_TRUE(got.insert(brute_canonical(*p)).second) << "same pedigree twice";
            for (const Relation& r : c.known)
                EXPECT_EQ((c.persons[r.parent].sex == 1 ? p->father : p->mother)[r.child], r.parent);
        }
        EXPECT_EQ(got, expected);

        EXPECT_EQ(generate(set, c.persons, c.females, c.males), 0);  // again: nothing new
    }
}

TEST(Generation, TwoWomenAndAnExtraWomanGiveTheFourHypotheses) {
    const std::vector<Person> persons = {{0, 1950, 0}, {0, 1990, 0}};
    pedigree_set set = make_set(persons, {});
    ASSERT_EQ(generate(set, persons, 1, 0), 4);
    std::set<std::pair<std::vector<int>, int>> got;  // (mothers, total)
    for (const Pedigree* p = set.first; p != nullptr; p = p->next) got.insert({p->mother, p->total});
    const std::set<std::pair<std::vector<int>, int>> expected = {
        {{-1, -1}, 2},          // unrelated
        {{-1, 0}, 2},           // the older is the younger's mother
        {{-1, 2, 0}, 3},        // the older is the grandmother through the extra woman
        {{2, 2, -1}, 3},        // the extra woman is the mother of both
    };
    EXPECT_EQ(got, expected);
}

TEST(Generation, AnIsChildPersonIsNeverAParent) {
    const std::vector<Person> persons = {{0, -1, 1}, {0, -1, 0}, {1, -1, 0}};
    pedigree_set set = make_set(persons, {});
    generate(set, persons, 1, 1);
    for (const Pedigree* p = set.first; p != nullptr; p = p->next)
        for (int x = 0; x < p->total; ++x) {
            EXPECT_NE(p->mother[x], 0);
            EXPECT_NE(p->father[x], 0);
        }
}

// A chain 1950 -> (no year) -> extra -> 1970 would make the 1950 woman a great-grandmother 20 years
// on; checking each new link only against the ancestors of its parent and the descendants of its
// child lets it through, so the whole chain is checked.
TEST(Generation, AChainThroughPersonsWithoutYearsKeepsTheLimits) {
    const std::vector<Person> persons = {{0, 1950, 0}, {0, -1, 0}, {0, 1970, 0}};
    pedigree_set set = make_set(persons, {});
    generate(set, persons, 1, 0);
    ASSERT_GT(set.pedigree_count, 0);
    for (const Pedigree* p = set.first; p != nullptr; p = p->next) {
        // Everyone is a woman, so the line above 1970 is a single chain of mothers.
        if (pedigree_is_ancestor(p, 0, 2)) {
            EXPECT_EQ(p->mother[2], 0) << "1950 more than one generation above 1970";
        }
    }
}

TEST(Generation, NegativeCountsGenerateNothing) {
    const std::vector<Person> persons = {{0, -1, 0}};
    pedigree_set set = make_set(persons, {});
    const int year = -1, child = 0;
    int added = -1;
    EXPECT_EQ(pedigree_set_generate(&set, &year, &child, -1, 0, &added), 1);
    EXPECT_EQ(pedigree_set_generate(&set, &year, &child, 0, -2, &added), 1);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(set.pedigree_count, 0);
}

TEST(Generation, APedigreeAlreadyAddedWithOtherNumberingIsNotAddedAgain) {
    // One woman whose mother and father are extra, and whose father's mother is another extra
    // woman: added by hand with the father's mother numbered first.
    const std::vector<Person> persons = {{0, -1, 0}};
    pedigree_set set = make_set(persons, {});
    const int pos = pedigree_set_add_pedigree(&set, 2, 1);
    Pedigree* p = pedigree_set_at(&set, pos);
    p->mother[0] = 2;  // second extra woman
    p->father[0] = 3;  // the extra man
    p->mother[3] = 1;  // first extra woman
    generate(set, persons, 2, 1);
    int same = 0;
    const Key mine = brute_canonical(*p);
    for (const Pedigree* q = set.first; q != nullptr; q = q->next) same += brute_canonical(*q) == mine;
    EXPECT_EQ(same, 1);
}

TEST(CanonicalOrder, RenumberedCopiesComeOutEqual) {
    // Named child 0 with extra father M1 and extra mother F1; M1's father M2; M1's mother Fa and
    // M2's mother Fb: the mothers of extra men are where a numbering by position alone is stuck.
    // Extra women at 1..3, extra men at 4..5. Write every numbering of women and men.
    std::vector<Pedigree> all;
    std::vector<int> w = {1, 2, 3};  // positions of F1, Fa, Fb
    do {
        std::vector<int> m = {4, 5};  // positions of M1, M2
        do {
            Pedigree p;
            p.named = 1;
            p.total = 6;
            p.sex = {0, 0, 0, 0, 1, 1};
            p.father.assign(6, -1);
            p.mother.assign(6, -1);
            p.mother[0] = w[0];
            p.father[0] = m[0];
            p.father[m[0]] = m[1];
            p.mother[m[0]] = w[1];
            p.mother[m[1]] = w[2];
            all.push_back(p);
        } while (std::next_permutation(m.begin(), m.end()));
    } while (std::next_permutation(w.begin(), w.end()));
    ASSERT_EQ(all.size(), 12u);
    for (Pedigree& p : all) pedigree_canonical_order(&p);
    for (const Pedigree& p : all) EXPECT_TRUE(pedigree_equal(&p, &all.front()));
    EXPECT_EQ(brute_canonical(all.front()), brute_canonical(all.back()));
}

TEST(Redundancy, ChildlessAndSingleChildFoundersGo) {
    // Named 0 and 1. Extra woman 2: mother of 0 only, founder -> redundant. Extra woman 3: mother
    // of extra man 5 only -> 5 childless goes first, then 3 is childless. Extra man 4: father of
    // 0 and 1 -> kept.
    Pedigree p;
    p.named = 2;
    p.total = 6;
    p.sex = {0, 1, 0, 0, 1, 1};
    p.mother = {2, -1, -1, -1, -1, 3};
    p.father = {4, 4, -1, -1, -1, -1};
    EXPECT_EQ(pedigree_redundant_extras(&p), (std::vector<int>{0, 0, 1, 1, 0, 1}));
    pedigree_drop_redundant_extras(&p);
    EXPECT_EQ(p.total, 3);
    EXPECT_EQ(p.sex, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(p.father, (std::vector<int>{2, 2, -1}));
    EXPECT_EQ(p.mother, (std::vector<int>{-1, -1, -1}));
}

TEST(GenerationLimits, YearsFlagsAndExtras) {
    const int years[] = {1950, 1990, -1};
    const int child[] = {0, 0, 1};
    const std::vector<int> l = generation_limits(3, years, child, 1, 0);  // N = 4
    auto at = [&](int a, int d) { return l[a + d * 4]; };
    EXPECT_EQ(at(0, 1), 3);   // 40 years
    EXPECT_EQ(at(1, 0), 0);   // younger above older
    EXPECT_EQ(at(0, 2), 4);   // descendant without year
    EXPECT_EQ(at(0, 3), 4);   // extra descendant
    EXPECT_EQ(at(2, 0), 0);   // is-child
    EXPECT_EQ(at(3, 0), 4);   // extra ancestor
}

}  // namespace

// Through the engine's operations: the limits come from the persons' years and flags.
TEST(Generation, ThroughTheEngine) {
    kinship_engine e;
    engine_init(&e);
    int position = 0, code = -1;
    engine_add_person(&e, 0, 1950, 0, &position, &code);
    engine_add_person(&e, 0, 1990, 0, &position, &code);
    engine_generate_pedigrees(&e, -1, 0, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(e.pedigrees.pedigree_count, 0);
    engine_generate_pedigrees(&e, 1, 0, &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(e.pedigrees.pedigree_count, 4);
    engine_generate_pedigrees(&e, 1, 0, &code);
    EXPECT_EQ(e.pedigrees.pedigree_count, 4);

    std::vector<double> priors(4, -1.0);
    engine_compute(&e, 0, -1, 1.0, 1.0, 1.0, 0.0, -1, priors.data(), nullptr, &code);
    EXPECT_EQ(code, 0);
    for (double p : priors) EXPECT_DOUBLE_EQ(p, 0.25);
    // Generation parameter 2: the grandmother hypothesis (G = 2) weighs 4, mother and daughter
    // (G = 1) 2; unrelated and sisters by an extra mother (who adds no generation) 1 each.
    engine_compute(&e, 0, -1, 2.0, 1.0, 1.0, 0.0, -1, priors.data(), nullptr, &code);
    EXPECT_EQ(code, 0);
    std::vector<double> sorted = priors;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(sorted[0], 1.0 / 8, 1e-15);
    EXPECT_NEAR(sorted[1], 1.0 / 8, 1e-15);
    EXPECT_NEAR(sorted[2], 2.0 / 8, 1e-15);
    EXPECT_NEAR(sorted[3], 4.0 / 8, 1e-15);
    engine_clear(&e);
}
