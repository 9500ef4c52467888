// A copy of an engine computes what the original computes, to the last bit, and shares nothing
// with it: each can then be changed and computed on its own.

#include "core/engine/engine_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_case.h"

namespace {

using engine_case::CaseEngine;
using engine_case::typed;
using engine_case::untyped;

// Grandfather and grandmother (untyped), their son typed and a granddaughter typed through an
// extra mother, over a stepwise model with a silent allele.
engine_case::Case ThreeGenerations() {
    engine_case::Case c;
    c.named = 4;
    c.known = true;
    c.persons = {untyped(1), untyped(0), typed(1, 0, 1, 0, 2), typed(0, 2, 4, 1, 2), untyped(0)};
    return c;
}

engine_case::SystemSetup Stepwise() {
    engine_case::SystemSetup s;
    s.p = {0.15, 0.25, 0.45, 0.1, 0.05};
    s.silent = true;
    s.female_model = s.male_model = 2;
    s.female_rate = 0.002;
    s.male_rate = 0.005;
    return s;
}

std::vector<double> Compute(kinship_engine& e, double theta) {
    std::vector<double> priors(static_cast<std::size_t>(e.pedigrees.pedigree_count));
    std::vector<double> values(static_cast<std::size_t>(e.pedigrees.pedigree_count * e.system_count));
    int code = -1;
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 0);
    return values;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(EngineCopyTest, TheCopyComputesWhatTheOriginalComputes) {
    for (const double theta : {0.0, 0.03}) {
        SCOPED_TRACE(theta);
        CaseEngine original;
        ASSERT_TRUE(engine_case::build(original.e, ThreeGenerations(), Stepwise()));
        // Once before copying (stored values and working data) and once not.
        for (const bool computed_first : {false, true}) {
            if (computed_first) Compute(original.e, theta);
            CaseEngine copy;
            int code = -1;
            engine_copy(&original.e, &copy.e, &code);
            ASSERT_EQ(code, 0);
            EXPECT_EQ(copy.e.person_ids, original.e.person_ids);
            EXPECT_EQ(copy.e.pedigrees.pedigree_count, 2);
            const std::vector<double> expected = Compute(original.e, theta);
            EXPECT_TRUE(SameBits(Compute(copy.e, theta), expected));
            // Pedigree 1 (the case) against the sum over every genotype.
            brute::Matrix female, male;
            engine_case::full_matrices(Stepwise(), female, male);
            const double brute_value =
                brute::likelihood(ThreeGenerations().persons, Stepwise().p, theta, female, male, 4);
            EXPECT_NEAR(expected[1], brute_value, 1e-12 * brute_value);
        }
    }
}

TEST(EngineCopyTest, TheCopySharesNothingWithTheOriginal) {
    CaseEngine original;
    ASSERT_TRUE(engine_case::build(original.e, ThreeGenerations(), Stepwise()));
    const std::vector<double> before = Compute(original.e, 0.0);
    std::vector<double> changed;
    {
        CaseEngine copy;
        int code = -1;
        engine_copy(&original.e, &copy.e, &code);
        ASSERT_EQ(code, 0);
        // Another typing, another pedigree and a relation in the copy only.
        engine_set_genotype(&copy.e, 0, 0, 3, 3, &code);
        ASSERT_EQ(code, 0);
        ASSERT_EQ(pedigree_set_add_pedigree(&copy.e.pedigrees, 0, 0), 2);
        changed = Compute(copy.e, 0.0);
        EXPECT_FALSE(SameBits(std::vector<double>(changed.begin(), changed.begin() + 2), before));
    }  // the copy is gone: the original must not notice
    EXPECT_EQ(original.e.pedigrees.pedigree_count, 2);
    EXPECT_TRUE(SameBits(Compute(original.e, 0.0), before));
}

TEST(EngineCopyTest, RefusesWhatCannotBeCopied) {
    CaseEngine original;
    ASSERT_TRUE(engine_case::build(original.e, ThreeGenerations(), Stepwise()));
    int code = -1;
    engine_copy(&original.e, &original.e, &code);
    EXPECT_EQ(code, 1);
    engine_copy(nullptr, &original.e, &code);
    EXPECT_EQ(code, 1);
    engine_copy(&original.e, nullptr, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(original.e.person_count, 4);
}

}  // namespace
