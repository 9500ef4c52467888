// The elimination under theta, which evaluates one partition of the founder alleles per orbit under
// exchanging an untyped founder's two alleles, against brute-force sums over every genotype, on
// pedigrees that hold each kind of founder: untyped with several children (exchanged), untyped
// with one child, typed, uncertain, one parent missing, and a typed homozygote that may hide a
// silent allele.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "brute_force.h"
#include "core/engine/allele_elimination.h"
#include "engine_case.h"

namespace {

using brute::Person;
using engine_case::typed;
using engine_case::untyped;

struct Pedigree {
    std::string name;
    std::vector<Person> persons;
    int uncertain = -1;  // the person observed through a weight table instead, if any
};

std::vector<Pedigree> pedigrees() {
    return {
        // Untyped parents 0 and 1 of typed 2 and 3 and untyped 4; 4 has a typed child 6 by 5, an
        // untyped founder with that one child.
        {"founders_with_several_children",
         {untyped(1), untyped(0), typed(1, 0, 1, 0, 1), typed(0, 0, 1, 1, 2), untyped(1, 0, 1), untyped(0),
          typed(0, 4, 5, 0, 2)}},
        // Untyped father 0 of typed 3 by the typed founder 1 and of typed 4 and untyped 5 by the
        // untyped founder 2; 2 also has a typed homozygous child 6 of unknown father, who has a
        // typed child 7 by 5.
        {"typed_founder_and_half_siblings",
         {untyped(1), typed(0, -1, -1, 0, 2), untyped(0), typed(1, 0, 1, 0, 1), typed(0, 0, 2, 1, 2),
          untyped(1, 0, 2), typed(0, -1, 2, 2, 2), typed(1, 5, 6, 1, 2)}},
        // The uncertain founder 0 and the untyped founder 1, parents of typed 2 and untyped 3; 3 has a
        // typed child 5 by 4, an untyped founder with that one child.
        {"uncertain_founder",
         {untyped(0), untyped(1), typed(1, 1, 0, 0, 1), untyped(1, 1, 0), untyped(0), typed(0, 3, 4, 1, 2)},
         0},
        // A typed homozygous founder 0 (who may carry a silent allele) and the untyped founder 1,
        // parents of untyped 2 and typed 3; 2 has typed children 5 and 6 by the untyped founder 4.
        {"homozygous_founder_and_grandchildren",
         {typed(1, -1, -1, 0, 0), untyped(0), untyped(1, 0, 1), typed(0, 0, 1, 0, 1), untyped(0),
          typed(1, 2, 4, 0, 2), typed(0, 2, 4, 1, 1)}},
    };
}

// Weights over ordered (paternal, maternal) genotypes, unequal in the two orders and 0 for some,
// so that exchanging this person's alleles would change the value.
std::vector<double> uncertain_weights(int J) {
    std::vector<double> w(static_cast<std::size_t>(J) * J);
    for (int x = 0; x < J; ++x)
        for (int y = 0; y < J; ++y) w[x * J + y] = (x + 2 * y) % 3 == 1 ? 0.0 : 0.1 * (1 + x) + 0.03 * y;
    return w;
}

struct Setting {
    int alleles;
    bool silent;  // the last allele is silent
};

TEST(AlleleEliminationTheta, AgreesWithBruteForceForEveryKindOfFounder) {
    for (const Pedigree& ped : pedigrees()) {
        for (const Setting setting : {Setting{3, false}, Setting{4, false}, Setting{4, true}}) {
            for (int model : {-1, 0, 1, 2}) {
                for (double theta : {0.03, 0.2}) {
                    const int J = setting.alleles;
                    const engine_case::SystemSetup s = engine_case::system_for(J, setting.silent, model);
                    brute::Matrix female, male;
                    engine_case::full_matrices(s, female, male);
                    const engine_case::AlleleSystem system(s);
                    const allele_model& m = system.model;
                    const std::vector<double> weights = uncertain_weights(J);
                    std::vector<allele_person> persons = engine_case::allele_persons(ped.persons);
                    if (ped.uncertain >= 0) {
                        persons[ped.uncertain].typed = true;
                        persons[ped.uncertain].weights = weights.data();
                    }
                    const int silent = setting.silent ? J - 1 : -1;
                    const double expected =
                        ped.uncertain >= 0
                            ? brute::likelihood_weighted(ped.persons, ped.uncertain, weights, s.p, theta, female, male, silent)
                            : brute::likelihood_nested(ped.persons, s.p, theta, female, male, silent);
                    const std::string what = ped.name + " alleles " + std::to_string(J) +
                                             (setting.silent ? " silent" : "") + " model " + std::to_string(model) +
                                             " theta " + std::to_string(theta);
                    ASSERT_GT(expected, 0.0) << what;
                    double value = -1.0;
                    ASSERT_EQ(eliminate_alleles_theta(persons, m, theta, std::numeric_limits<double>::infinity(), value),
                              elimination_result::ok)
                        << what;
                    EXPECT_NEAR(value, expected, 1e-10 * expected) << what;
                }
            }
        }
    }
}

}  // namespace
