// The pedigrees where casework needs speed (untyped relatives, loops, theta) at three or four
// alleles, against the brute-force sum; and the property that a system's value is the same to the
// last bit whatever else is computed with it.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <tuple>

#include "brute_force.h"
#include "core/engine/allele_descent.h"
#include "core/engine/allele_elimination.h"
#include "engine_case.h"

namespace {

using brute::Person;
using engine_case::Case;
using engine_case::SystemSetup;
using engine_case::system_for;
using engine_case::typed;
using engine_case::untyped;

struct Casework {
    std::string name;
    Case c;  // named persons first, then extra females, then extra males
    int alleles;
    bool heavy;  // too many untyped persons for the whole table of settings
};

std::vector<Casework> casework() {
    std::vector<Casework> out;
    // First cousins 0 and 1; grandmother 2, 0's mother 3, 1's mother 4 (the grandparents' daughter);
    // grandfather 5, 0's father 6 (the grandparents' son), 1's father 7.
    out.push_back({"first_cousins",
                   {{typed(1, 6, 3, 0, 1), typed(0, 7, 4, 1, 2), untyped(0), untyped(0), untyped(0, 5, 2), untyped(1),
                     untyped(1, 5, 2), untyped(1)},
                    2, false},
                   3,
                   false});
    // Typed daughter 0 of untyped grandparents; typed children 1, 2 of the first untyped son and 3, 4
    // of the second; grandmother 5, wives 6, 7; grandfather 8, sons 9, 10.
    out.push_back({"three_generations",
                   {{typed(0, 8, 5, 0, 1), typed(1, 9, 6, 1, 1), typed(0, 9, 6, 0, 2), typed(1, 10, 7, 2, 2),
                     typed(0, 10, 7, 1, 2), untyped(0), untyped(0), untyped(0), untyped(1), untyped(1, 8, 5),
                     untyped(1, 8, 5)},
                    5, false},
                   3,
                   false});
    // Typed child 0 of a first-cousin marriage, typed siblings 1 (of the father) and 2 (of the
    // mother); grandmother 3, daughter Y 4, the son's wife 5, Y's daughter 6 (the child's mother);
    // grandfather 7, son 8, Y's husband 9, the son's son 10 (the child's father).
    out.push_back({"cousin_marriage_loop",
                   {{typed(1, 10, 6, 0, 1), typed(1, 8, 5, 1, 2), typed(0, 9, 4, 0, 0), untyped(0), untyped(0, 7, 3),
                     untyped(0), untyped(0, 9, 4), untyped(1), untyped(1, 7, 3), untyped(1), untyped(1, 8, 5)},
                    3, false},
                   3,
                   true});
    // Full siblings with untyped parents (mother 2, father 3).
    out.push_back({"full_siblings", {{typed(1, 3, 2, 0, 1), typed(0, 3, 2, 1, 3), untyped(0), untyped(1)}, 2, false}, 4, false});
    // Two typed men joined by four untyped men along the paternal line 0-6-7-8-9-1, with explicit
    // untyped wives 2 (mother of 0), 3 (of 6 and 8), 4 (of 9), 5 (of 1).
    out.push_back({"joined_by_untyped_men",
                   {{typed(1, 6, 2, 0, 1), typed(1, 9, 5, 1, 2), untyped(0), untyped(0), untyped(0), untyped(0),
                     untyped(1, 7, 3), untyped(1), untyped(1, 7, 3), untyped(1, 8, 4)},
                    2, false},
                   3,
                   true});
    // Missing person 0 (named, untyped) with typed parents 1 and 2, typed siblings 3 and 4, and a
    // typed child 5 by his untyped wife 6 (an extra person).
    out.push_back({"missing_person",
                   {{untyped(1, 1, 2), typed(1, -1, -1, 0, 1), typed(0, -1, -1, 2, 3), typed(1, 1, 2, 0, 2),
                     typed(0, 1, 2, 1, 3), typed(0, 0, 6, 0, 3), untyped(0)},
                    6, false},
                   4,
                   false});
    return out;
}

void expect_agrees_with_brute_force(const Casework& cw, double theta, bool silent, int model) {
    const SystemSetup s = system_for(cw.alleles, silent, model);
    engine_case::CaseEngine ce;
    ASSERT_TRUE(engine_case::build(ce.e, cw.c, s)) << cw.name;
    double priors[2] = {0, 0};
    double values[2] = {-1, -1};
    int code = -1;
    engine_compute(&ce.e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors, values, &code);
    ASSERT_EQ(code, 0) << cw.name;
    brute::Matrix female, male;
    engine_case::full_matrices(s, female, male);
    const int silent_allele = silent ? cw.alleles - 1 : -1;
    const double with_links = brute::likelihood_nested(cw.c.persons, s.p, theta, female, male, silent_allele);
    const double unrelated =
        brute::likelihood_nested(engine_case::unrelated(cw.c), s.p, theta, female, male, silent_allele);
    ASSERT_GT(with_links, 0.0) << cw.name;
    EXPECT_NEAR(values[1], with_links, 1e-10 * with_links) << cw.name;
    EXPECT_NEAR(values[0], unrelated, 1e-10 * unrelated) << cw.name;
}

class CaseworkTable : public ::testing::TestWithParam<std::tuple<int, double, bool, int>> {};

TEST_P(CaseworkTable, EngineAgreesWithBruteForce) {
    const auto [index, theta, silent, model] = GetParam();
    expect_agrees_with_brute_force(casework()[index], theta, silent, model);
}

// The light pedigrees under every model, with and without a silent allele and theta.
INSTANTIATE_TEST_SUITE_P(Light, CaseworkTable,
                         ::testing::Combine(::testing::Values(0, 1, 3, 5), ::testing::Values(0.0, 0.02),
                                            ::testing::Bool(), ::testing::Values(-1, 0, 1, 2, 3, 4)));

// The two with eight untyped persons (a loop; a long line with wives) under the settings that
// matter: stepwise mutation, none, and proportional mutation beside a silent allele.
INSTANTIATE_TEST_SUITE_P(Heavy, CaseworkTable,
                         ::testing::Values(std::make_tuple(2, 0.0, false, 2), std::make_tuple(2, 0.0, false, -1),
                                           std::make_tuple(2, 0.02, false, -1), std::make_tuple(2, 0.0, true, 1),
                                           std::make_tuple(4, 0.0, false, 2), std::make_tuple(4, 0.02, false, -1),
                                           std::make_tuple(4, 0.02, false, 2),
                                           std::make_tuple(4, 0.0, true, 3)));

// The elimination called directly: at theta 0, or above 0 over every partition of the founder
// alleles (cost limit off), whatever method the engine would choose for the case.
double eliminate_directly(const std::vector<brute::Person>& c, const SystemSetup& s, double theta) {
    const engine_case::AlleleSystem system(s);
    double value = -1.0;
    const elimination_result r =
        theta == 0.0 ? eliminate_alleles(engine_case::allele_persons(c), system.model, value)
                     : eliminate_alleles_theta(engine_case::allele_persons(c), system.model, theta,
                                               std::numeric_limits<double>::infinity(), value);
    EXPECT_EQ(r, elimination_result::ok);
    return value;
}

double brute_force(const std::vector<brute::Person>& c, const SystemSetup& s, double theta) {
    brute::Matrix female, male;
    engine_case::full_matrices(s, female, male);
    return brute::likelihood_nested(c, s.p, theta, female, male, s.silent ? static_cast<int>(s.p.size()) - 1 : -1);
}

// The elimination itself against the brute force over all alleles.
TEST(AlleleElimination, AgreesWithBruteForceAtAndAboveThetaZero) {
    for (const Casework& cw : casework()) {
        for (int model : {-1, 2, 1}) {
            for (double theta : {0.0, 0.03}) {
                // The brute force over eight untyped persons takes seconds; the engine takes the
                // elimination for those at theta above 0 anyway (the Heavy table above).
                if (cw.heavy) continue;
                const bool silent = model == 1;
                const SystemSetup s = system_for(cw.alleles, silent, model);
                const double expected = brute_force(cw.c.persons, s, theta);
                EXPECT_NEAR(eliminate_directly(cw.c.persons, s, theta), expected, 1e-10 * expected)
                    << cw.name << " model " << model << " theta " << theta;
            }
        }
    }
}

double descend_directly(const std::vector<brute::Person>& c, const SystemSetup& s, double theta) {
    const engine_case::AlleleSystem system(s);
    double value = -1.0;
    EXPECT_TRUE(descent_likelihood(engine_case::allele_persons(c), system.model, theta, value));
    return value;
}

// The descents of the observed alleles on the light casework pedigrees (the engine takes them for
// the long line of untyped men under theta: the Heavy table above).
TEST(AlleleDescent, AgreesWithBruteForceOnTheCaseworkPedigrees) {
    for (const Casework& cw : casework())
        for (int model : {-1, 2, 3})
            for (double theta : {0.0, 0.03})
                for (bool silent : {false, true}) {
                    if (cw.heavy) continue;  // the brute force takes seconds each
                    const SystemSetup s = system_for(cw.alleles, silent, model);
                    const double expected = brute_force(cw.c.persons, s, theta);
                    EXPECT_NEAR(descend_directly(cw.c.persons, s, theta), expected, 1e-10 * expected)
                        << cw.name << " model " << model << " theta " << theta << " silent " << silent;
                }
}

// Untyped founders with several children at six alleles, where summing out both of a founder's
// alleles at once (split by which child received which) is cheaper than one allele at a time and
// is taken: parents of two typed children and an untyped son with a typed child (whose other
// allele is a founder allele); grandparents of a typed daughter and of an untyped son with a typed
// wife and child; a typed father and an untyped mother of two typed children.
TEST(AlleleElimination, FoundersWithSeveralChildrenAgreeWithBruteForce) {
    const std::vector<std::pair<std::string, std::vector<brute::Person>>> pedigrees = {
        {"three_children",
         {untyped(1), untyped(0), typed(1, 0, 1, 0, 1), typed(0, 0, 1, 1, 2), untyped(1, 0, 1), typed(1, 4, -1, 3, 0)}},
        {"grandparents",
         {untyped(1), untyped(0), typed(0, 0, 1, 0, 1), untyped(1, 0, 1), typed(0, -1, -1, 2, 4),
          typed(1, 3, 4, 1, 4)}},
        {"two_children_one_typed_parent",
         {typed(1, -1, -1, 0, 5), untyped(0), typed(1, 0, 1, 0, 2), typed(0, 0, 1, 5, 3)}},
    };
    for (const auto& [name, persons] : pedigrees)
        for (int model : {2, 1, 3})
            for (double theta : {0.0, 0.03})
                for (bool silent : {false, true}) {
                    SystemSetup s = system_for(4, silent, model);
                    s.p = {0.1, 0.25, 0.05, 0.3, 0.12, 0.18};
                    const double expected = brute_force(persons, s, theta);
                    ASSERT_GT(expected, 0.0) << name;
                    EXPECT_NEAR(eliminate_directly(persons, s, theta), expected, 1e-10 * expected)
                        << name << " model " << model << " theta " << theta << " silent " << silent;
                }
}

// The nested brute force is the plain one reorganised: both agree where both run.
TEST(BruteForce, NestedSumAgreesWithThePlainSum) {
    for (const Casework& cw : casework()) {
        if (cw.c.persons.size() > 7) continue;
        for (double theta : {0.0, 0.05}) {
            const SystemSetup s = system_for(cw.alleles, true, 2);
            brute::Matrix female, male;
            engine_case::full_matrices(s, female, male);
            const double plain = brute::likelihood(cw.c.persons, s.p, theta, female, male, cw.alleles - 1);
            const double nested = brute::likelihood_nested(cw.c.persons, s.p, theta, female, male, cw.alleles - 1);
            EXPECT_NEAR(nested, plain, 1e-12 * plain) << cw.name << " " << theta;
        }
    }
}

// Fills the engine with the case and one system per setup. System i types the case's typed persons
// with alleles shifted by i and leaves some of them untyped, so that the systems differ in who is
// typed as well (an order reached for one system must not carry over into the next).
bool typed_in(int person, int system) { return system == 0 || (person + system) % 3 != 0; }

void fill(kinship_engine& e, const Case& c, const std::vector<SystemSetup>& setups) {
    ASSERT_TRUE(engine_case::build(e, c, setups[0]));
    for (std::size_t i = 1; i < setups.size(); ++i) {
        const int sys = engine_case::add_system(e, setups[i]);
        ASSERT_GE(sys, 0);
        int code = -1;
        for (int p = 0; p < c.named; ++p) {
            if (!c.persons[p].typed || !typed_in(p, static_cast<int>(i))) continue;
            const int J = static_cast<int>(setups[i].p.size());
            engine_set_genotype(&e, p, sys, (c.persons[p].a + static_cast<int>(i)) % J,
                                (c.persons[p].b + 2 * static_cast<int>(i)) % J, &code);
            ASSERT_EQ(code, 0);
        }
    }
}

std::vector<double> compute(kinship_engine& e, int system, double theta) {
    std::vector<double> priors(e.pedigrees.pedigree_count);
    std::vector<double> values(static_cast<std::size_t>(e.pedigrees.pedigree_count) * e.system_count);
    int code = -1;
    e.needs_recompute = 1;
    engine_compute(&e, 1, system, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 0);
    return values;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A threaded search must reproduce a single-threaded one: each system's value is bit-identical
// whether computed alone, with all others, or with the systems added in another order.
TEST(ValuePerSystem, IsBitIdenticalAloneWithOthersAndInAnotherOrder) {
    const std::vector<Casework> all = casework();
    for (const Casework& cw : all) {
        for (double theta : {0.0, 0.03}) {
            if (theta > 0.0 && cw.heavy) continue;  // the enumeration over eight untyped persons takes long
            std::vector<SystemSetup> setups;
            for (int model : {2, -1, 1, 3, 0, 4}) setups.push_back(system_for(cw.alleles, model == 1, model));
            std::vector<SystemSetup> reversed(setups.rbegin(), setups.rend());
            // The genotypes of system i depend on i; in reverse order, system i is setups[n-1-i]
            // and gets the genotypes of its own index there, so only values of the same setup and
            // the same genotypes are compared: the first (setups[0] here, reversed.back() there)
            // keeps the case's own genotypes in both engines.
            engine_case::CaseEngine forward, backward;
            fill(forward.e, cw.c, setups);
            fill(backward.e, cw.c, {setups[0]});
            for (std::size_t i = setups.size(); i-- > 1;) {
                const int sys = engine_case::add_system(backward.e, setups[i]);
                int code = -1;
                for (int p = 0; p < cw.c.named; ++p) {
                    if (!cw.c.persons[p].typed || !typed_in(p, static_cast<int>(i))) continue;
                    const int J = static_cast<int>(setups[i].p.size());
                    engine_set_genotype(&backward.e, p, sys, (cw.c.persons[p].a + static_cast<int>(i)) % J,
                                        (cw.c.persons[p].b + 2 * static_cast<int>(i)) % J, &code);
                }
            }
            const int count = static_cast<int>(setups.size());
            const int pedigrees = forward.e.pedigrees.pedigree_count;
            const std::vector<double> together = compute(forward.e, -1, theta);
            const std::vector<double> other_order = compute(backward.e, -1, theta);
            for (int s = 0; s < count; ++s) {
                const std::vector<double> alone = compute(forward.e, s, theta);
                // Setup i sits at position i forward and at position 0 (i = 0) or count - i backward.
                const int back = s == 0 ? 0 : count - s;
                for (int p = 0; p < pedigrees; ++p) {
                    const double v = together[p * count + s];
                    EXPECT_TRUE(same_bits(alone[p * count + s], v)) << cw.name << " theta " << theta << " system " << s;
                    EXPECT_TRUE(same_bits(other_order[p * count + back], v))
                        << cw.name << " theta " << theta << " system " << s;
                }
            }
        }
    }
}

// Markers of one pedigree share their elimination order when they share the pattern of typed
// persons. An order taken from the plans must give the value planning anew gives, to the last bit,
// also when the typings prune the domains differently (homozygotes beside a silent allele, pairs
// that share an allele with a relative or not), and the plans must really be reused.
TEST(EliminationPlans, ReusedOrderGivesTheBitsOfAFreshPlan) {
    elimination_cache plans;  // one for every pedigree and setting, as an engine keeps it
    int evaluations = 0;
    for (const Casework& cw : casework()) {
        for (int model : {-1, 2, 1}) {
            for (double theta : {0.0, 0.03}) {
                const bool silent = model == 1;
                const SystemSetup s = system_for(cw.alleles, silent, model);
                const engine_case::AlleleSystem system(s);
                const int J = cw.alleles;
                for (int marker = 0; marker < 8; ++marker) {
                    std::vector<allele_person> persons = engine_case::allele_persons(cw.c.persons);
                    for (allele_person& p : persons) {
                        if (!p.typed) continue;
                        p.observed_a = (p.observed_a + marker) % J;
                        p.observed_b = marker % 3 == 2 ? p.observed_a : (p.observed_b + 2 * marker) % J;
                    }
                    double fresh = -1.0, reused = -2.0;
                    elimination_result r_fresh, r_reused;
                    if (theta == 0.0) {
                        r_fresh = eliminate_alleles(persons, system.model, fresh);
                        r_reused = eliminate_alleles(persons, system.model, reused, &plans);
                    } else {
                        const double limit = std::numeric_limits<double>::infinity();
                        r_fresh = eliminate_alleles_theta(persons, system.model, theta, limit, fresh);
                        r_reused = eliminate_alleles_theta(persons, system.model, theta, limit, reused, {}, &plans);
                    }
                    ++evaluations;
                    ASSERT_EQ(r_fresh, elimination_result::ok) << cw.name;
                    ASSERT_EQ(r_reused, elimination_result::ok) << cw.name;
                    EXPECT_TRUE(same_bits(fresh, reused))
                        << cw.name << " model " << model << " theta " << theta << " marker " << marker << ": "
                        << fresh << " vs " << reused;
                }
            }
        }
    }
    // Far fewer orders than evaluations (each theta evaluation runs one elimination per partition).
    EXPECT_GT(plans.size(), 0u);
    EXPECT_LT(plans.size(), static_cast<std::size_t>(evaluations) / 2);
}

// The same through the engine: 24 markers with the typings of the benchmark's kind, computed in
// one engine (whose plans serve every marker and both pedigrees), each equal to the bits of the
// marker computed alone in a fresh engine.
TEST(EliminationPlans, EngineValuesEqualThoseOfFreshEngines) {
    for (const Casework& cw : casework()) {
        for (int model : {2, -1, 1}) {
            const bool silent = model == 1;
            std::vector<SystemSetup> setups(12, system_for(cw.alleles, silent, model));
            engine_case::CaseEngine together;
            fill(together.e, cw.c, setups);
            const std::vector<double> all = compute(together.e, -1, 0.0);
            const int count = static_cast<int>(setups.size());
            for (int s = 0; s < count; ++s) {
                engine_case::CaseEngine alone;
                fill(alone.e, cw.c, {setups[static_cast<std::size_t>(s)]});
                // fill gives system 0 the case's own genotypes; system s gets its own shifted ones.
                if (s > 0) {
                    int code = -1;
                    for (int p = 0; p < cw.c.named; ++p) {
                        if (!cw.c.persons[p].typed) continue;
                        engine_remove_genotype(&alone.e, alone.e.system_ids[0], alone.e.person_ids[p], &code);
                        if (!typed_in(p, s)) continue;
                        const int J = cw.alleles;
                        engine_set_genotype(&alone.e, p, 0, (cw.c.persons[p].a + s) % J,
                                            (cw.c.persons[p].b + 2 * s) % J, &code);
                    }
                }
                const std::vector<double> one = compute(alone.e, -1, 0.0);
                for (int p = 0; p < together.e.pedigrees.pedigree_count; ++p)
                    EXPECT_TRUE(same_bits(one[static_cast<std::size_t>(p)], all[static_cast<std::size_t>(p * count + s)]))
                        << cw.name << " model " << model << " system " << s;
            }
        }
    }
}

}  // namespace
